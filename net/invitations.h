#pragma once
// Setting up a network game of several players, on screen: the choice between inviting and joining, the
// invitation and the join windows, and the messages between them. The network game does the work.
#include "net/invitation.h"

#include <QObject>
#include <memory>

class QWidget;

namespace trevonia {

class Dialogs;
class Form11;
class Form12;
class Form13;
class NoteWindow;
struct Game;

class Invitations : public QObject {
    Q_OBJECT
public:
    // The windows are shown over gameWindow and kept in front of it.
    Invitations(Game& g, InvitationActions& actions, Dialogs& dialogs, QWidget* gameWindow,
                QObject* parent = nullptr);
    ~Invitations() override;

    // Shows the choice for a game type of 2 or 3 network players (GameType already set, the game window
    // disabled by the caller).
    void open(int gameType);

    Form11* form11() const { return form11_.get(); }
    Form12* form12() const { return form12_.get(); }
    Form13* form13() const { return form13_.get(); }

signals:
    // The invitation went out or the join succeeded, and its message was read: the caller enables the game
    // window, gives it the focus and starts the game with new_game.
    void gameReady();
    // A close box, or a join that cannot go on: the caller enables the game window, hides it and shows the
    // start window at its question.
    void backToStart();

private:
    void choose_invite();
    void choose_join();
    void invite_friends();
    void join_game();
    void close_window(NoteWindow* window);

    Game& g_;
    InvitationActions& actions_;
    Dialogs& dialogs_;
    std::unique_ptr<Form11> form11_;
    std::unique_ptr<Form12> form12_;
    std::unique_ptr<Form13> form13_;
    int gameType_ = 0;
};

} // namespace trevonia
