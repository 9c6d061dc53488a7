// Who won, for every game type: the window, its rows in order, and the rated award.
#include "outcome/outcome.h"

#include <QTest>

using namespace trevonia;

// Registers ResultKind for use as a data column.
Q_DECLARE_METATYPE(ResultKind)

namespace {

// Template with zero scores and the names Ann, Bo and Cy for seats 1 to 3; scores() copies it and
// fills in the three scores.
const FinalScores names{0, 0, 0, QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy")};

FinalScores scores(int s1, int s2, int s3)
{
    FinalScores f = names;
    f.s1 = s1;
    f.s2 = s2;
    f.s3 = s3;
    return f;
}

// Flattens rows to "name=score" so that whole lists compare at once; in local games the expected
// strings show the place, such as "1. ", carried inside the name.
QStringList row_texts(const Outcome& o)
{
    QStringList out;
    for (const ResultRow& r : o.rows)
        out << QStringLiteral("%1=%2").arg(r.name).arg(r.score);
    return out;
}

} // namespace

class OutcomeTest : public QObject {
    Q_OBJECT

private slots:
    void local_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("s");
        QTest::addColumn<ResultKind>("window");
        QTest::addColumn<QStringList>("rows");
        // With two players the higher score comes first with places 1 and 2; equal scores give a
        // Draw whose rows carry no place numbers.
        QTest::newRow("2: first wins")
            << 2 << QList<int>{5, 3, 0} << ResultKind::Finished << QStringList{"1. Ann=5", "2. Bo=3"};
        QTest::newRow("2: second wins")
            << 2 << QList<int>{3, 5, 0} << ResultKind::Finished << QStringList{"1. Bo=5", "2. Ann=3"};
        QTest::newRow("2: draw, no numbers")
            << 2 << QList<int>{50, 50, 0} << ResultKind::Draw << QStringList{"Ann=50", "Bo=50"};
        // The six rows "row 1" to "row 6" cover the six finishing orders for three players with
        // one leader, each shown as Finished.
        QTest::newRow("3: row 1") << 3 << QList<int>{50, 20, 20} << ResultKind::Finished
                                  << QStringList{"1. Ann=50", "2. Bo=20", "3. Cy=20"};
        QTest::newRow("3: row 2") << 3 << QList<int>{50, 10, 20} << ResultKind::Finished
                                  << QStringList{"1. Ann=50", "2. Cy=20", "3. Bo=10"};
        // Ann and Cy tie at 20 below Bo; the order Bo, Cy, Ann is tried before Bo, Ann, Cy, so Cy
        // is listed ahead of Ann even though Ann sits earlier.
        QTest::newRow("3: row 3 before row 4") << 3 << QList<int>{20, 50, 20} << ResultKind::Finished
                                               << QStringList{"1. Bo=50", "2. Cy=20", "3. Ann=20"};
        QTest::newRow("3: row 4") << 3 << QList<int>{20, 50, 10} << ResultKind::Finished
                                  << QStringList{"1. Bo=50", "2. Ann=20", "3. Cy=10"};
        QTest::newRow("3: row 5") << 3 << QList<int>{20, 10, 50} << ResultKind::Finished
                                  << QStringList{"1. Cy=50", "2. Ann=20", "3. Bo=10"};
        QTest::newRow("3: row 6") << 3 << QList<int>{10, 20, 50} << ResultKind::Finished
                                  << QStringList{"1. Cy=50", "2. Bo=20", "3. Ann=10"};
        // When two or three players share the top score the window is Draw; each leader gets place
        // 1 and the one below gets place 2.
        QTest::newRow("3: two lead") << 3 << QList<int>{50, 50, 20} << ResultKind::Draw
                                     << QStringList{"1. Ann=50", "1. Bo=50", "2. Cy=20"};
        QTest::newRow("3: first and third lead") << 3 << QList<int>{50, 20, 50} << ResultKind::Draw
                                                 << QStringList{"1. Ann=50", "1. Cy=50", "2. Bo=20"};
        QTest::newRow("3: second and third lead") << 3 << QList<int>{20, 50, 50} << ResultKind::Draw
                                                  << QStringList{"1. Bo=50", "1. Cy=50", "2. Ann=20"};
        QTest::newRow("3: all equal") << 3 << QList<int>{40, 40, 40} << ResultKind::Draw
                                      << QStringList{"1. Ann=40", "1. Bo=40", "1. Cy=40"};
    }

    void local()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, s);
        QFETCH(ResultKind, window);
        QFETCH(QStringList, rows);
        const Outcome o = local_outcome(type, scores(s[0], s[1], s[2]));
        QCOMPARE(o.window, window);
        QCOMPARE(row_texts(o), rows);
        // Local games never carry an award.
        QVERIFY(o.award.isEmpty());
    }

    void network_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("seat");
        QTest::addColumn<QList<int>>("s");
        QTest::addColumn<ResultKind>("window");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("award");
        // Two-player network game (type 8): the winner sees Victory with "010" and the loser sees
        // Defeat with no award; both get empty rows, and shownScore is always the viewer's own
        // score.
        QTest::newRow("8: seat 1 wins")
            << 8 << 1 << QList<int>{9, 3, 0} << ResultKind::Victory << 9 << QStringList{} << "010";
        QTest::newRow("8: seat 2 wins")
            << 8 << 2 << QList<int>{3, 9, 0} << ResultKind::Victory << 9 << QStringList{} << "010";
        QTest::newRow("8: seat 2 loses")
            << 8 << 2 << QList<int>{9, 3, 0} << ResultKind::Defeat << 3 << QStringList{} << "";
        QTest::newRow("8: seat 1 loses")
            << 8 << 1 << QList<int>{3, 9, 0} << ResultKind::Defeat << 3 << QStringList{} << "";
        // A draw lists the viewer first, from either seat, and awards "005".
        QTest::newRow("8: draw seen from seat 1") << 8 << 1 << QList<int>{30, 30, 0} << ResultKind::Draw << 30
                                                  << QStringList{"Ann=30", "Bo=30"} << "005";
        QTest::newRow("8: draw seen from seat 2") << 8 << 2 << QList<int>{30, 30, 0} << ResultKind::Draw << 30
                                                  << QStringList{"Bo=30", "Ann=30"} << "005";
        // Type 5 plays out like type 8 but never awards.
        QTest::newRow("5: no award") << 5 << 1 << QList<int>{9, 3, 0} << ResultKind::Victory << 9
                                     << QStringList{} << "";
        // With three players a sole leader gets Victory, with "015" for type 9 and nothing for
        // type 6.
        QTest::newRow("9: victory") << 9 << 3 << QList<int>{10, 20, 30} << ResultKind::Victory << 30
                                    << QStringList{} << "015";
        QTest::newRow("6: victory, no award")
            << 6 << 3 << QList<int>{10, 20, 30} << ResultKind::Victory << 30 << QStringList{} << "";
        // A shared lead that includes the viewer is a Draw with "005". The viewer comes first,
        // then the other leader, then the rest; when all three are equal the others follow in seat
        // order, so seat 3 gives Cy, Ann, Bo.
        QTest::newRow("9: seat 2 ties with 3") << 9 << 2 << QList<int>{30, 50, 50} << ResultKind::Draw << 50
                                               << QStringList{"Bo=50", "Cy=50", "Ann=30"} << "005";
        QTest::newRow("9: seat 3 ties with 2") << 9 << 3 << QList<int>{30, 50, 50} << ResultKind::Draw << 50
                                               << QStringList{"Cy=50", "Bo=50", "Ann=30"} << "005";
        QTest::newRow("9: seat 1 ties with 3") << 9 << 1 << QList<int>{50, 30, 50} << ResultKind::Draw << 50
                                               << QStringList{"Ann=50", "Cy=50", "Bo=30"} << "005";
        QTest::newRow("9: all equal, seat 2") << 9 << 2 << QList<int>{40, 40, 40} << ResultKind::Draw << 40
                                              << QStringList{"Bo=40", "Ann=40", "Cy=40"} << "005";
        QTest::newRow("9: all equal, seat 3") << 9 << 3 << QList<int>{40, 40, 40} << ResultKind::Draw << 40
                                              << QStringList{"Cy=40", "Ann=40", "Bo=40"} << "005";
        // A three-player viewer outside the lead sees Finished rather than Defeat, with their own
        // score and no award; rows run by score, and equal leaders keep seat order, such as Bo
        // before Cy.
        QTest::newRow("9: another seat alone leads")
            << 9 << 1 << QList<int>{30, 50, 40} << ResultKind::Finished << 30
            << QStringList{"Bo=50", "Cy=40", "Ann=30"} << "";
        QTest::newRow("9: below two equal leaders")
            << 9 << 1 << QList<int>{10, 50, 50} << ResultKind::Finished << 10
            << QStringList{"Bo=50", "Cy=50", "Ann=10"} << "";
        QTest::newRow("6: seat 2 below two leaders")
            << 6 << 2 << QList<int>{50, 10, 50} << ResultKind::Finished << 10
            << QStringList{"Ann=50", "Cy=50", "Bo=10"} << "";
    }

    void network()
    {
        QFETCH(int, type);
        QFETCH(int, seat);
        QFETCH(QList<int>, s);
        QFETCH(ResultKind, window);
        QFETCH(int, shown);
        QFETCH(QStringList, rows);
        QFETCH(QString, award);
        const Outcome o = network_outcome(type, seat, scores(s[0], s[1], s[2]));
        QCOMPARE(o.window, window);
        QCOMPARE(o.shownScore, shown);
        QCOMPARE(row_texts(o), rows);
        QCOMPARE(o.award, award);
    }

    void rated_one_player_award_by_place_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("award");
        // In a rated one-player game (type 7), place 1 awards "100" and each lower place 10 less,
        // down to "010" at place 10, always written as three digits.
        const char* awards[] = {"100", "090", "080", "070", "060", "050", "040", "030", "020", "010"};
        for (int p = 1; p <= 10; ++p)
            QTest::addRow("place %d", p) << p << QString::fromLatin1(awards[p - 1]);
        // Place 0 means the score made no place, and then no award is given.
        QTest::newRow("no place") << 0 << QString();
    }

    void rated_one_player_award_by_place()
    {
        QFETCH(int, place);
        QFETCH(QString, award);
        // The place decides between Victory with a banner and Defeat, shownScore is the score
        // passed in, and type 4 gives no award for any place.
        const Outcome o = one_player_outcome(7, 42, place);
        QCOMPARE(o.award, award);
        QCOMPARE(o.window, place > 0 ? ResultKind::Victory : ResultKind::Defeat);
        QCOMPARE(o.banner, place > 0);
        QCOMPARE(o.shownScore, 42);
        QVERIFY(one_player_outcome(4, 42, place).award.isEmpty());
    }
};

QTEST_GUILESS_MAIN(OutcomeTest)
#include "test_outcome.moc"
