#pragma once
// The end of a game and the records, wired to the game window: result windows, records window and menu.
#include "outcome/end_of_game.h"
#include "outcome/front_windows.h"
#include "outcome/records.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

namespace trevonia {

class Form2;
class Form10;
class ResultForm;

class Results : public QObject, public ResultsUi {
    Q_OBJECT
public:
    Results(Form2& form2, Game& g, SavedGames& store, NetworkLink& net, QObject* parent = nullptr);
    ~Results() override;

    void Lost() { EndOfGame{g_, store_, records_, net_, *this}.Lost(); }
    void Show_Records(int kind);
    // The server's table of a one-player network type, or a message when none came.
    void Show_Server_Records(int gameType);

    // ResultsUi
    void open_result(const Outcome& outcome, int players) override;
    void warn(const QString& line1, const QString& line2) override;
    void change_user1() override;

    ResultForm* form(ResultKind kind);
    Form10* records_window();
    Records& records() { return records_; }

    // Set by the program: the way out (closing a result window ends the game) and the player change.
    std::function<void()> quit;
    std::function<void()> change_user;

private:
    void next(ResultForm* form);

    Form2& form2_;
    Game& g_;
    SavedGames& store_;
    NetworkLink& net_;
    Records records_;
    std::map<ResultKind, std::unique_ptr<ResultForm>> forms_;
    std::unique_ptr<Form10> form10_;
    FrontWindows front_;
};

} // namespace trevonia
