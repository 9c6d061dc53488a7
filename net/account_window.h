#pragma once
// The site account on screen: the account window opened from the menu or by an account operation that
// does not know the login and password, its confirm and cancel, and its close box. The site account does
// the work.
#include "net/site_account.h"

#include <QObject>
#include <memory>

class QWidget;

namespace trevonia {

class Form14;
struct Game;

class AccountWindow : public QObject, public AccountEntry {
    Q_OBJECT
public:
    // The window is shown over gameWindow and kept in front of it.
    AccountWindow(Game& g, SiteAccount& account, QWidget* gameWindow, QObject* parent = nullptr);
    ~AccountWindow() override;

    // The menu item: the boxes start with the login known (from memory or the account file) and the
    // password in memory.
    void open_from_menu();
    // AccountEntry: empty boxes.
    void open_account_window() override;

    Form14* form14() const { return form14_.get(); }

signals:
    // The window is up: the caller disables the game window.
    void opened();
    // Confirmed or cancelled: the caller enables the game window and gives it the focus.
    void closed();
    // The close box: the caller enables the game window, hides it and shows the start window at its
    // question.
    void backToStart();

private:
    void show_window(const QString& login, const QString& password);
    void confirm();
    void cancel();
    void close_box();

    Game& g_;
    SiteAccount& account_;
    std::unique_ptr<Form14> form14_;
};

} // namespace trevonia
