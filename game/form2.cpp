/*
 * Builds and runs the main game window, a fixed client area laid out in twips that holds the board
 * cells, previews, player plates, chat and menus, all drawn from the game state g_. Clicks, keys
 * and timer ticks go to flow_, which drives the game and calls back through the view methods below
 * to redraw, move, shrink or time the cells. Burst flashes pass through bursting_: shrink_cell
 * records a cell's picture, show_pops shows the matching flash once the board has emptied that
 * cell, and PopTimer hides it. Menu items start disabled and are switched on as session info
 * arrives.
 */
#include "game/form2.h"

#include "game/board.h"
#include "game/board_keys.h"
#include "game/data_paths.h"
#include "game/settings.h"
#include "game/state_text.h"
#include "ui/dialogs.h"
#include "ui/lettering.h"
#include "ui/picture_box.h"
#include "ui/twips.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace trevonia {

namespace {

// Sizes and positions in this file are in twips, turned into pixels by twips() and the PictureBox
// setters.
constexpr int ClientWidth = 11985;
constexpr int ClientHeight = 8970;
// Cells are 740 twips wide, but their homes step 990 across and 955 down, which leaves a gap
// between neighbours.
constexpr int CellSize = 740;

// Columns are numbered from 1, so column 1 starts at 1*990 + 2200 = 3190 twips.
int cell_home_left(int x)
{
    return x * 990 + 2200;
}
// Row 1 starts at 1*955 + 1100 = 2055 twips.
int cell_home_top(int y)
{
    return y * 955 + 1100;
}

// Gives the picture redraw sets for a board code: an empty name for Empty, and nullptr for any
// other code, so redraw leaves that cell's picture alone.
const char* picture_of(int code)
{
    switch (code) {
    case Empty:
        return "";
    case Red:
        return "balloon_red";
    case Blue:
        return "balloon_blue";
    case Green:
        return "balloon_green";
    default:
        return nullptr; // a bursting balloon keeps its picture
    }
}

// Entry k colours player k's plate words in paint_labels, which reads only entries 1 to 3.
const QColor PlayerColours[] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(15, 136, 3)};
// Plates sit in the plank behind a dark rim; the dimmed plates of the players who wait get a darker
// rim, so their grey words still stand out as a plate of their own.
const QColor PlateRim(78, 45, 18);
const QColor DimPlateRim(38, 38, 38);
// The words painted on the plank: cream, ringed in the wood's darkest brown.
const QColor PlankWords(245, 230, 200);
const QColor PlankRim(29, 16, 6);

// The glow is wider than a cell so it shows round the balloon; the flash a little wider too.
constexpr int GlowSize = 1200;
// The flash overhangs the cell by (900 - 740) / 2 = 80 twips on each side.
constexpr int PopSize = 900;

// "balloon_red" becomes "pop_red"; a name without "balloon_" comes back unchanged.
QString pop_of(const QString& balloon)
{
    QString pop = balloon;
    return pop.replace(QLatin1String("balloon_"), QLatin1String("pop_"));
}

// The chat page comes from the server: it shows its text and nothing else, and reads no file or
// picture from this computer, whatever its tags name.
class ChatView : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

// flow_ gets this window as its view before build_controls has created any widget.
Form2::Form2(Game& g, GameStore& store, RandomSource& random, NetworkLink& net, SoundPlayer& sounds,
             QWidget* parent)
    : QMainWindow(parent), g_(g), sounds_(sounds), flow_(g, *this, store, random, net)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Тревонія"));
    build_controls();
    build_menu();
    // Keeps the continue-game items in step with the store's session info; the callback holds this
    // window's pointer.
    store.on_session_info = [this](const Game& game) { update_continue_items(game); };

    // Start values of the window.
    g_.ChatPageStamp = QStringLiteral("Unknow");
    g_.ShakeStep = 20;
    g_.NoLineThisTurn = true;
    // Names and scores stay hidden until arrange_for_players shows the rows of the seats in play.
    for (QLabel* label : Label3)
        label->setVisible(false);
}

// Siblings created later are drawn above earlier ones, so the order here sets the layers:
// background, plank and decor, glow, cells, then flashes.
void Form2::build_controls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(twips(ClientWidth), twips(ClientHeight));
    setCentralWidget(client);

    Background = new PictureBox(client);
    Background->setTwips(0, 0, 12000, 9000);
    Background->setPicture(QStringLiteral("wall"));

    Image4 = new PictureBox(client);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setTwips(0, 0, 12000, 1200);
    Image4->setPicture(QStringLiteral("plank"));
    Image5 = new PictureBox(client);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setTwips(9515, 480, 2100, 585);
    Image5->setPicture(QStringLiteral("scroll"));
    Image3 = new PictureBox(client);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setTwips(120, 4320, 1680, 1560);
    Image3->setPicture(QStringLiteral("decor_left"));
    Image2 = new PictureBox(client);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setTwips(10440, 4320, 1560, 1080);
    Image2->setPicture(QStringLiteral("decor_right"));

    // Under the cells, so the balloon stays on top of its light.
    Glow = new PictureBox(client);
    Glow->setObjectName(QStringLiteral("Glow"));
    Glow->setPicture(QStringLiteral("glow"));
    Glow->setAttribute(Qt::WA_TransparentForMouseEvents);
    Glow->hide();

    // Boxes 0 to 29 are the board, 30 stays hidden, and 31 to 33 are the previews; all of them
    // pass their index to flow_.Image1_Click, but only the board boxes show the hand cursor.
    for (int i = 0; i < 34; ++i) {
        auto* box = new PictureBox(client);
        box->setObjectName(QStringLiteral("Image1_%1").arg(i));
        box->setTwips(0, 0, 615, 615);
        if (i < 30) box->setCursor(Qt::PointingHandCursor);
        if (i == 30) box->hide();
        connect(box, &PictureBox::clicked, this, [this, i] { flow_.Image1_Click(i); });
        Image1[i] = box;
    }
    const int previewLeft[] = {9840, 10320, 10800};
    for (int k = 0; k < 3; ++k)
        Image1[31 + k]->setTwips(previewLeft[k], 540, 495, 495);

    // Flashes are made after the cells, so they lie on top of them, and they let clicks through to
    // the cell below.
    for (int i = 0; i < 30; ++i) {
        auto* pop = new PictureBox(client);
        pop->setObjectName(QStringLiteral("Pop_%1").arg(i));
        pop->setAttribute(Qt::WA_TransparentForMouseEvents);
        pop->hide();
        Pop[i] = pop;
    }
    // One shot of 160 ms; show_pops restarts it, so every flash shown disappears together 160 ms
    // after the latest.
    PopTimer = new QTimer(this);
    PopTimer->setObjectName(QStringLiteral("PopTimer"));
    PopTimer->setSingleShot(true);
    PopTimer->setInterval(160);
    connect(PopTimer, &QTimer::timeout, this, [this] {
        for (PictureBox* pop : Pop)
            pop->hide();
    });

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPointSizeF(10);
    // Each label gets its own copy of the shared bold font, and its place is given as a twips
    // rectangle.
    auto make_label = [&](const QString& name, const QString& caption, QRect place) {
        auto* label = new Lettering(client);
        label->setText(caption);
        label->setObjectName(name);
        label->setFont(font);
        label->place(place);
        return label;
    };
    const char* const names[] = {"Гравець 1", "Гравець 2", "Гравець 3"};
    // Label3[0..2] hold the names and Label3[3..5] the scores; row k starts at 60 + 360k twips,
    // for example 780 for k = 2, until arrange_for_players moves it.
    for (int k = 0; k < 3; ++k) {
        Label3[k] = make_label(QStringLiteral("Label3_%1").arg(k), QString::fromUtf8(names[k]),
                               twips_rect(1920, 60 + 360 * k, 4935, 315));
        Label3[k + 3] = make_label(QStringLiteral("Label3_%1").arg(k + 3), QStringLiteral("000000"),
                                   twips_rect(8160, 60 + 360 * k, 1095, 315));
        Label3[k + 3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label1[0] =
        make_label(QStringLiteral("Label1_0"), QStringLiteral("Грають:"), twips_rect(360, 360, 1500, 315));
    Label1[1] =
        make_label(QStringLiteral("Label1_1"), QStringLiteral("Бали:"), twips_rect(7080, 360, 1000, 315));
    Label2 =
        make_label(QStringLiteral("Label2"), QStringLiteral("Наступні:"), twips_rect(9720, 60, 1800, 315));
    for (Lettering* label : {Label1[0], Label1[1], Label2})
        label->setOutlined(PlankWords, PlankRim, 2);

    Command1 = new QPushButton(QStringLiteral("Пропустити хід"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips_rect(120, 6840, 1695, 615));
    // The slab is narrow for its two words: a smaller face keeps them whole.
    QFont slab(QStringLiteral("DejaVu Serif"));
    slab.setPointSizeF(7.5);
    Command1->setFont(slab);
    connect(Command1, &QPushButton::clicked, this, [this] { flow_.Command1_Click(); });

    WebBrowser1 = new ChatView(client);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(twips_rect(120, 7560, 8655, 1335));
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &Form2::open_link);
    Text1 = new QLineEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(8880, 7560, 3015, 615));
    Command2 = new QPushButton(QStringLiteral("Відіслати"), client);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips_rect(8880, 8280, 3015, 375));
    connect(Command2, &QPushButton::clicked, this, [this] { emit sendClicked(Text1->text()); });
    Label6 = make_label(QStringLiteral("Label6"), QStringLiteral("Обмін даними з ігровим сервером..."),
                        twips_rect(8880, 8700, 3015, 255));
    Label6->setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    Label6->setOutlined(PlankWords, PlankRim, 1.5);
    Label6->hide();

    // The computer's balloon shakes for half a second before it goes.
    const int intervals[] = {0, 100, 200, 100, 10000, 100, 5000, 6000, 20, 500};
    const QString extraNames[] = {QStringLiteral("BurstPacer"), QStringLiteral("ComputerTimer")};
    // Timers 1 to 7 are named Timer1 to Timer7, timer 8 BurstPacer and timer 9 ComputerTimer.
    for (int n = 1; n <= 9; ++n) {
        auto* timer = new QTimer(this);
        timer->setObjectName(n <= 7 ? QStringLiteral("Timer%1").arg(n) : extraNames[n - 8]);
        timer->setInterval(intervals[n]);
        Timers[n] = timer;
    }
    // After each Timer1 tick, the glow is moved to the current selection, or hidden when there is
    // none.
    connect(Timers[1], &QTimer::timeout, this, [this] {
        flow_.Timer1_Timer();
        place_glow();
    });
    connect(Timers[2], &QTimer::timeout, this, [this] { flow_.Timer2_Timer(); });
    connect(Timers[3], &QTimer::timeout, this, [this] { flow_.Timer3_Timer(); });
    connect(Timers[4], &QTimer::timeout, this, &Form2::commentTick);
    connect(Timers[5], &QTimer::timeout, this, &Form2::busyTick);
    connect(Timers[6], &QTimer::timeout, this, &Form2::pollTick);
    connect(Timers[7], &QTimer::timeout, this, &Form2::chatTick);
    connect(Timers[8], &QTimer::timeout, this, [this] { flow_.burst_pass(); });
    connect(Timers[9], &QTimer::timeout, this, [this] { flow_.computer_tick(); });
    // Only timer 4 starts here; set_timer starts and stops the others.
    Timers[4]->start();

    // homes[i] is the rectangle cell i returns to, the same one layout_pass uses, handed to
    // BoardKeys with the 30 board cells and flow_.
    std::array<QRect, 30> homes;
    for (int i = 0; i < 30; ++i) {
        int x = 0, y = 0;
        cell_of_index(i, x, y);
        homes[i] = twips_rect(cell_home_left(x), cell_home_top(y), CellSize, CellSize);
    }
    new BoardKeys(client, std::span(Image1.data(), 30), homes, flow_);
}

// adjustSize runs first so rect() covers the fixed client and the menu bar before centring; with
// no screen yet, centring waits for a later show.
void Form2::showEvent(QShowEvent* event)
{
    // Centred once; after that the window stays where the player puts it.
    if (!placed_ && screen()) {
        placed_ = true;
        adjustSize();
        move(screen()->availableGeometry().center() - rect().center());
    }
    QMainWindow::showEvent(event);
}

namespace {

// The menu and its action share the object name, so either can be found by it; with no parent menu
// it goes straight onto the bar.
QMenu* add_menu(QMenuBar* bar, QMenu* parent, const char* name, const QString& caption)
{
    QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// With no menu, the item sits directly on the menu bar.
QAction* add_item(QMenuBar* bar, QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu ? menu->addAction(caption) : bar->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // Off until the command behind it is wired up.
    action->setEnabled(false);
    return action;
}

} // namespace

// Builds "new" and "continue" the same way: three kinds times three player counts, where type =
// kind*3 + n + 1, so an internet game (kind 1) for two players (n 1) is type 5.
void Form2::build_menu()
{
    QMenuBar* bar = menuBar();
    QMenu* game = add_menu(bar, nullptr, "game_game", QStringLiteral("&Гра"));
    const char* const kinds[] = {"normal", "internet", "vembo"};
    const char* const newGroups[] = {"&Звичайна", "&Інтернет-гра", "&vembo-гра!"};
    const char* const continueGroups[] = {"&Звичайну", "&Інтернет-гра", "&vembo-гру!"};
    const char* const leaves[] = {"&Один гравець", "&Два гравці", "&Три гравці"};
    for (const bool isNew : {true, false}) {
        const QString top = isNew ? QStringLiteral("new_game") : QStringLiteral("continue_game");
        QMenu* menu = add_menu(bar, game, isNew ? "new_game1" : "continue_game",
                               isNew ? QStringLiteral("&Нова гра") : QStringLiteral("&Продовжити гру"));
        (isNew ? items_.new_game1 : items_.continue_menu) = menu->menuAction();
        for (int kind = 0; kind < 3; ++kind) {
            const QByteArray groupName = (top + '_' + kinds[kind]).toLatin1();
            QMenu* group = add_menu(bar, menu, groupName.constData(),
                                    QString::fromUtf8(isNew ? newGroups[kind] : continueGroups[kind]));
            (isNew ? items_.new_game_group : items_.continue_game_group)[kind] = group->menuAction();
            group->menuAction()->setEnabled(false);
            for (int n = 0; n < 3; ++n) {
                const int type = kind * 3 + n + 1;
                const QByteArray name = (top + '_' + game_type(type).menu_name()).toLatin1();
                (isNew ? items_.new_game : items_.continue_game)[type] =
                    add_item(bar, group, name.constData(), QString::fromUtf8(leaves[n]));
            }
        }
        // The continue menu stays off until update_continue_items finds a game to continue.
        menu->menuAction()->setEnabled(false);
    }
    // The new-game menu itself is on, but its groups and items stay disabled.
    items_.new_game1->setEnabled(true);
    QMenu* records = add_menu(bar, game, "records", QStringLiteral("&Рекорди"));
    items_.records_normal =
        add_item(bar, records, "records_normal", QStringLiteral("&Звичайна (один гравець)"));
    items_.recoeds_internet =
        add_item(bar, records, "recoeds_internet", QStringLiteral("&Інтернет-гра (один гравець)"));
    items_.records_vembo =
        add_item(bar, records, "records_vembo", QStringLiteral("&vembo-гра! (один гравець)"));
    items_.game_pause = add_item(bar, game, "game_pause", QStringLiteral("П&ауза"));
    items_.change_user = add_item(bar, game, "change_user", QStringLiteral("&Змінити користувача"));
    items_.account = add_item(bar, game, "account", QStringLiteral("&Дані акаунту з ") + SiteHost());
    items_.end_game = add_item(bar, game, "end_game", QStringLiteral("&Вийти"));
    // Without a shell around the window, "Вийти" at least closes it.
    items_.end_game->setEnabled(true);
    connect(items_.end_game, &QAction::triggered, this, &QWidget::close);

    items_.options_game = add_item(bar, nullptr, "options_game", QStringLiteral("&Опції"));
    QMenu* help = add_menu(bar, nullptr, "dovidka_game", QStringLiteral("&Довідка"));
    items_.rules_game = add_item(bar, help, "rules_game", QStringLiteral("&Правила гри"));
    items_.autors_game = add_item(bar, help, "autors_game", QStringLiteral("&Розробники"));
}

// Types 1 to 9 are switched on one by one; a group is on when any of its three types is, and the
// continue menu when any group is. With only type 5, for example, the internet group and the menu
// are enabled.
void Form2::update_continue_items(const Game& g)
{
    const auto can = continuable_types(g);
    bool any = false;
    for (int kind = 0; kind < 3; ++kind) {
        bool group = false;
        for (int n = 0; n < 3; ++n) {
            const int type = kind * 3 + n + 1;
            const bool on = can[type];
            items_.continue_game[type]->setEnabled(on);
            group = group || on;
        }
        items_.continue_game_group[kind]->setEnabled(group);
        any = any || group;
    }
    items_.continue_menu->setEnabled(any);
}

// ---- BoardView ----------------------------------------------------------------------------------

void Form2::layout_pass()
{
    // A burst given up leaves no flash behind; a finished one has shown its flash by now.
    bursting_.fill(QString());
    // Puts every board cell back at its home at full size, undoing shrink_cell and set_cell_left.
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y)
            Image1[cell_index(x, y)]->setTwips(cell_home_left(x), cell_home_top(y), CellSize, CellSize);
}

// Board codes without a picture keep their current one, as do previews whose colour is outside 1
// to 3.
void Form2::redraw()
{
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            if (const char* name = picture_of(g_.Board(x, y)))
                Image1[cell_index(x, y)]->setPicture(QString::fromLatin1(name));
    // Runs after the cell pictures are set because it checks which recorded cells the board now
    // holds as Empty.
    show_pops();
    place_glow();
    for (int k = 1; k <= 3; ++k) {
        const int colour = g_.NextBalloons[k];
        if (colour >= 1 && colour <= 3) Image1[30 + k]->setPicture(QString::fromLatin1(picture_of(colour)));
    }
    Label3[0]->setText(g_.PlayerName1);
    Label3[1]->setText(g_.PlayerName2);
    Label3[2]->setText(g_.PlayerName3);
    Label3[3]->setText(QString::number(g_.Score1));
    Label3[4]->setText(QString::number(g_.Score2));
    Label3[5]->setText(QString::number(g_.Score3));
    const int players = players_of(g_.GameType);
    paint_labels(players);
    Label1[0]->setText(players == 1 ? QStringLiteral("Грає:") : QStringLiteral("Грають:"));
    // The title changes only for a known game type.
    if (is_game_type(g_.GameType))
        setWindowTitle(QStringLiteral("Тревонія: ") + g_.PlayerName + game_type(g_.GameType).caption_text());
}

// One player gets a single black-on-white plate; otherwise the current player's plate shows their
// colour on white and the others grey on light grey, and a CurrentPlayer outside 1 to players
// leaves every plate as it was.
void Form2::paint_labels(int players)
{
    if (players == 1) {
        Label3[0]->setPlated(Qt::black, Qt::white, PlateRim);
        Label3[3]->setPlated(Qt::black, Qt::white, PlateRim);
        return;
    }
    if (g_.CurrentPlayer < 1 || g_.CurrentPlayer > players) return;
    for (int k = 1; k <= players; ++k) {
        const bool current = k == g_.CurrentPlayer;
        const QColor text = current ? PlayerColours[k] : QColor(128, 128, 128);
        const QColor back = current ? QColor(255, 255, 255) : QColor(192, 192, 192);
        const QColor rim = current ? PlateRim : DimPlateRim;
        Label3[k - 1]->setPlated(text, back, rim);
        // Player k's name is Label3[k - 1] and score Label3[k + 2]; for k = 2 these are Label3[1]
        // and Label3[4].
        Label3[k + 2]->setPlated(text, back, rim);
    }
}

// The glow is centred on the selected cell with a (1200 - 740) / 2 = 230 twip overhang, so column
// 1 gives a left of 3190 - 230 = 2960.
void Form2::place_glow()
{
    const bool on =
        g_.Selected && g_.SelX >= 1 && g_.SelX <= BoardColumns && g_.SelY >= 1 && g_.SelY <= BoardRows;
    if (on) {
        const int margin = (GlowSize - CellSize) / 2;
        Glow->setTwips(cell_home_left(g_.SelX) - margin, cell_home_top(g_.SelY) - margin, GlowSize, GlowSize);
    }
    Glow->setVisible(on);
}

// A recorded cell that the board does not yet hold as Empty keeps its record and may flash on a
// later call; each flash shown clears its record, so it shows only once.
void Form2::show_pops()
{
    bool any = false;
    for (int i = 0; i < 30; ++i) {
        if (bursting_[i].isEmpty()) continue;
        int x = 0, y = 0;
        cell_of_index(i, x, y);
        if (g_.Board(x, y) != Empty) continue;
        const int margin = (PopSize - CellSize) / 2;
        Pop[i]->setTwips(cell_home_left(x) - margin, cell_home_top(y) - margin, PopSize, PopSize);
        Pop[i]->setPicture(pop_of(bursting_[i]));
        Pop[i]->show();
        bursting_[i].clear();
        any = true;
    }
    if (any) PopTimer->start();
}

void Form2::set_cells_enabled(bool on)
{
    for (int i = 0; i < 30; ++i)
        Image1[i]->setEnabled(on);
}

// A running timer is not restarted, because QTimer::start would begin its interval again; stopping
// is unconditional.
void Form2::set_timer(GameTimer timer, bool on)
{
    QTimer* t = this->timer(timer);
    if (on && !t->isActive()) t->start();
    if (!on) t->stop();
    // Toggling the shake also turns the glow on or off to match the selection.
    if (timer == GameTimer::Shake) place_glow();
}

bool Form2::timer_running(GameTimer timer) const
{
    return this->timer(timer)->isActive();
}

int Form2::cell_left(int index) const
{
    return Image1[index]->leftTwips();
}

// Moves the cell sideways only, keeping its top and size.
void Form2::set_cell_left(int index, int left)
{
    PictureBox* p = Image1[index];
    p->setTwips(left, p->topTwips(), p->widthTwips(), p->heightTwips());
}

// The picture is recorded on the first shrink only, so the flash keeps the balloon's name even
// after redraw changes the cell; each call trims 10 twips per side, so 740 becomes 720, then 700.
void Form2::shrink_cell(int index)
{
    PictureBox* p = Image1[index];
    if (bursting_[index].isEmpty()) bursting_[index] = p->pictureName();
    p->setTwips(p->leftTwips() + 10, p->topTwips() + 10, p->widthTwips() - 20, p->heightTwips() - 20);
}

void Form2::arrange_for_players(int players)
{
    struct Row {
        int tops[3];
        bool shown[3];
        int previews[3];
        bool previewShown[3];
        bool skip;
    };
    static const Row rows[] = {
        {{400, 770, 1130}, {true, false, false}, {9840, 10320, 10800}, {true, true, true}, false},
        {{210, 570, 930}, {true, true, false}, {10000, 10620, 10800}, {true, true, false}, true},
        {{40, 400, 760}, {true, true, true}, {9840, 10320, 10800}, {true, true, true}, true},
    };
    // The player count is clamped, so 0 uses the one-player row and 5 the three-player row.
    const Row& row = rows[qBound(1, players, 3) - 1];
    for (int k = 0; k < 3; ++k) {
        // Only the top changes; left, width and height are kept from the label's box.
        for (Lettering* label : {Label3[k], Label3[k + 3]}) {
            QRect r = label->box();
            r.moveTop(twips(row.tops[k]));
            label->place(r);
            label->setVisible(row.shown[k]);
        }
        Image1[31 + k]->setTwips(row.previews[k], 540, 495, 495);
        Image1[31 + k]->setVisible(row.previewShown[k]);
    }
    // The skip button shows only in the two- and three-player rows.
    Command1->setVisible(row.skip);
}

void Form2::set_chat_controls_visible(bool on)
{
    Command2->setVisible(on);
    WebBrowser1->setVisible(on);
    Text1->setVisible(on);
}

void Form2::set_skip_turn_enabled(bool on)
{
    Command1->setEnabled(on);
}

void Form2::set_send_enabled(bool on)
{
    Command2->setEnabled(on);
}

// Hides every name and score plate, the previews, and the skip and chat controls.
void Form2::hide_players_and_chat()
{
    for (Lettering* label : Label3)
        label->hide();
    for (int k = 31; k <= 33; ++k)
        Image1[k]->hide();
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Text1), static_cast<QWidget*>(WebBrowser1)})
        w->hide();
}

// ---- Network play -------------------------------------------------------------------------------

void Form2::show_chat_page(const QString& html)
{
    WebBrowser1->setHtml(html);
}

// Only http and https links reach the desktop; the scheme is lowercased first, so "HTTPS" also
// opens, and every other link is ignored.
void Form2::open_link(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) QDesktopServices::openUrl(url);
}

void Form2::set_busy_label_visible(bool on)
{
    Label6->setVisible(on);
}

bool Form2::busy_label_visible() const
{
    // Its own flag: the window may be hidden while the label blinks.
    return !Label6->isHidden();
}

void Form2::repaint_now()
{
    // Paints at once rather than queuing an update.
    repaint();
}

void Form2::clear_chat_text()
{
    Text1->clear();
}

void Form2::play_sound(const QString& name)
{
    // The sound name is looked up under the store's program folder, so "turn.wav" plays
    // programFolder + "/gamedata/sounds/turn.wav".
    sounds_.Play_Sound(sound_file(flow_.store().program_folder(), name));
}

void Form2::turn_came()
{
    // The taskbar asks for attention only while the player looks at another window.
    if (!isActiveWindow()) QApplication::alert(this);
    play_sound(QStringLiteral("turn.wav"));
}

void Form2::Lost()
{
    emit lost();
}

// Goes through dialogs_ when one is set; otherwise a warning box shows the two lines joined by a
// line break.
void Form2::warn(const QString& line1, const QString& line2)
{
    if (dialogs_) return dialogs_->warn(line1, line2);
    QMessageBox::warning(this, QStringLiteral("Увага!"), line1 + '\n' + line2);
}

} // namespace trevonia
