// The game window, offscreen: its menu, a seeded one-player game played by clicking cells, and what
// network play asks of it.
#include "../support/fake_dialogs.h"
#include "../support/game_window_fixture.h"
#include "game/board.h"
#include "game/form2.h"
#include "game/settings.h"
#include "players/saved_games.h"
#include "ui/picture_box.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

using namespace trevonia;

namespace {

// Stands in for the desktop's browser and whatever else would open a link.
class Desktop : public QObject {
    Q_OBJECT
public:
    // The links handed to the desktop, in the order they arrived.
    QList<QUrl> opened;
public slots:
    // The slot is found by its name, "open", given to setUrlHandler, so renaming it stops links
    // reaching this object.
    void open(const QUrl& url) { opened << url; }
};

// The caption as documented: the accelerator mark only underlines a letter.
QString shown(const QString& caption)
{
    // Works on a copy and removes every '&', so a caption with a doubled '&' would lose both
    // marks.
    return QString(caption).remove('&');
}

// Every menu under `menu`, itself included.
void collect_menus(QMenu* menu, QList<QMenu*>& menus)
{
    // Depth first, each menu before the menus under it.
    menus << menu;
    for (QAction* a : menu->actions())
        if (a->menu()) collect_menus(a->menu(), menus);
}

// Despite the helper's name, it returns the actions' object names rather than their texts, with
// separators left out.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* a : actions)
        if (!a->isSeparator()) texts << a->objectName();
    return texts;
}

} // namespace

class Form2Test : public QObject {
    Q_OBJECT

    struct Fixture : GameWindowFixture {
        // start(1) begins game type 1, the one-player normal game whose title window_layout
        // checks.
        Fixture() : GameWindowFixture(2026) { start(1); }

        // A balloon with an empty orthogonal neighbour: a move that is always accepted.
        bool find_move(int& from, int& to)
        {
            // The directions are tried in the order right, left, up, down, over a row-major scan.
            // The same board therefore always yields the same move.
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, -1, 1};
            for (int y = 1; y <= 5; ++y)
                for (int x = 1; x <= 6; ++x) {
                    // Skips empty cells (0) and any non-positive value.
                    if (g.Board(x, y) <= 0) continue;
                    for (int d = 0; d < 4; ++d) {
                        const int nx = x + dx[d], ny = y + dy[d];
                        // The board is 6 columns by 5 rows, with coordinates starting at 1.
                        if (nx >= 1 && nx <= 6 && ny >= 1 && ny <= 5 && g.Board(nx, ny) == 0) {
                            // An index counts row by row from 0. Other tests turn it back with x =
                            // index % 6 + 1 and y = index / 6 + 1, so cell (2, 1) is index 1 and
                            // (6, 5) is index 29.
                            from = cell_index(x, y);
                            to = cell_index(nx, ny);
                            return true;
                        }
                    }
                }
            // False only when no balloon has an empty cell beside it.
            return false;
        }

        // A real mouse click on the cell's widget, so the click travels the same route as a
        // user's.
        void click(int index) { QTest::mouseClick(cell(index), Qt::LeftButton); }
    };

private slots:
    void window_layout()
    {
        Fixture f;
        Form2& window = f.window;
        QCOMPARE(window.centralWidget()->size(), QSize(799, 598));
        // Cell 29, the last board cell, is (6, 5). Cell 30 also exists but sits at a left of 0.
        QCOMPARE(f.cell(29)->leftTwips(), 8140);
        QCOMPARE(f.cell(29)->topTwips(), 5875);
        QCOMPARE(f.cell(30)->leftTwips(), 0);
        // Entry 0 is only filler, so that `intervals[n]` matches timer n.
        const int intervals[] = {0, 100, 200, 100, 10000, 100, 5000, 6000};
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(f.timer(n)->interval(), intervals[n]);
        QCOMPARE(window.windowTitle(), QStringLiteral("Тревонія: Оля (нормальна гра, один гравець)"));
        QCOMPARE(parts::Label1(window, 0)->text(), QStringLiteral("Грає:"));
        QVERIFY(parts::Label3(window, 0)->isVisible() && !parts::Label3(window, 1)->isVisible());
        QVERIFY(!parts::Command1(window)->isVisible());
        QCOMPARE(parts::Command2(window)->text(), QStringLiteral("Відіслати"));
        QCOMPARE(parts::Label6(window)->text(), QStringLiteral("Обмін даними з ігровим сервером..."));
    }

    // Makes 18 rows: new or continue, times three kinds, times three player counts. The type is
    // kind * 3 + n + 1, so the internet game for two is 1 * 3 + 1 + 1 = 5, matching the numbering
    // in the game types test.
    void new_and_continue_items_by_game_type_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("groupCaption");
        QTest::addColumn<QString>("menu");
        const char* const kinds[] = {"normal", "internet", "vembo"};
        const char* const counts[] = {"one", "two", "three"};
        const char* const leaves[] = {"Один гравець", "Два гравці", "Три гравці"};
        const char* const newGroups[] = {"Звичайна", "Інтернет-гра", "vembo-гра!"};
        // Under "continue", the normal and vembo group captions take different endings from those
        // under "new". The internet one is the same under both.
        const char* const continueGroups[] = {"Звичайну", "Інтернет-гра", "vembo-гру!"};
        for (const bool isNew : {true, false})
            for (int kind = 0; kind < 3; ++kind)
                for (int n = 0; n < 3; ++n) {
                    const QString top = isNew ? "new_game" : "continue_game";
                    const QString name = top + '_' + kinds[kind] + '_' + counts[n];
                    QTest::newRow(qPrintable(name))
                        << isNew << kind * 3 + n + 1 << name << QString::fromUtf8(leaves[n])
                        << top + '_' + kinds[kind]
                        << QString::fromUtf8(isNew ? newGroups[kind] : continueGroups[kind])
                        << (isNew ? "new_game1" : "continue_game");
                }
    }

    void new_and_continue_items_by_game_type()
    {
        QFETCH(bool, isNew);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, group);
        QFETCH(QString, groupCaption);
        QFETCH(QString, menu);
        Fixture f;
        const GameMenuItems& items = f.window.menu_items();
        // The item arrays are indexed directly by game type.
        QAction* item = (isNew ? items.new_game : items.continue_game)[type];
        QVERIFY(item);
        QCOMPARE(item->objectName(), name);
        QCOMPARE(shown(item->text()), caption);
        // The menu tree is checked through QObject parents: item, then group menu, then top menu.
        auto* groupMenu = qobject_cast<QMenu*>(item->parent());
        QVERIFY(groupMenu);
        QCOMPARE(groupMenu->objectName(), group);
        QCOMPARE(shown(groupMenu->title()), groupCaption);
        // Each group covers three consecutive types, so (type - 1) / 3 picks the group. Type 5
        // gives 4 / 3 = 1, the internet group.
        QCOMPARE((isNew ? items.new_game_group : items.continue_game_group)[(type - 1) / 3],
                 groupMenu->menuAction());
        auto* topMenu = qobject_cast<QMenu*>(groupMenu->parent());
        QVERIFY(topMenu);
        QCOMPARE(topMenu->objectName(), menu);
        QCOMPARE(isNew ? items.new_game1 : items.continue_menu, topMenu->menuAction());
        QCOMPARE(shown(topMenu->title()),
                 isNew ? QStringLiteral("Нова гра") : QStringLiteral("Продовжити гру"));
        // No other item answers to the same name.
        QCOMPARE(f.window.findChildren<QAction*>(name).size(), 1);
    }

    void the_other_menu_items()
    {
        Fixture f;
        const GameMenuItems& items = f.window.menu_items();
        // Each row checks three things: the pointer handed out, its object name, and its caption
        // with the marks removed.
        const struct {
            QAction* item;
            const char* name;
            QString caption;
        } table[] = {
            {items.records_normal, "records_normal", "Звичайна (один гравець)"},
            {items.recoeds_internet, "recoeds_internet", "Інтернет-гра (один гравець)"},
            {items.records_vembo, "records_vembo", "vembo-гра! (один гравець)"},
            {items.game_pause, "game_pause", "Пауза"},
            {items.change_user, "change_user", "Змінити користувача"},
            {items.account, "account", QStringLiteral("Дані акаунту з ") + SiteHost()},
            {items.end_game, "end_game", "Вийти"},
            {items.options_game, "options_game", "Опції"},
            {items.rules_game, "rules_game", "Правила гри"},
            {items.autors_game, "autors_game", "Розробники"},
        };
        for (const auto& row : table) {
            QVERIFY2(row.item, row.name);
            QCOMPARE(row.item->objectName(), QString::fromLatin1(row.name));
            QCOMPARE(shown(row.item->text()), row.caption);
        }
        // The menu bar and the menu "Гра" in their order.
        QCOMPARE(captions(f.window.menuBar()->actions()),
                 (QStringList{"game_game", "options_game", "dovidka_game"}));
        auto* game = f.window.menuBar()->findChild<QMenu*>(QStringLiteral("game_game"));
        QVERIFY(game);
        QCOMPARE(shown(game->title()), QStringLiteral("Гра"));
        QCOMPARE(captions(game->actions()),
                 (QStringList{"new_game1", "continue_game", "records", "game_pause", "change_user", "account",
                              "end_game"}));
        // Without the menus and the shell behind them, the commands stay off; only "Вийти" closes the
        // window.
        for (QAction* off : {items.game_pause, items.change_user, items.account, items.options_game,
                             items.new_game[1], items.new_game[4]})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        // Triggering "Вийти" must hide the window even while the other commands are off.
        items.end_game->trigger();
        QVERIFY(!f.window.isVisible());
    }

    void every_menu_has_its_own_accelerator_letters()
    {
        Fixture f;
        QList<QAction*> bar = f.window.menuBar()->actions();
        // The bar's own actions form the first list, so the menu titles on the bar are checked
        // against each other too.
        QList<QList<QAction*>> lists{bar};
        for (QAction* top : bar) {
            if (!top->menu()) continue;
            QList<QMenu*> menus;
            collect_menus(top->menu(), menus);
            for (QMenu* menu : menus)
                lists << menu->actions();
        }
        // The bar, Гра, Нова гра and Продовжити гру with their three groups each, Рекорди, Довідка.
        QCOMPARE(lists.size(), 12);
        for (const QList<QAction*>& actions : lists) {
            QSet<QChar> letters;
            for (const QAction* a : actions) {
                if (a->isSeparator()) continue;
                const QString text = a->text();
                // Every caption needs exactly one '&' with a letter after it. A doubled '&' fails
                // the second search.
                const qsizetype mark = text.indexOf('&');
                QVERIFY2(mark >= 0 && mark + 1 < text.size(), qPrintable(a->objectName()));
                QVERIFY2(text.indexOf('&', mark + 1) < 0, qPrintable(a->objectName()));
                const QChar letter = text[mark + 1].toLower();
                QVERIFY2(letter.isLetter(), qPrintable(a->objectName()));
                // Letters are compared in lower case, so 'Г' and 'г' in one list clash.
                QVERIFY2(!letters.contains(letter), qPrintable(a->objectName()));
                letters << letter;
            }
        }
    }

    void the_network_timers_tick_as_signals()
    {
        Fixture f;
        QSignalSpy comment(&f.window, &Form2::commentTick), busy(&f.window, &Form2::busyTick),
            poll(&f.window, &Form2::pollTick), chat(&f.window, &Form2::chatTick);
        // QTimer::timeout is invoked by name, so no real waiting is needed. Timers 4 to 7 map to
        // comment, busy, poll and chat, which gives the counts 1, 2, 1 and 3.
        for (int n : {4, 5, 5, 6, 7, 7, 7})
            QVERIFY(QMetaObject::invokeMethod(f.timer(n), "timeout"));
        QCOMPARE(comment.size(), 1);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(poll.size(), 1);
        QCOMPARE(chat.size(), 3);
    }

    void the_turn_coming_back_is_heard()
    {
        Fixture f;
        // Clears the sounds the fixture has already played, so the list holds only what turn_came
        // adds.
        f.sounds.played.clear();
        f.window.turn_came();
        QCOMPARE(f.sounds.played, QStringList{QStringLiteral("turn.wav")});
        // With game sounds off, the taskbar alone tells.
        f.sounds.setEnabled(false);
        f.window.turn_came();
        // The count stays at one: with sounds off, turn_came plays nothing more.
        QCOMPARE(f.sounds.played.size(), 1);
    }

    void the_busy_label_and_the_chat()
    {
        Fixture f;
        Form2& window = f.window;
        QVERIFY(!window.busy_label_visible());
        window.set_busy_label_visible(true);
        QVERIFY(window.busy_label_visible() && parts::Label6(window)->isVisible());
        // The label's own state counts, also while the window is hidden.
        window.hide();
        QVERIFY(window.busy_label_visible());
        window.set_busy_label_visible(false);
        QVERIFY(!window.busy_label_visible());
        window.show();

        window.set_chat_controls_visible(true);
        window.show_chat_page(QStringLiteral("<p>Оля: <b>Привіт!</b></p>"));
        // The HTML is rendered, so the plain text has the tags removed.
        QCOMPARE(parts::WebBrowser1(window)->toPlainText(), QStringLiteral("Оля: Привіт!"));

        // "Відіслати" hands the text over; the box is emptied only when the caller says so.
        QSignalSpy sent(&window, &Form2::sendClicked);
        window.set_send_enabled(true);
        parts::Text1(window)->setText(QStringLiteral("Добрий хід"));
        QTest::mouseClick(parts::Command2(window), Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0][0].toString(), QStringLiteral("Добрий хід"));
        // The click only emits sendClicked with the text. The box keeps it until clear_chat_text
        // is called.
        QCOMPARE(parts::Text1(window)->text(), QStringLiteral("Добрий хід"));
        window.clear_chat_text();
        QVERIFY(parts::Text1(window)->text().isEmpty());
    }

    void links_on_the_chat_page_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        // Only the http and https rows expect the link to reach the desktop.
        QTest::newRow("web page") << "http://example.org/page" << true;
        QTest::newRow("secure web page") << "https://example.org/page" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "other.html" << false;
    }

    void links_on_the_chat_page()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        Fixture f;
        Desktop desktop;
        // Handlers are set for every scheme in the rows, so any link the window opens is caught,
        // not only web links.
        const QStringList schemes{"http", "https", "file", "mailto", "javascript"};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &desktop, "open");
        QTextBrowser* view = parts::WebBrowser1(f.window);
        f.window.set_chat_controls_visible(true);
        f.window.show_chat_page(QStringLiteral("<a href=\"%1\">here</a>").arg(link));
        // The signal is emitted by hand, just as a click on the anchor would emit it.
        emit view->anchorClicked(QUrl(link));
        // The handlers are removed before the checks, so a failing check cannot leave them
        // pointing at the local Desktop after it is gone.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(desktop.opened, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        // The page stays where it is.
        QCOMPARE(view->toPlainText(), QStringLiteral("here"));
        // An empty source shows the browser never navigated to the link.
        QVERIFY(view->source().isEmpty());
    }

    void the_chat_page_reads_nothing_from_this_computer()
    {
        Fixture f;
        // The file is made inside the fixture's own directory.
        const QString picture = f.dir.filePath(QStringLiteral("secret.txt"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret");
        file.close();
        QTextBrowser* view = parts::WebBrowser1(f.window);
        // An invalid QVariant means nothing was loaded, whether the browser asks for an image or
        // for HTML.
        QVERIFY(!view->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isValid());
        QVERIFY(!view->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(picture)).isValid());
    }

    void warnings_go_to_the_dialogs_given()
    {
        Fixture f;
        FakeDialogs dialogs;
        f.window.set_dialogs(dialogs);
        f.window.warn(QStringLiteral("Одне"), QStringLiteral("Друге"));
        // The two strings arrive as one warning, joined by a newline.
        QCOMPARE(dialogs.warnings, QStringList{QStringLiteral("Одне\nДруге")});
    }

    void selecting_shakes_and_deselecting_stops()
    {
        Fixture f;
        int from = 0, to = 0;
        QVERIFY(f.find_move(from, to));
        f.click(from);
        QVERIFY(f.g.Selected);
        QVERIFY(f.timer(1)->isActive());
        QCOMPARE(f.sounds.played.last(), QStringLiteral("choice.wav"));
        // Waits until the selected cell has moved from its resting left, (from % 6 + 1) * 990 +
        // 2200 twips. Cell 29 gives 6 * 990 + 2200 = 8140, the value window_layout checks.
        QTRY_VERIFY(f.cell(from)->leftTwips() != (from % 6 + 1) * 990 + 2200);
        f.click(from);
        QVERIFY(!f.g.Selected);
        QVERIFY(!f.timer(1)->isActive());
    }

    void clicked_moves_play_and_save()
    {
        Fixture f;
        Game& g = f.g;
        for (int move = 0; move < 4; ++move) {
            int from = 0, to = 0;
            QVERIFY(f.find_move(from, to));
            // The number of balloons is the board's cell count minus its empty cells.
            const int balloons = CellCount - count_cells(g.Board, Empty);
            // The index is turned back into coordinates, the inverse of cell_index.
            const int colour = g.Board((from % 6) + 1, from / 6 + 1);
            const int score = g.Score1;
            f.click(from);
            f.click(to);
            QVERIFY(f.timer(2)->isActive());
            // Cell 0 is disabled while the balloon walks, showing that the board takes no clicks
            // during a move.
            QVERIFY(!f.cell(0)->isEnabled());
            // The timers run for real here, so the wait allows up to 20000 ms.
            QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);
            int tx = 0, ty = 0;
            cell_of_index(to, tx, ty);
            // An unchanged score means the move made no line.
            if (g.Score1 == score) {
                // No line: the balloon stands on its target and the three previews arrived.
                QCOMPARE(g.Board(tx, ty), colour);
                QCOMPARE(CellCount - count_cells(g.Board, Empty), balloons + 3);
            } else {
                // A line took the balloon with it, and nothing arrived.
                QCOMPARE(g.Board(tx, ty), Empty);
                // After a line, the board holds at least four balloons fewer than before the move.
                QVERIFY(CellCount - count_cells(g.Board, Empty) <= balloons - 4);
            }
            QCOMPARE(parts::Label3(f.window, 3)->text(), QString::number(g.Score1));
            for (int i = 0; i < 30; ++i) {
                // All 30 cells keep a width of 740 twips.
                QCOMPARE(f.cell(i)->widthTwips(), 740);
                int x = 0, y = 0;
                cell_of_index(i, x, y);
                // The colour value indexes the picture names; 0 means no picture.
                const QString expected = g.Board(x, y) == 0 ? QString()
                                                            : QStringList{"", "balloon_red", "balloon_blue",
                                                                          "balloon_green"}[g.Board(x, y)];
                QCOMPARE(f.cell(i)->pictureName(), expected);
            }
        }
        // The file holds the game as it stands, and the menu offers to continue it.
        Game back;
        // Read_Game is given only the player code and the type, which is what it looks the save up
        // by.
        back.PlayerCode = g.PlayerCode;
        back.GameType = 1;
        f.store.Read_Game(back);
        QCOMPARE(back.GameState, 1);
        // The board saved for the start of the next turn must match the board now on screen.
        QCOMPARE(board_text(back.TurnBoard), board_text(g.Board));
        QCOMPARE(back.Score1, g.Score1);
        QCOMPARE(back.NextBalloons, g.NextBalloons);
        // Only the type just played, 1, may be continued; type 2 stays off.
        QVERIFY(f.window.menu_items().continue_game[1]->isEnabled());
        QVERIFY(!f.window.menu_items().continue_game[2]->isEnabled());
    }

    void unreachable_target_is_refused()
    {
        Fixture f;
        // Wall a balloon in, then ask it to leave.
        f.put_board({"RB....", "G.....", "......", "......", "......"});
        f.click(cell_index(1, 1));
        f.click(cell_index(4, 4));
        // A refused target starts no Walk timer, drops the selection and leaves both cells as they
        // were.
        QVERIFY(!f.timer(2)->isActive());
        QVERIFY(!f.g.Selected);
        QCOMPARE(f.g.Board(1, 1), Red);
        QCOMPARE(f.g.Board(4, 4), Empty);
    }
};

QTEST_MAIN(Form2Test)
#include "test_form2.moc"
