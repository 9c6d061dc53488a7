/*
 * Shows the sign-in window, where a player answers whether they are new and then either types a
 * new name or picks one from the players list. One screen value drives which buttons, box and
 * prompt picture show, and the click handler routes Next by that screen to registering or signing
 * in. Each action that depends on the players file reads it again first, since another game window
 * may have changed it, and success hands over through open_game_window.
 */
#include "players/form1.h"

#include "players/registration.h"
#include "players/saved_games.h"
#include "players/sign_in.h"
#include "ui/dialogs.h"
#include "ui/picture_button.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace trevonia {

namespace {

constexpr int ClientWidth = 6105;
constexpr int ClientHeight = 4680;

// Button k shows Image2(NormalFace[k]), and Image2(LitFace[k]) under the mouse.
constexpr int NormalFace[5] = {0, 1, 2, 6, 8};
// The faces index Image2's names, so buttons 0 to 4 are yes, no, next, back and delete; yes and no
// share the row of the name box and list, and show only when those are hidden.
constexpr int LitFace[5] = {3, 4, 5, 7, 9};
constexpr int ButtonLeft[5] = {1680, 3240, 4800, 120, 2400};
constexpr int ButtonTop[5] = {3480, 3480, 4080, 4080, 4080};

} // namespace

QString Form1::Image2(int n)
{
    static const char* const names[10] = {"btn_yes",    "btn_no",        "btn_next", "btn_yes_lit",
                                          "btn_no_lit", "btn_next_lit",  "btn_back", "btn_back_lit",
                                          "btn_delete", "btn_delete_lit"};
    // Any other number gives an empty name.
    return n >= 0 && n < 10 ? QString::fromLatin1(names[n]) : QString();
}

QString Form1::Image3(int n)
{
    static const char* const names[3] = {"prompt_new_user", "prompt_enter_name", "prompt_choose_name"};
    // show_screen indexes this by the Screen value, so that enum's order must match these three
    // prompts.
    return n >= 0 && n < 3 ? QString::fromLatin1(names[n]) : QString();
}

Form1::Form1(Game& g, SavedGames& store, const Clock& clock, RandomSource& random, Dialogs& dialogs,
             QWidget* parent)
    : QWidget(parent), g_(g), store_(store), clock_(clock), random_(random), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Тревонія"));
    setFixedSize(twips(ClientWidth), twips(ClientHeight));

    Background = new PictureBackground(this);
    Background->setObjectName(QStringLiteral("Background"));
    Background->setTwips(0, 0, ClientWidth, ClientHeight);
    Background->setPicture(QStringLiteral("title"));

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setTwips(1080, 2880, 4095, 495);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(120, 3480, 5895, 495));
    Text1->setFont(font);
    Text1->installEventFilter(this);
    // Next is usable only while the name box holds text.
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { set_button_enabled(2, !text.isEmpty()); });

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips(120), twips(3480), twips(5895), twips(495));
    Combo1->setFont(font);
    Combo1->setPlaceholderText(QStringLiteral("—"));
    // Picking any entry unlocks both Next and Delete; fill_list locks them again.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        set_button_enabled(2, true);
        set_button_enabled(4, true);
    });

    QList<PictureButton*> buttons;
    for (int k = 0; k < 5; ++k) {
        auto* button = new PictureButton(Image2(NormalFace[k]), Image2(LitFace[k]), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(k));
        button->setTwips(ButtonLeft[k], ButtonTop[k], 1215, 495);
        connect(button, &QAbstractButton::clicked, this, [this, k] { Command1_Click(k); });
        Command1[k] = button;
        buttons << button;
    }
    connect_hover(Background, buttons);
    // Every window starts on the question screen.
    show_question();
}

void Form1::show_question()
{
    show_screen(Screen::Question);
}

void Form1::show_new_name()
{
    show_screen(Screen::NewName);
    // Next stays off until a name is typed.
    set_button_enabled(2, false);
}

void Form1::show_choose_name()
{
    show_screen(Screen::ChooseName);
    // The list is read afresh on each visit, and the damage warning comes after the list is
    // filled.
    roster_ = read_roster(store_.data_root());
    fill_list();
    if (roster_.damaged) {
        const FileWarning w = damaged_players_file(store_.data_root());
        dialogs_.warn(w.line1, w.line2);
    }
}

void Form1::show_screen(Screen screen)
{
    screen_ = screen;
    const bool question = screen == Screen::Question;
    Command1[0]->setVisible(question);
    Command1[1]->setVisible(question);
    Command1[2]->setVisible(!question);
    Command1[3]->setVisible(!question);
    Command1[4]->setVisible(screen == Screen::ChooseName);
    for (PictureButton* button : Command1)
        button->putOut();
    Image1->setPicture(Image3(static_cast<int>(screen)));
    Text1->setVisible(screen == Screen::NewName);
    // Leaving the name screen empties the box, so it is empty again when the player comes back.
    if (screen != Screen::NewName) Text1->clear();
    Combo1->setVisible(screen == Screen::ChooseName);
    // Where the keyboard starts on each screen: the first answer, the name box, the list.
    QWidget* first = question                    ? static_cast<QWidget*>(Command1[0])
                     : screen == Screen::NewName ? static_cast<QWidget*>(Text1)
                                                 : static_cast<QWidget*>(Combo1);
    first->setFocus();
}

PictureButton* Form1::default_button() const
{
    // On the question screen Enter means yes; on the other two it means Next.
    return screen_ == Screen::Question ? Command1[0] : Command1[2];
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button with the focus takes Enter itself; from the boxes it goes on to the default one.
        if (PictureButton* button = default_button(); button->isVisible() && button->isEnabled())
            button->click();
        return;
    case Qt::Key_Escape:
        // The close box's way, whatever that is while the game runs.
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Form1::fill_list()
{
    Combo1->clear();
    Combo1->addItems(roster_entries(roster_));
    // No entry is selected after a refill, so Next and Delete wait for a fresh pick.
    Combo1->setCurrentIndex(-1);
    set_button_enabled(2, false);
    set_button_enabled(4, false);
}

void Form1::set_button_enabled(int k, bool on)
{
    if (PictureButton* button = Command1[k]) button->setEnabled(on);
}

void Form1::Command1_Click(int k)
{
    switch (k) {
    case 0:
        show_new_name();
        break;
    case 1:
        show_choose_name();
        break;
    case 2:
        // Next means register on the name screen and sign in on the list screen.
        if (screen_ == Screen::NewName) register_new();
        if (screen_ == Screen::ChooseName) sign_in_selected();
        break;
    case 3:
        show_question();
        break;
    case 4:
        delete_selected();
        break;
    default:
        break;
    }
}

void Form1::register_new()
{
    // A blank name only switches Next off, with no message.
    switch (check_name(Text1->text())) {
    case NameCheck::Blank:
        set_button_enabled(2, false);
        return;
    case NameCheck::NotIn1251:
        dialogs_.warn(name_not_in1251_line1(), name_not_in1251_line2());
        Text1->setFocus();
        return;
    case NameCheck::Ok:
        break;
    }
    // Empty at first, then the code of the oldest player the user agreed to drop.
    QString dropAgreed;
    for (;;) {
        const Registration reg = register_player(store_, clock_, random_, Text1->text(), dropAgreed);
        if (reg.step == RegisterStep::Failed) {
            dialogs_.warn(QStringLiteral("Гравця не вдалося зареєструвати!"), reg.error);
            return;
        }
        if (reg.step == RegisterStep::Done) {
            g_.PlayerName = reg.player.Name;
            g_.PlayerCode = reg.player.Code;
            // A new player starts on game type 1.
            g_.GameType = 1;
            if (open_game_window) open_game_window();
            return;
        }
        // Asked again whenever another window changed who is oldest while the question was up: only the
        // player named in the question may go.
        if (!dialogs_.ask_yes_no(drop_question(reg.oldest))) {
            Text1->setFocus();
            return;
        }
        dropAgreed = reg.oldest.Code;
    }
}

void Form1::sign_in_selected()
{
    const int entry = Combo1->currentIndex();
    // The list index counts from 0 while roster entries count from 1.
    if (entry < 0 || entry >= roster_.used_count()) return;
    // The list on screen may be older than the file: another window may have deleted this player since,
    // and a game saved for them would leave a file nobody owns.
    const PlayerEntry picked = roster_entry(roster_, entry + 1);
    roster_ = read_roster(store_.data_root());
    // The player is found again by code in the fresh roster, and 0 means they are no longer there.
    const int n = find_player(roster_, picked.Code);
    if (n == 0) return tell_gone(picked);
    if (!sign_in(g_, store_, roster_, n)) {
        dialogs_.warn(QStringLiteral("Збережені ігри гравця неможливо прочитати!"), store_.last_error());
        // After a failed sign-in the list is refilled from the roster just read.
        fill_list();
        return;
    }
    if (open_game_window) open_game_window();
}

void Form1::delete_selected()
{
    const int entry = Combo1->currentIndex();
    if (entry < 0 || entry >= roster_.used_count()) return;
    const PlayerEntry picked = roster_entry(roster_, entry + 1);
    QString error;
    // Deletion is asked for by code, not by list position.
    switch (delete_player(store_.data_root(), picked.Code, &error)) {
    case Deletion::Gone:
        return tell_gone(picked);
    case Deletion::Failed:
        // A failure still falls through to rereading the roster and refilling the list.
        dialogs_.warn(QStringLiteral("Гравця не вдалося видалити!"), error);
        break;
    case Deletion::Done:
        break;
    }
    roster_ = read_roster(store_.data_root());
    fill_list();
}

void Form1::tell_gone(const PlayerEntry& player)
{
    const FileWarning w = player_gone(player.Name);
    dialogs_.warn(w.line1, w.line2);
    roster_ = read_roster(store_.data_root());
    fill_list();
}

void Form1::changeEvent(QEvent* event)
{
    // Each time this window becomes active, the shared hover-sound flag is cleared.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Hover::HoverSoundPlayed = false;
    QWidget::changeEvent(event);
}

void Form1::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        // The window is centred on its screen's available area only at the first show, so later
        // shows keep it where the player moved it.
        if (QScreen* s = QWidget::screen()) move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse press in the name box clears it, which also turns Next off through textChanged;
    // the press still goes on to the box.
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) Text1->clear();
    return QWidget::eventFilter(watched, event);
}

} // namespace trevonia
