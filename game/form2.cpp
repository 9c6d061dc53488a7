#include "game/form2.h"

#include "game/board.h"
#include "game/data_paths.h"
#include "game/settings.h"
#include "game/state_text.h"
#include "ui/lettering.h"
#include "ui/picture_box.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

namespace trevonia {

namespace {

constexpr int ClientWidth = 11985;
constexpr int ClientHeight = 8970;
constexpr int CellSize = 740;

int cell_home_left(int x)
{
    return x * 990 + 2200;
}
int cell_home_top(int y)
{
    return y * 955 + 1100;
}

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
constexpr int PopSize = 900;

QString pop_of(const QString& balloon)
{
    QString pop = balloon;
    return pop.replace(QLatin1String("balloon_"), QLatin1String("pop_"));
}

} // namespace

Form2::Form2(Game& g, GameStore& store, RandomSource& random, NetworkLink& net, SoundPlayer& sounds,
             QWidget* parent)
    : QMainWindow(parent), g_(g), sounds_(sounds), flow_(g, *this, store, random, net)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Тревонія"));
    build_controls();
    build_menu();
    store.on_session_info = [this](const Game& game) { update_continue_items(game); };

    // Start values of the window.
    g_.ChatPageStamp = QStringLiteral("Unknow");
    g_.ShakeStep = 20;
    g_.NoLineThisTurn = true;
    for (QLabel* label : Label3)
        label->setVisible(false);
}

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

    for (int i = 0; i < 30; ++i) {
        auto* pop = new PictureBox(client);
        pop->setObjectName(QStringLiteral("Pop_%1").arg(i));
        pop->setAttribute(Qt::WA_TransparentForMouseEvents);
        pop->hide();
        Pop[i] = pop;
    }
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
    auto make_label = [&](const QString& name, const QString& caption, QRect place) {
        auto* label = new Lettering(client);
        label->setText(caption);
        label->setObjectName(name);
        label->setFont(font);
        label->place(place);
        return label;
    };
    const char* const names[] = {"Гравець 1", "Гравець 2", "Гравець 3"};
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

    WebBrowser1 = new QTextBrowser(client);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(twips_rect(120, 7560, 8655, 1335));
    WebBrowser1->setOpenExternalLinks(true);
    Text1 = new QLineEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(8880, 7560, 3015, 615));
    Command2 = new QPushButton(QStringLiteral("Відіслати"), client);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips_rect(8880, 8280, 3015, 375));
    Label6 = make_label(QStringLiteral("Label6"), QStringLiteral("Обмін даними з ігровим сервером..."),
                        twips_rect(8880, 8700, 3015, 255));
    Label6->setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    Label6->setOutlined(PlankWords, PlankRim, 1.5);
    Label6->hide();

    const int intervals[] = {0, 100, 200, 100, 10000, 100, 5000, 6000, 20};
    for (int n = 1; n <= 8; ++n) {
        auto* timer = new QTimer(this);
        timer->setObjectName(n <= 7 ? QStringLiteral("Timer%1").arg(n) : QStringLiteral("BurstPacer"));
        timer->setInterval(intervals[n]);
        Timers[n] = timer;
    }
    connect(Timers[1], &QTimer::timeout, this, [this] {
        flow_.Timer1_Timer();
        place_glow();
    });
    connect(Timers[2], &QTimer::timeout, this, [this] { flow_.Timer2_Timer(); });
    connect(Timers[3], &QTimer::timeout, this, [this] { flow_.Timer3_Timer(); });
    connect(Timers[8], &QTimer::timeout, this, [this] { flow_.burst_pass(); });
    Timers[4]->start();
}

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

QMenu* Form2::add_menu(QMenu* parent, const QString& name, const QString& caption)
{
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menus_.insert(name, menu);
    items_.insert(name, menu->menuAction());
    return menu;
}

QAction* Form2::add_item(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(name);
    items_.insert(name, action);
    return action;
}

QAction* Form2::menuItem(const QString& name) const
{
    return items_.value(name);
}

void Form2::build_menu()
{
    QMenu* game = add_menu(nullptr, QStringLiteral("game_game"), QStringLiteral("Гра"));
    const char* const kinds[] = {"normal", "internet", "vembo"};
    const char* const newGroups[] = {"Звичайна", "Інтернет-гра", "vembo-гра!"};
    const char* const continueGroups[] = {"Звичайну", "Інтернет-гра", "vembo-гру!"};
    const char* const counts[] = {"one", "two", "three"};
    const char* const leaves[] = {"Один гравець", "Два гравці", "Три гравці"};
    for (const bool isNew : {true, false}) {
        const QString top = isNew ? QStringLiteral("new_game") : QStringLiteral("continue_game");
        QMenu* menu = add_menu(game, isNew ? QStringLiteral("new_game1") : top,
                               isNew ? QStringLiteral("Нова гра") : QStringLiteral("Продовжити гру"));
        for (int kind = 0; kind < 3; ++kind) {
            QMenu* group = add_menu(menu, top + '_' + kinds[kind],
                                    QString::fromUtf8(isNew ? newGroups[kind] : continueGroups[kind]));
            for (int n = 0; n < 3; ++n) {
                const int type = kind * 3 + n + 1;
                QAction* item =
                    add_item(group, top + '_' + kinds[kind] + '_' + counts[n], QString::fromUtf8(leaves[n]));
                // Network and rated games arrive with the network layer.
                item->setEnabled(!game_type(type).network);
                if (!isNew)
                    connect(item, &QAction::triggered, this, [this, type] {
                        flow_.stop_move();
                        g_.GameType = type;
                        flow_.new_game();
                    });
            }
        }
    }
    QMenu* records = add_menu(game, QStringLiteral("records"), QStringLiteral("Рекорди"));
    add_item(records, QStringLiteral("records_normal"), QStringLiteral("Звичайна (один гравець)"));
    add_item(records, QStringLiteral("recoeds_internet"), QStringLiteral("Інтернет-гра (один гравець)"));
    add_item(records, QStringLiteral("records_vembo"), QStringLiteral("vembo-гра! (один гравець)"));
    add_item(game, QStringLiteral("game_pause"), QStringLiteral("Пауза"));
    add_item(game, QStringLiteral("change_user"), QStringLiteral("Змінити користувача"));
    add_item(game, QStringLiteral("account"), QStringLiteral("Дані акаунту з ") + SiteHost);
    QAction* quit = add_item(game, QStringLiteral("end_game"), QStringLiteral("Вийти"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    add_item(nullptr, QStringLiteral("options_game"), QStringLiteral("Опції"));
    QMenu* help = add_menu(nullptr, QStringLiteral("dovidka_game"), QStringLiteral("Довідка"));
    add_item(help, QStringLiteral("rules_game"), QStringLiteral("Правила гри"));
    add_item(help, QStringLiteral("autors_game"), QStringLiteral("Розробники"));

    // Items whose windows come with later work stay visible but disabled.
    for (const char* name : {"records_normal", "recoeds_internet", "records_vembo", "game_pause",
                             "change_user", "account", "options_game", "rules_game", "autors_game"})
        items_.value(QString::fromLatin1(name))->setEnabled(false);
    for (const char* kind : {"normal", "internet", "vembo"})
        items_.value(QStringLiteral("new_game_%1").arg(kind))
            ->setEnabled(QLatin1String(kind) == QLatin1String("normal"));
    for (int n = 1; n <= 3; ++n)
        items_.value(QStringLiteral("new_game_normal_") + counts[n - 1])->setEnabled(false);
}

void Form2::update_continue_items(const Game& g)
{
    const auto can = continuable_types(g);
    const char* const kinds[] = {"normal", "internet", "vembo"};
    const char* const counts[] = {"one", "two", "three"};
    bool any = false;
    for (int kind = 0; kind < 3; ++kind) {
        bool group = false;
        for (int n = 0; n < 3; ++n) {
            const int type = kind * 3 + n + 1;
            // Network games can be continued once the network layer is there.
            const bool on = can[type] && !game_type(type).network;
            items_.value(QStringLiteral("continue_game_%1_%2").arg(kinds[kind], counts[n]))->setEnabled(on);
            group = group || on;
        }
        items_.value(QStringLiteral("continue_game_%1").arg(kinds[kind]))->setEnabled(group);
        any = any || group;
    }
    items_.value(QStringLiteral("continue_game"))->setEnabled(any);
}

// ---- BoardView ----------------------------------------------------------------------------------

void Form2::layout_pass()
{
    // A burst given up leaves no flash behind; a finished one has shown its flash by now.
    bursting_.fill(QString());
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y)
            Image1[cell_index(x, y)]->setTwips(cell_home_left(x), cell_home_top(y), CellSize, CellSize);
}

void Form2::redraw()
{
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            if (const char* name = picture_of(g_.Board(x, y)))
                Image1[cell_index(x, y)]->setPicture(QString::fromLatin1(name));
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
    if (is_game_type(g_.GameType))
        setWindowTitle(QStringLiteral("Тревонія: ") + g_.PlayerName + game_type(g_.GameType).caption_text());
}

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
        Label3[k + 2]->setPlated(text, back, rim);
    }
}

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

void Form2::set_timer(GameTimer timer, bool on)
{
    QTimer* t = Timers[static_cast<int>(timer)];
    if (on && !t->isActive()) t->start();
    if (!on) t->stop();
    if (timer == GameTimer::Shake) place_glow();
}

bool Form2::timer_running(GameTimer timer) const
{
    return Timers[static_cast<int>(timer)]->isActive();
}

int Form2::cell_left(int index) const
{
    return Image1[index]->leftTwips();
}

void Form2::set_cell_left(int index, int left)
{
    PictureBox* p = Image1[index];
    p->setTwips(left, p->topTwips(), p->widthTwips(), p->heightTwips());
}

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
    const Row& row = rows[qBound(1, players, 3) - 1];
    for (int k = 0; k < 3; ++k) {
        for (Lettering* label : {Label3[k], Label3[k + 3]}) {
            QRect r = label->box();
            r.moveTop(twips(row.tops[k]));
            label->place(r);
            label->setVisible(row.shown[k]);
        }
        Image1[31 + k]->setTwips(row.previews[k], 540, 495, 495);
        Image1[31 + k]->setVisible(row.previewShown[k]);
    }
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

void Form2::play_sound(const QString& name)
{
    sounds_.Play_Sound(sound_file(flow_.store().program_folder(), name));
}

void Form2::Lost()
{
    if (lost_handler) lost_handler();
}

void Form2::warn(const QString& line1, const QString& line2)
{
    if (warn_handler) return warn_handler(line1, line2);
    QMessageBox::warning(this, QStringLiteral("Увага!"), line1 + '\n' + line2);
}

} // namespace trevonia
