/*
 * Shows the site-account window over the game window and turns its buttons into calls on the site
 * account and signals for the caller. The constructor wires Form14's two buttons and close box,
 * and it registers the object as the account's entry; the destructor clears that registration.
 * Each handler stops Timer1 first, and start_checks is called again wherever the window stays
 * open.
 */
#include "net/account_window.h"

#include "game/game.h"
#include "game/text1251.h"
#include "net/form14.h"

#include <QTimer>

namespace trevonia {

AccountWindow::AccountWindow(Game& g, SiteAccount& account, QWidget* gameWindow, QObject* parent)
    : QObject(parent), g_(g), account_(account), form14_(std::make_unique<Form14>(gameWindow))
{
    connect(form14_->Command1, &QAbstractButton::clicked, this, &AccountWindow::confirm);
    connect(form14_->Command2, &QAbstractButton::clicked, this, &AccountWindow::cancel);
    connect(form14_.get(), &SmallWindow::closeRequested, this, &AccountWindow::close_box);
    account_.set_entry(this);
}

AccountWindow::~AccountWindow()
{
    account_.set_entry(nullptr);
}

void AccountWindow::open_from_menu()
{
    show_window(account_.known_login(g_.PlayerCode), account_.AccountPassword);
}

void AccountWindow::open_account_window()
{
    show_window({}, {});
}

void AccountWindow::show_window(const QString& login, const QString& password)
{
    form14_->prepare(login, password);
    // The signal goes out before the form is shown, so the caller can disable the game window
    // first.
    emit opened();
    form14_->open_over_owner();
    form14_->Text1->setFocus();
    form14_->start_checks();
}

void AccountWindow::confirm()
{
    form14_->Timer1->stop();
    const QString login = form14_->Text1->text();
    const QString password = form14_->Text2->text();
    // The request carries windows-1251 text only: what it cannot hold stays in the box to be mended.
    if (!fits1251(login) || !fits1251(password)) {
        account_.warn_not_in1251();
        form14_->start_checks();
        return;
    }
    // Any other reply word closes the window, including a failed charge or award.
    const QString word = account_.confirm(g_, login, password);
    // A login or password the site does not know is corrected here and now.
    if (word == reply::PasswordNotCoincide || word == reply::LoginNotExist || word == reply::DoesNotExist) {
        form14_->start_checks();
        return;
    }
    form14_->hide();
    emit closed();
}

void AccountWindow::cancel()
{
    form14_->Timer1->stop();
    form14_->hide();
    emit closed();
}

void AccountWindow::close_box()
{
    form14_->Timer1->stop();
    form14_->hide();
    emit backToStart();
}

} // namespace trevonia
