/*
 * Runs the invitation windows as one flow. Form11 asks whether to invite or join; then Form12
 * takes the friends' addresses or Form13 takes the code. The outcome is told through Dialogs
 * before gameReady or backToStart is emitted. The three windows are owned here and made over the
 * game window, while the work itself goes to InvitationActions. Form12 and Form13 have their
 * Timer1 stopped on every path that hides them.
 */
#include "net/invitations.h"

#include "game/game.h"
#include "net/form11.h"
#include "net/form12.h"
#include "net/form13.h"
#include "net/invitation_text.h"
#include "ui/dialogs.h"

#include <QLineEdit>
#include <QTimer>

namespace trevonia {

Invitations::Invitations(Game& g, InvitationActions& actions, Dialogs& dialogs, QWidget* gameWindow,
                         QObject* parent)
    : QObject(parent), g_(g), actions_(actions), dialogs_(dialogs),
      form11_(std::make_unique<Form11>(gameWindow)), form12_(std::make_unique<Form12>(gameWindow)),
      form13_(std::make_unique<Form13>(gameWindow))
{
    connect(form11_->Command1, &QAbstractButton::clicked, this, &Invitations::choose_invite);
    connect(form11_->Command2, &QAbstractButton::clicked, this, &Invitations::choose_join);
    connect(form12_->Command1, &QAbstractButton::clicked, this, &Invitations::invite_friends);
    connect(form13_->Command1, &QAbstractButton::clicked, this, &Invitations::join_game);
    // Closing any of the three windows by its own close request stops both timers and leads back
    // to the start.
    for (NoteWindow* window :
         {static_cast<NoteWindow*>(form11_.get()), static_cast<NoteWindow*>(form12_.get()),
          static_cast<NoteWindow*>(form13_.get())})
        connect(window, &SmallWindow::closeRequested, this, [this, window] { close_window(window); });
}

Invitations::~Invitations() = default;

void Invitations::open(int gameType)
{
    gameType_ = gameType;
    // Windows left from an earlier round are hidden and their polling stopped before the choice
    // shows.
    form12_->Timer1->stop();
    form13_->Timer1->stop();
    form12_->hide();
    form13_->hide();
    form11_->open_over_owner();
}

void Invitations::choose_invite()
{
    // The local player takes seat 1 as soon as invite is chosen, before any address is typed.
    actions_.prepare_invitation();
    form12_->prepare(gameType_);
    form11_->hide();
    form12_->open_over_owner();
    form12_->start_checks();
}

void Invitations::choose_join()
{
    form13_->prepare(gameType_);
    form11_->hide();
    form13_->open_over_owner();
    form13_->start_checks();
}

void Invitations::invite_friends()
{
    const QString text1 = form12_->Text1->text();
    const QString text2 = form12_->Text2->text();
    // An address the saved game or the mail cannot carry stays in its box for the player to mend.
    if (const AddressTrouble trouble = check_addresses(gameType_, text1, text2);
        trouble.check != AddressCheck::Ok) {
        const QStringList lines = address_warning(trouble.check);
        // address_warning gives two lines for every check other than Ok, so both indexes exist
        // here.
        dialogs_.warn(lines[0], lines[1]);
        (trouble.box == 1 ? form12_->Text1 : form12_->Text2)->setFocus();
        return;
    }
    form12_->Timer1->stop();
    const FriendAddresses friends = friend_addresses(gameType_, text1, text2);
    actions_.invite(friends.address2, friends.address3);
    form12_->hide();
    const QStringList lines = invitation_sent_lines(gameType_, friends.address2, friends.address3);
    dialogs_.inform(lines[0], lines[1], lines[2]);
    emit gameReady();
}

void Invitations::join_game()
{
    form13_->Timer1->stop();
    const JoinResult result = actions_.join(form13_->Text1->text());
    // PlayerName1 is read after join, which sets it to the inviter on Joined.
    const QStringList lines = join_result_lines(result, g_.PlayerName1);
    form13_->hide();
    switch (result) {
    case JoinResult::Joined:
        dialogs_.inform(lines[0], lines[1]);
        emit gameReady();
        return;
    case JoinResult::BadLength:
    case JoinResult::BadKey:
        dialogs_.warn(lines[0], lines[1]);
        // A wrong code is wiped and Form13 opens again with its button asleep for a fresh try.
        form13_->Text1->clear();
        form13_->open_over_owner();
        form13_->start_checks();
        return;
    case JoinResult::BadSeat:
        dialogs_.warn(lines[0], lines[1]);
        // A seat error does not reopen Form13; the player goes back to the start.
        emit backToStart();
        return;
    }
}

void Invitations::close_window(NoteWindow* window)
{
    form12_->Timer1->stop();
    form13_->Timer1->stop();
    window->hide();
    emit backToStart();
}

} // namespace trevonia
