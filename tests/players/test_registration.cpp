// Registering, listing and deleting players on the players file, and picking the game to sign in on.
#include "../support/fake_view.h"
#include "game/clock.h"
#include "game/code_char.h"
#include "game/data_paths.h"
#include "game/state_text.h"
#include "players/registration.h"
#include "players/saved_games.h"
#include "players/sign_in.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

// The single moment every registration in these tests stamps; the registration test expects
// exactly "13.12.2026" and "10:20:30" from it.
const QDateTime Now(QDate(2026, 12, 13), QTime(10, 20, 30));

QString name_of(int n)
{
    // The number is the last space-separated word, so the deletion test can take it back with
    // section(' ', -1) and match each name to its code.
    return QStringLiteral("Гравець %1").arg(n);
}
QString code_of(int n)
{
    // For n from 1 to 9 this gives eight characters of capitals and digits, the same form the
    // registration test asks of a drawn code.
    return QStringLiteral("CODE000%1").arg(n);
}

// A players file of `count` players, newest first, each with a saved-games file.
class Players {
public:
    // The store is built from dir and clock in its initializer. This only works because members
    // are initialized in declaration order and dir and clock are declared before store, so
    // reordering the fields would hand the store an unbuilt folder and clock.
    explicit Players(int count) : store(dir.path(), clock)
    {
        Roster r;
        for (int n = 1; n <= count; ++n) {
            r.RosterNames[n] = name_of(n);
            r.RosterCodes[n] = code_of(n);
            // Dates fall as n rises: n = 1 gives "19.11.2026" and n = 5 gives "15.11.2026". Record
            // 1 is therefore the newest and record 5 the oldest, which the drop question later
            // shows.
            r.RosterDates[n] = QStringLiteral("%1.11.2026").arg(20 - n, 2, 10, QChar('0'));
            r.RosterTimes[n] = QStringLiteral("09:00:00");
            // Each listed player gets a saved-games file, so tests can check which files a drop or
            // a deletion removes.
            store.write_default_slots(code_of(n), name_of(n));
        }
        write_roster(dir.path(), r);
    }
    bool has_file(const QString& code) const { return QFile::exists(saved_games_file(dir.path(), code)); }
    QByteArray bytes() const
    {
        QFile f(players_file(dir.path()));
        // An unreadable players file reads as empty bytes, so the size and content checks fail
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FixedClock clock{Now};
    SavedGames store;
};

// Names are read in record order from 1 up to used_count(), so a test can compare the whole list
// and its order in one step.
QStringList listed_names(const Roster& r)
{
    QStringList list;
    for (int n = 1; n <= r.used_count(); ++n)
        list << r.RosterNames[n];
    return list;
}

} // namespace

class RegistrationTest : public QObject {
    Q_OBJECT

private slots:
    void registration_data()
    {
        // The number of players listed before the newcomer registers; 5 means the list is already
        // full.
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("first player") << 0 << "Оксана"
                                      << "Оксана";
        QTest::newRow("third player") << 2 << "Оксана"
                                      << "Оксана";
        QTest::newRow("fifth fills the list") << 4 << "Оксана"
                                              << "Оксана";
        QTest::newRow("sixth drops the oldest") << 5 << "Оксана"
                                                << "Оксана";
        // 40 typed characters keep their first 30, the length a stored name is cut to.
        QTest::newRow("40 characters keep 30") << 1 << QString(40, QChar(u'Ж')) << QString(30, QChar(u'Ж'));
        // A name already on the list is still accepted, so the expected list shows it twice.
        QTest::newRow("the same name twice") << 1 << name_of(1) << name_of(1);
    }

    void registration()
    {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Players p(before);
        ScriptedRandom random(7);
        // A full list drops its oldest player only when the player agreed to it.
        const Registration reg =
            register_player(p.store, p.clock, random, typed, before == 5 ? code_of(5) : QString());
        // Done is expected on every row: when the list is full, the code of the oldest player,
        // record 5, is passed in as the agreed drop.
        QCOMPARE(int(reg.step), int(RegisterStep::Done));
        const PlayerEntry& player = reg.player;

        QCOMPARE(player.Name, kept);
        // The drawn code must be exactly eight capital Latin letters or digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-Z]{8}$")).match(player.Code).hasMatch());
        QCOMPARE(player.Date, QStringLiteral("13.12.2026"));
        QCOMPARE(player.Time, QStringLiteral("10:20:30"));

        const Roster r = read_roster(p.dir.path());
        QStringList expected{kept};
        // The newcomer goes first and the earlier players follow in their old order. At most four
        // of them stay, so with before = 5 the list becomes the newcomer plus players 1 to 4, and
        // player 5 falls off.
        for (int n = 1; n <= qMin(before, 4); ++n)
            expected << name_of(n);
        QCOMPARE(listed_names(r), expected);
        QCOMPARE(r.RosterCodes[1], player.Code);
        // The date and the time are separate fields, both taken from the clock at registration.
        QCOMPARE(r.RosterDates[1] + ' ' + r.RosterTimes[1], QStringLiteral("13.12.2026 10:20:30"));
        // The players file stays 280 bytes whatever the number of players, because free records
        // are written as blanks.
        QCOMPARE(p.bytes().size(), 280);

        // Only the dropped player, number 5, loses the saved-games file; every other listed player
        // keeps theirs.
        for (int n = 1; n <= before; ++n)
            QCOMPARE(p.has_file(code_of(n)), n < 5);

        // The newcomer starts with nine slots and nothing to continue.
        Game g;
        g.PlayerCode = player.Code;
        p.store.Load_Session_Info(g);
        // Each of the nine slots is padded to SlotLength and starts as the default slot for its
        // type and the kept name.
        for (int k = 1; k <= 9; ++k) {
            QCOMPARE(g.SaveSlots[k].size(), SlotLength);
            QCOMPARE(g.SaveSlots[k], default_slot(k, kept).leftJustified(SlotLength));
        }
    }

    void full_list_asks_before_dropping_anyone_data()
    {
        QTest::addColumn<QString>("agreed");
        QTest::newRow("nobody agreed to") << QString();
        // Agreeing to drop player 4 does not count, because only the oldest record, 5, may be
        // dropped.
        QTest::newRow("agreed to drop a player who is not the oldest") << code_of(4);
    }

    void full_list_asks_before_dropping_anyone()
    {
        QFETCH(QString, agreed);
        Players p(5);
        // A snapshot of the file taken before the attempt, so the test can prove the refused
        // registration wrote nothing.
        const QByteArray before = p.bytes();
        ScriptedRandom random(7);
        const Registration reg = register_player(p.store, p.clock, random, QStringLiteral("Оксана"), agreed);
        QCOMPARE(int(reg.step), int(RegisterStep::AskFirst));
        // The oldest is the last record, 5, because its date is the earliest.
        QCOMPARE(reg.oldest.Name, name_of(5));
        QCOMPARE(reg.oldest.Code, code_of(5));
        // The question shows the name with its date and the time to the minute, in the same form
        // as a list entry.
        QVERIFY(drop_question(reg.oldest).contains(name_of(5) + " (15.11.2026,09:00)"));
        QCOMPARE(p.bytes(), before);
        for (int n = 1; n <= 5; ++n)
            QVERIFY(p.has_file(code_of(n)));
        // No character of a code is drawn before the question is asked, so a refused registration
        // uses no random values.
        QCOMPARE(random.drawn, 0);
    }

    void deletion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("left");
        // Deleting the first or a middle record makes the records after it close up and keep their
        // order.
        QTest::newRow("first of five")
            << 5 << 1 << QStringList{name_of(2), name_of(3), name_of(4), name_of(5)};
        QTest::newRow("last of five")
            << 5 << 5 << QStringList{name_of(1), name_of(2), name_of(3), name_of(4)};
        QTest::newRow("middle of three") << 3 << 2 << QStringList{name_of(1), name_of(3)};
        QTest::newRow("the only one") << 1 << 1 << QStringList{};
    }

    void deletion()
    {
        QFETCH(int, count);
        QFETCH(int, entry);
        QFETCH(QStringList, left);
        Players p(count);
        // The player is found by code, not by position in the list.
        QCOMPARE(int(delete_player(p.dir.path(), code_of(entry))), int(Deletion::Done));

        const Roster back = read_roster(p.dir.path());
        QCOMPARE(listed_names(back), left);
        for (int n = 1; n <= count; ++n)
            QCOMPARE(p.has_file(code_of(n)), n != entry);
        // The records that stay keep their codes with their names.
        for (int n = 1; n <= back.used_count(); ++n)
            QCOMPARE(back.RosterCodes[n], code_of(back.RosterNames[n].section(' ', -1).toInt()));
        const QByteArray bytes = p.bytes();
        QCOMPARE(bytes.size(), 280);
        // After closing up, the fifth 56-byte record is all blanks: the free space always sits at
        // the end of the file.
        QCOMPARE(bytes.mid(4 * 56), QByteArray(56, ' '));
        QCOMPARE(roster_entries(back).size(), count - 1);

        // Deleting the same player again finds nobody, and changes nothing.
        QCOMPARE(int(delete_player(p.dir.path(), code_of(entry))), int(Deletion::Gone));
        // A second deletion of the same code returns Gone and leaves the file byte for byte as it
        // was.
        QCOMPARE(p.bytes(), bytes);
    }

    void most_recent_type_data()
    {
        QTest::addColumn<QStringList>("saves"); // "type dd.mm.yyyy hh:mm:ss"
        QTest::addColumn<int>("type");
        // With no saves at all, type 1 is picked.
        QTest::newRow("nothing saved") << QStringList{} << 1;
        QTest::newRow("later time wins")
            << QStringList{"2 10.12.2010 18:00:00", "5 10.12.2010 19:00:00"} << 5;
        // The stamps are compared as moments in time, not as "dd.mm.yyyy" text: compared as text,
        // day 31 would win over day 01.
        QTest::newRow("later year beats larger day and month")
            << QStringList{"3 31.12.2010 23:59:59", "4 01.01.2011 00:00:00"} << 4;
        QTest::newRow("later month beats larger day")
            << QStringList{"6 30.11.2010 12:00:00", "2 01.12.2010 08:00:00"} << 2;
        QTest::newRow("seconds decide") << QStringList{"7 10.12.2010 19:06:45", "8 10.12.2010 19:06:44"} << 7;
        // Equal stamps go to the lower type number, whatever order the saves were listed in.
        QTest::newRow("tie keeps the lower type")
            << QStringList{"6 10.12.2010 19:06:44", "3 10.12.2010 19:06:44"} << 3;
        // A default slot counts as never saved, so any real stamp beats it, however old.
        QTest::newRow("an old save beats never saved") << QStringList{"9 01.01.2000 00:00:00"} << 9;
        // Type 1 wins only on a tie or when nothing is saved; an older type 1 loses by one second.
        QTest::newRow("type 1 older than another")
            << QStringList{"1 05.05.2020 10:00:00", "8 05.05.2020 10:00:01"} << 8;
    }

    void most_recent_type()
    {
        QFETCH(QStringList, saves);
        QFETCH(int, type);
        // Index 0 is unused; slots are indexed by game type from 1 to 9.
        std::array<QString, 10> saveSlots{};
        for (int k = 1; k <= 9; ++k)
            saveSlots[k] = default_slot(k, QStringLiteral("Оля"));
        for (const QString& save : saves) {
            Game g;
            g.GameType = save.section(' ', 0, 0).toInt();
            g.GameState = 1;
            // Everything after the first space is the date and time, parsed in the same day-first
            // form the slots use.
            const QDateTime at =
                QDateTime::fromString(save.section(' ', 1), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            // This guards the test data itself, so a mistyped row cannot hand build_slot an
            // invalid time.
            QVERIFY(at.isValid());
            saveSlots[g.GameType] = build_slot(g, at);
        }
        QCOMPARE(most_recent_game_type(saveSlots), type);
    }

    void sign_in_reads_the_players_own_file()
    {
        Players p(2);
        Game g;
        g.PlayerCode = code_of(2);
        g.GameType = 6;
        // The clock is moved only for this save, so player 2's type 6 slot carries its own stamp.
        p.clock.set(QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
        QVERIFY(p.store.Save_Game(g));

        // Whatever the previous player left in the state, player 2 signs in on their own type 6.
        g.PlayerCode = code_of(1);
        g.GameType = 3;
        QVERIFY(p.store.Save_Game(g));
        g.GameType = 1;
        // Record 2 is signed in, so name, code and type must all come from that record and that
        // player's own file.
        sign_in(g, p.store, read_roster(p.dir.path()), 2);
        QCOMPARE(g.PlayerName, name_of(2));
        QCOMPARE(g.PlayerCode, code_of(2));
        QCOMPARE(g.GameType, 6);
    }

    void list_entry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("entry");
        QTest::newRow("seconds are left out") << "Зірка"
                                              << "10.12.2010"
                                              << "19:06:44"
                                              << "Зірка (10.12.2010,19:06)";
        QTest::newRow("name with a space") << "Пан Коцький"
                                           << "01.02.2026"
                                           << "00:00:59"
                                           << "Пан Коцький (01.02.2026,00:00)";
        // A name of the full 30 characters is shown whole, with nothing cut.
        QTest::newRow("full 30 characters") << QString(30, QChar(u'Я')) << "31.12.2025"
                                            << "23:59:00" << QString(30, QChar(u'Я')) + " (31.12.2025,23:59)";
    }

    void list_entry()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, entry);
        QTemporaryDir dir;
        Roster r;
        r.RosterNames[1] = name;
        r.RosterCodes[1] = code_of(1);
        r.RosterDates[1] = date;
        r.RosterTimes[1] = time;
        // The roster goes through the file and back, so the entry is built from what read_roster
        // parses.
        QVERIFY(write_roster(dir.path(), r));
        QCOMPARE(roster_entries(read_roster(dir.path())), QStringList{entry});
    }

    void list_stops_at_the_first_free_record()
    {
        Roster r;
        // Record 3 is left free, so record 4 must not be listed even though it is filled in.
        for (int n : {1, 2, 4}) {
            r.RosterNames[n] = name_of(n);
            r.RosterCodes[n] = code_of(n);
            r.RosterDates[n] = QStringLiteral("10.12.2010");
            r.RosterTimes[n] = QStringLiteral("19:06:44");
        }
        QCOMPARE(roster_entries(r),
                 (QStringList{name_of(1) + " (10.12.2010,19:06)", name_of(2) + " (10.12.2010,19:06)"}));
    }

    void typed_names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("kept");
        // The enum values are stored as int so they fit the data column, and typed_names compares
        // them as int.
        const int ok = int(NameCheck::Ok), blank = int(NameCheck::Blank), bad = int(NameCheck::NotIn1251);
        QTest::newRow("plain") << "Оксана" << ok << "Оксана";
        QTest::newRow("Ґ and Ї are windows-1251 letters") << "Ґанна Їжак" << ok << "Ґанна Їжак";
        QTest::newRow("Latin and digits") << "Player 42" << ok << "Player 42";
        // Leading and trailing spaces are trimmed before the 30-character cut.
        QTest::newRow("outer spaces go") << "  Оля  " << ok << "Оля";
        QTest::newRow("cut at 30") << QString(29, QChar(u'а')) + "бв" << ok << QString(29, QChar(u'а')) + "б";
        // A cut that ends on a space drops that space too: 29 letters, a space and "б" keep only
        // the 29 letters.
        QTest::newRow("no trailing space after the cut")
            << QString(29, QChar(u'а')) + " б" << ok << QString(29, QChar(u'а'));
        // The typed U+02BC apostrophe comes back as U+2019, and the name checks Ok.
        QTest::newRow("Ukrainian apostrophe")
            << QStringLiteral("Мар\u02BCяна") << ok << QStringLiteral("Мар\u2019яна");
        QTest::newRow("empty") << "" << blank << "";
        QTest::newRow("only spaces") << "     " << blank << "";
        // A name that fails the check is still cut the same way, so cut_name does not depend on
        // check_name.
        QTest::newRow("emoji") << QStringLiteral("Оля \U0001F600") << bad << QStringLiteral("Оля \U0001F600");
        QTest::newRow("CJK") << QStringLiteral("李雷") << bad << QStringLiteral("李雷");
        // The emoji is two UTF-16 units, so 29 letters plus the emoji make 31 units. Cutting at 30
        // keeps only the first half of the pair, which shows that the cut counts QString units,
        // not characters.
        QTest::newRow("emoji cut in half at 30")
            << QString(29, QChar(u'а')) + QStringLiteral("\U0001F600") << bad
            << QString(29, QChar(u'а')) + QStringLiteral("\U0001F600").left(1);
    }

    void typed_names()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        QFETCH(QString, kept);
        QCOMPARE(int(check_name(typed)), check);
        QCOMPARE(cut_name(typed), kept);
    }

    void code_char_data()
    {
        // Two draws make each character. "kind" chooses digit or letter: 10/36 still gives a
        // digit, 0.28 gives a letter. "pick" then chooses within the range: for a letter, 0.5
        // times 26 is 13, which gives "N".
        QTest::addColumn<double>("kind");
        QTest::addColumn<double>("pick");
        QTest::addColumn<QString>("character");
        QTest::newRow("lowest digit") << 0.0 << 0.0 << "0";
        QTest::newRow("highest digit") << 0.1 << 0.9999 << "9";
        QTest::newRow("exactly 10 gives a digit") << 10.0 / 36 << 0.5 << "5";
        QTest::newRow("just above 10 gives a letter") << 0.28 << 0.0 << "A";
        QTest::newRow("highest letter") << 0.9999 << 0.9999 << "Z";
        QTest::newRow("middle letter") << 0.6 << 0.5 << "N";
    }

    void code_char()
    {
        QFETCH(double, kind);
        QFETCH(double, pick);
        QFETCH(QString, character);
        // The pushed values are returned as the two draws in order, and drawn counts how many were
        // taken.
        ScriptedRandom random;
        random.push(kind);
        random.push(pick);
        QCOMPARE(QString(Random_Code_Char(random)), character);
        QCOMPARE(random.drawn, 2);
    }
};

// Runs every private slot above without a GUI application, which these tests do not need.
QTEST_GUILESS_MAIN(RegistrationTest)
#include "test_registration.moc"
