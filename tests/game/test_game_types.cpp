// The table of per-type facts against the nine game types as the game knows them.
#include "game/game.h"
#include "game/game_types.h"

#include <QTest>

using namespace trevonia;

class GameTypesTest : public QObject {
    Q_OBJECT
private slots:
    // One row per game type, with every fact the table holds for it.
    void facts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("rated");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("fee");
        QTest::addColumn<int>("topAward");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu");
        // The local types have no server folder, no fee, no top award and no records path.
        QTest::newRow("1") << 1 << 1 << false << false << QString() << 0 << 0 << QString()
                           << QStringLiteral(" (нормальна гра, один гравець)")
                           << QStringLiteral("normal_one");
        QTest::newRow("2") << 2 << 2 << false << false << QString() << 0 << 0 << QString()
                           << QStringLiteral(" (нормальна гра, два гравці)") << QStringLiteral("normal_two");
        QTest::newRow("3") << 3 << 3 << false << false << QString() << 0 << 0 << QString()
                           << QStringLiteral(" (нормальна гра, три гравці)")
                           << QStringLiteral("normal_three");
        // Of the network types, only the one-player ones, 4 and 7, have a records path, inside
        // their server folder.
        QTest::newRow("4") << 4 << 1 << true << false << QStringLiteral("internet/one/") << 0 << 0
                           << QStringLiteral("internet/one/records.dat")
                           << QStringLiteral(" (Інтернет-гра, один гравець)")
                           << QStringLiteral("internet_one");
        QTest::newRow("5") << 5 << 2 << true << false << QStringLiteral("internet/two/") << 0 << 0
                           << QString() << QStringLiteral(" (Інтернет-гра, два гравці)")
                           << QStringLiteral("internet_two");
        QTest::newRow("6") << 6 << 3 << true << false << QStringLiteral("internet/three/") << 0 << 0
                           << QString() << QStringLiteral(" (Інтернет-гра, три гравці)")
                           << QStringLiteral("internet_three");
        // Only the vembo types charge a fee. Type 7 has a fee of 10 and a top award of 100; types
        // 8 and 9 share a fee of 5, with awards of 10 and 15.
        QTest::newRow("7") << 7 << 1 << true << true << QStringLiteral("vembo/one/") << 10 << 100
                           << QStringLiteral("vembo/one/records.dat")
                           << QStringLiteral(" (vembo-гра!, один гравець)") << QStringLiteral("vembo_one");
        QTest::newRow("8") << 8 << 2 << true << true << QStringLiteral("vembo/two/") << 5 << 10 << QString()
                           << QStringLiteral(" (vembo-гра!, два гравці)") << QStringLiteral("vembo_two");
        QTest::newRow("9") << 9 << 3 << true << true << QStringLiteral("vembo/three/") << 5 << 15 << QString()
                           << QStringLiteral(" (vembo-гра!, три гравці)") << QStringLiteral("vembo_three");
    }
    void facts()
    {
        QFETCH(int, type);
        QFETCH(int, players);
        QFETCH(bool, network);
        QFETCH(bool, rated);
        QFETCH(QString, folder);
        QFETCH(int, fee);
        QFETCH(int, topAward);
        QFETCH(QString, records);
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        const GameTypeFacts& t = game_type(type);
        QVERIFY(is_game_type(type));
        QCOMPARE(t.type, type);
        QCOMPARE(t.players, players);
        QCOMPARE(t.network, network);
        QCOMPARE(t.rated, rated);
        QCOMPARE(t.server_folder(), folder);
        QCOMPARE(t.fee, fee);
        QCOMPARE(t.topAward, topAward);
        QCOMPARE(t.records_path(), records);
        QCOMPARE(t.caption_text(), caption);
        // The words of the new-game question are the caption's, the normal game being "звичайна".
        QCOMPARE(QStringLiteral(" (") + t.words_text() + u')',
                 QString(caption).replace(QStringLiteral("нормальна гра"), QStringLiteral("звичайна")));
        QCOMPARE(t.menu_name(), menu);
    }

    void groups()
    {
        // The groups the rules speak of.
        QList<int> one, two, three, multi, networkMulti, local, network, rated;
        // Each group is built by asking every type in the range, so the lists also fix the order
        // the types come in.
        for (int type = FirstGameType; type <= LastGameType; ++type) {
            if (is_one_player(type)) one << type;
            if (players_of(type) == 2) two << type;
            if (players_of(type) == 3) three << type;
            if (is_multi_player(type)) multi << type;
            if (is_network_multi_player(type)) networkMulti << type;
            if (is_local(type)) local << type;
            if (game_type(type).network) network << type;
            if (is_rated(type)) rated << type;
        }
        QCOMPARE(one, (QList<int>{1, 4, 7}));
        QCOMPARE(two, (QList<int>{2, 5, 8}));
        QCOMPARE(three, (QList<int>{3, 6, 9}));
        QCOMPARE(multi, (QList<int>{2, 3, 5, 6, 8, 9}));
        QCOMPARE(networkMulti, (QList<int>{5, 6, 8, 9}));
        QCOMPARE(local, (QList<int>{1, 2, 3}));
        QCOMPARE(network, (QList<int>{4, 5, 6, 7, 8, 9}));
        QCOMPARE(rated, (QList<int>{7, 8, 9}));
        // Among the network types, only the one-player ones, 4 and 7, count as network one-player.
        for (int type = 1; type <= 9; ++type)
            QCOMPARE(is_network_one_player(type), type == 4 || type == 7);
    }

    void numbers_outside_the_table()
    {
        // For numbers outside the table, game_type still returns facts: no network and an empty
        // folder, with no players and not local.
        for (int type : {-1, 0, 10, 99}) {
            QVERIFY(!is_game_type(type));
            QCOMPARE(players_of(type), 0);
            QVERIFY(!is_local(type));
            QVERIFY(!game_type(type).network);
            QCOMPARE(game_type(type).server_folder(), QString());
        }
    }

    void records_awards()
    {
        // Place 1 earns the top award of type 7. Place 3 gives 80 and place 10 gives 10.
        QCOMPARE(record_award(1), game_type(7).topAward);
        QCOMPARE(record_award(3), 80);
        QCOMPARE(record_award(10), 10);
    }
};

QTEST_GUILESS_MAIN(GameTypesTest)
#include "test_game_types.moc"
