// The texts the server shares with the game: records table, chat line, account request and file,
// the fields of a state text and the join code.
#include "game/state_text.h"
#include "net/account_text.h"
#include "net/chat_line.h"
#include "net/join_code.h"
#include "outcome/records_text.h"

#include <QTest>

using namespace trevonia;

namespace {

// Builds one row per score, named "P" followed by the score, so {500, 400} gives ("P500", 500)
// then ("P400", 400). The order is kept as given, and every call here passes scores from highest
// to lowest, as a records table holds them.
QList<RecordRow> table_of(const QList<int>& scores)
{
    QList<RecordRow> rows;
    for (int s : scores)
        rows.append(RecordRow{QStringLiteral("P%1").arg(s), s});
    return rows;
}

// Puts the ">*<" delimiter before, between and after the fields, so {"a", "1"} gives
// ">*<a>*<1>*<". Twenty fields make 21 delimiters, the count build_records_text is expected to
// write for ten rows.
QString records_text_of(const QStringList& fields)
{
    return QStringLiteral(">*<") + fields.join(QStringLiteral(">*<")) + QStringLiteral(">*<");
}

// A state text with the given tail after the first 264 characters.
QString state_with(const QString& head, const QString& code, const QString& tail = {})
{
    // The head is padded with blanks to index 264, where the code begins. leftJustified does not
    // cut a longer head, and such a head would shift the code and tail.
    QString text = head.leftJustified(264, QLatin1Char(' '));
    return text + code + tail;
}

} // namespace

// Qt Test runs each private slot as a test. A slot named X_data fills the table of rows that X
// reads with QFETCH, and X runs once per row.
class ServerFormats : public QObject {
    Q_OBJECT
private slots:
    void records_text_round_trip();
    void records_text_reads_blanks_and_decimals_data();
    void records_text_reads_blanks_and_decimals();
    void records_text_rejects_data();
    void records_text_rejects();
    void records_place_and_insertion_data();
    void records_place_and_insertion();

    void chat_line_parses_data();
    void chat_line_parses();
    void chat_line_rejects_data();
    void chat_line_rejects();

    void account_request_parses();
    void account_request_rejects_data();
    void account_request_rejects();
    void account_file_fields_data();
    void account_file_fields();

    void state_fields_and_join_codes();
    void code_text_data();
    void code_text();
};

void ServerFormats::records_text_round_trip()
{
    // The third row gets a non-Latin name and the fourth a negative score that breaks the falling
    // order. The round trip must give back exactly these rows, so building and parsing together
    // neither reorder rows nor alter names.
    QList<RecordRow> rows = table_of({500, 400, 300, 200, 100, 90, 80, 70, 60, 50});
    rows[2].name = QStringLiteral("Олеся Українка");
    rows[3].score = -5;
    const QString text = build_records_text(rows);
    // Ten rows of name and score make 20 fields, and a delimiter at each end and between them
    // makes 21.
    QCOMPARE(text.count(QStringLiteral(">*<")), 21);
    // Each row is written as its name first and its score second, starting right after the opening
    // delimiter.
    QVERIFY(text.startsWith(QStringLiteral(">*<P500>*<500>*<")));
    QCOMPARE(parse_records_text(text), std::optional(rows));

    // The blank table the server starts with.
    QCOMPARE(build_records_text({}), QStringLiteral(">*<") + QStringLiteral(">*<0>*<").repeated(10));
    // An empty list is written as ten rows, each with an empty name and score 0. Parsing that text
    // gives blank_records().
    QCOMPARE(parse_records_text(build_records_text({})), std::optional(blank_records()));

    // A name cannot carry the delimiter into the table.
    QList<RecordRow> tricky = blank_records();
    // The name holds the delimiter followed by digits. Written unchanged, a parser would read "a"
    // as the name and 9999 as the score, and every later field would shift by one. The two checks
    // below show the builder keeps that from happening.
    tricky[0] = RecordRow{QStringLiteral("a>*<9999"), 10};
    const auto parsed = parse_records_text(build_records_text(tricky));
    QVERIFY(parsed);
    QCOMPARE(parsed->at(0).score, 10);
    // The second row must still equal a default RecordRow, so nothing shifted into it from the
    // first row's name.
    QCOMPARE(parsed->at(1), RecordRow{});
}

void ServerFormats::records_text_reads_blanks_and_decimals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("score");
    // Only the first row's score takes each field. Blanks around it are dropped, and halves round
    // to even: 12.5 gives 12 and 13.5 gives 14. Text that is not a number, and the empty field,
    // read as 0. The largest signed 16-bit value is still accepted.
    QTest::newRow("blanks around") << QStringLiteral("  120  ") << 120;
    QTest::newRow("negative") << QStringLiteral("-7") << -7;
    QTest::newRow("half to even down") << QStringLiteral("12.5") << 12;
    QTest::newRow("half to even up") << QStringLiteral("13.5") << 14;
    QTest::newRow("no number") << QStringLiteral("abc") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("16-bit top") << QStringLiteral("32767") << 32767;
}

void ServerFormats::records_text_reads_blanks_and_decimals()
{
    QFETCH(QString, field);
    QFETCH(int, score);
    QStringList fields;
    for (int i = 0; i < 10; ++i)
        fields << QStringLiteral(" Name%1 ").arg(i) << (i == 0 ? field : QStringLiteral("0"));
    const auto rows = parse_records_text(records_text_of(fields));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 10);
    // Blanks around a name are trimmed, just as those around a score.
    QCOMPARE(rows->at(0).name, QStringLiteral("Name0"));
    QCOMPARE(rows->at(0).score, score);
    QCOMPARE(rows->at(9).name, QStringLiteral("Name9"));
}

void ServerFormats::records_text_rejects_data()
{
    QTest::addColumn<QString>("text");
    // Twenty fields of "N" and "1" make a valid table, and each row below spoils it in one way.
    QStringList twenty;
    for (int i = 0; i < 10; ++i)
        twenty << QStringLiteral("N") << QStringLiteral("1");
    QString short20 = records_text_of(twenty);
    // Chopping the closing ">*<" leaves 20 delimiters, so a table without its final delimiter is
    // refused.
    short20.chop(3);
    QStringList big = twenty;
    // Odd indices hold scores, so index 5 is the third row's score. 40000 lies above the 16-bit
    // range.
    big[5] = QStringLiteral("40000");
    QStringList low = twenty;
    // Index 19 is the last score, and -32769 is one below the smallest signed 16-bit value.
    low[19] = QStringLiteral("-32769");
    QTest::newRow("web page") << QStringLiteral("<html><body>404 Not Found</body></html>");
    QTest::newRow("empty") << QString();
    QTest::newRow("20 delimiters") << short20;
    QTest::newRow("score above 16 bits") << records_text_of(big);
    QTest::newRow("score below 16 bits") << records_text_of(low);
}

void ServerFormats::records_text_rejects()
{
    QFETCH(QString, text);
    // A spoiled table yields no rows at all, not a partial table.
    QCOMPARE(parse_records_text(text), std::nullopt);
}

void ServerFormats::records_place_and_insertion_data()
{
    QTest::addColumn<QList<int>>("table");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("place");
    QTest::addColumn<QList<int>>("after");
    // find_record_place gives a 1-based place, or 0 when the score does not enter the top ten. The
    // table stays ten rows long, and the lowest row drops off on insertion.
    const QList<int> t = {500, 400, 300, 200, 100, 90, 80, 70, 60, 50};
    // A score equal to one already in the table goes below it. 300 is third, so the new row is
    // fourth, and 50 falls out.
    QTest::newRow("below an equal score")
        << t << 300 << 4 << QList<int>{500, 400, 300, 300, 200, 100, 90, 80, 70, 60};
    // Equalling the tenth score is not enough to enter. Only beating it is.
    QTest::newRow("equal to the tenth") << t << 50 << 0 << t;
    QTest::newRow("above the first") << t << 600 << 1
                                     << QList<int>{600, 500, 400, 300, 200, 100, 90, 80, 70, 60};
    // Zero only ties the blank rows, so it never enters a blank table.
    QTest::newRow("zero in a blank table") << QList<int>(10, 0) << 0 << 0 << QList<int>(10, 0);
    QTest::newRow("first result") << QList<int>(10, 0) << 15 << 1
                                  << QList<int>{15, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void ServerFormats::records_place_and_insertion()
{
    QFETCH(QList<int>, table);
    QFETCH(int, score);
    QFETCH(int, place);
    QFETCH(QList<int>, after);
    QList<RecordRow> rows = table_of(table);
    QCOMPARE(find_record_place(rows, score), place);
    // insert_record is called even for place 0. The expected table being unchanged shows that
    // place 0 inserts nothing.
    insert_record(rows, place, RecordRow{QStringLiteral("new"), score});
    QList<int> scores;
    for (const RecordRow& r : rows)
        scores << r.score;
    QCOMPARE(scores, after);
    // Places are 1-based, so the new row sits at index place - 1.
    if (place > 0) QCOMPARE(rows.at(place - 1).name, QStringLiteral("new"));
}

void ServerFormats::chat_line_parses_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("text");
    // A chat line is laid out as: a game-type digit, a seat digit, eight characters of game code,
    // three of chat key, the sender up to "*1*", and the text up to the closing "*2*".
    QTest::newRow("greeting of a new game")
        << QStringLiteral("54AB12CD34XYZComputer*1*Чекаю на цікаву гру!*2*") << 5 << 4
        << QStringLiteral("Computer") << QStringLiteral("Чекаю на цікаву гру!");
    QTest::newRow("player line") << QStringLiteral("92AB12CD34XYZОксана*1*Привіт*2*") << 9 << 2
                                 << QStringLiteral("Оксана") << QStringLiteral("Привіт");
    // The sender ends at the first "*1*" and the text at the last "*2*". Markers inside the text
    // survive, as "a *1* b *2* c" shows.
    QTest::newRow("text holding markers") << QStringLiteral("81AB12CD34XYZP*1*a *1* b *2* c*2*") << 8 << 1
                                          << QStringLiteral("P") << QStringLiteral("a *1* b *2* c");
    QTest::newRow("empty sender") << QStringLiteral("61AB12CD34XYZ*1*hi*2*") << 6 << 1 << QString()
                                  << QStringLiteral("hi");
}

void ServerFormats::chat_line_parses()
{
    QFETCH(QString, message);
    QFETCH(int, type);
    QFETCH(int, seat);
    QFETCH(QString, sender);
    QFETCH(QString, text);
    const auto line = parse_chat_line(message);
    QVERIFY(line);
    QCOMPARE(line->gameType, type);
    QCOMPARE(line->seat, seat);
    QCOMPARE(line->gameCode, QStringLiteral("AB12CD34"));
    QCOMPARE(line->chatKey, QStringLiteral("XYZ"));
    QCOMPARE(line->sender, sender);
    QCOMPARE(line->text, text);
    // Building the parsed line gives back the message character for character, so no part of it is
    // lost or normalised.
    QCOMPARE(build_chat_line(*line), message);
    // The page name uses only the first three characters of the key: "XYZW" gives
    // "AB12CD34XYZ.html".
    QCOMPARE(chat_page_name(line->gameCode, QStringLiteral("XYZW")), QStringLiteral("AB12CD34XYZ.html"));
}

void ServerFormats::chat_line_rejects_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("no end marker") << QStringLiteral("52AB12CD34XYZP*1*text");
    QTest::newRow("no first marker") << QStringLiteral("52AB12CD34XYZP text*2*");
    // Here "*1*" and "*2*" share their middle '*', and that is refused. The end marker must start
    // after the first marker ends.
    QTest::newRow("markers overlap") << QStringLiteral("52AB12CD34XYZP*1*2*");
    QTest::newRow("type not a digit") << QStringLiteral("X2AB12CD34XYZP*1*t*2*");
    QTest::newRow("seat not a digit") << QStringLiteral("5XAB12CD34XYZP*1*t*2*");
    // Fewer characters come before the first marker than the digits, game code and chat key need.
    QTest::newRow("too short") << QStringLiteral("52AB*1*t*2*");
    QTest::newRow("empty") << QString();
}

void ServerFormats::chat_line_rejects()
{
    QFETCH(QString, message);
    QCOMPARE(parse_chat_line(message).has_value(), false);
}

void ServerFormats::account_request_parses()
{
    const AccountRequest request{8,
                                 AccountOp::Charge,
                                 QStringLiteral("AB12CD34"),
                                 5,
                                 QStringLiteral("ivan"),
                                 QStringLiteral("пароль*1*x"),
                                 {},
                                 0};
    const QString code = build_account_request(request);
    // Traced: a leading blank, type 8, operation digit 2 for Charge, the player code, points as
    // three digits "005", the login, "*1*", the password, and "*2*". The password itself holds
    // "*1*", so the login ends at the first marker and the password at "*2*".
    QCOMPARE(code, QStringLiteral(" 82AB12CD34005ivan*1*пароль*1*x*2*"));
    const auto parsed = parse_account_request(code);
    QVERIFY(parsed);
    QCOMPARE(parsed->gameType, 8);
    QCOMPARE(parsed->operation, AccountOp::Charge);
    QCOMPARE(parsed->playerCode, QStringLiteral("AB12CD34"));
    QCOMPARE(parsed->points, 5);
    QCOMPARE(parsed->login, QStringLiteral("ivan"));
    QCOMPARE(parsed->password, QStringLiteral("пароль*1*x"));
    // Without the leading blank the request reads the same.
    QVERIFY(parse_account_request(code.mid(1)));
    QCOMPARE(parse_account_request(code.mid(1))->points, 5);
    // With no game code, nothing follows "*2*" and gameCode reads empty.
    QVERIFY(parsed->gameCode.isEmpty());

    // The game it belongs to follows the documented end.
    AccountRequest ofGame = request;
    ofGame.gameCode = QStringLiteral("GAME0001");
    ofGame.seat = 2;
    const QString named = build_account_request(ofGame);
    // A game code adds its eight characters and then the seat digit after "*2*".
    QCOMPARE(named, code + QStringLiteral("GAME00012"));
    const auto parsedNamed = parse_account_request(named);
    QVERIFY(parsedNamed);
    // The password still reads whole when text follows the end marker.
    QCOMPARE(parsedNamed->password, QStringLiteral("пароль*1*x"));
    QCOMPARE(parsedNamed->gameCode, QStringLiteral("GAME0001"));
    QCOMPARE(parsedNamed->seat, 2);
}

void ServerFormats::account_request_rejects_data()
{
    QTest::addColumn<QString>("code");
    // Operation digits 0 and 4 are refused. Points must be three digits, both markers must be
    // present, and anything after "*2*" must be exactly an eight-character game code plus a seat
    // of 2 or 3.
    QTest::newRow("operation 4") << QStringLiteral(" 74AB12CD34000l*1*p*2*");
    QTest::newRow("operation 0") << QStringLiteral(" 70AB12CD34000l*1*p*2*");
    QTest::newRow("points not digits") << QStringLiteral(" 71AB12CD340x0l*1*p*2*");
    QTest::newRow("no password marker") << QStringLiteral(" 71AB12CD34000lp*2*");
    QTest::newRow("no end marker") << QStringLiteral(" 71AB12CD34000l*1*p");
    QTest::newRow("too short") << QStringLiteral(" 71AB*1**2*");
    QTest::newRow("game without seat") << QStringLiteral(" 83AB12CD34010l*1*p*2*GAME0001");
    QTest::newRow("seat 4") << QStringLiteral(" 83AB12CD34010l*1*p*2*GAME00014");
    QTest::newRow("game too long") << QStringLiteral(" 83AB12CD34010l*1*p*2*GAME000012");
}

void ServerFormats::account_request_rejects()
{
    QFETCH(QString, code);
    QCOMPARE(parse_account_request(code).has_value(), false);
}

void ServerFormats::account_file_fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    // An account file reads login up to "*1*", password up to "*2*", and reply up to "*3*".
    // Missing parts read empty, and text without the markers gives three empty fields instead of
    // failing.
    QTest::newRow("full") << QStringLiteral("ivan*1*TOKEN*2*Score Ok*3*")
                          << QStringList{QStringLiteral("ivan"), QStringLiteral("TOKEN"),
                                         QStringLiteral("Score Ok")};
    QTest::newRow("no password") << QStringLiteral("ivan*1**2*Login Not Exist*3*")
                                 << QStringList{QStringLiteral("ivan"), QString(),
                                                QStringLiteral("Login Not Exist")};
    QTest::newRow("no reply word") << QStringLiteral("ivan*1*T*2*")
                                   << QStringList{QStringLiteral("ivan"), QStringLiteral("T"), QString()};
    QTest::newRow("web page") << QStringLiteral("<html>") << QStringList{QString(), QString(), QString()};
}

void ServerFormats::account_file_fields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    const AccountFile file = parse_account_file(text);
    QCOMPARE((QStringList{file.login, file.password, file.reply}), fields);
    // Only rows that have a reply are built back and compared with their text. The other rows are
    // only read.
    if (!fields.at(2).isEmpty()) QCOMPARE(build_account_file(file), text);
}

void ServerFormats::state_fields_and_join_codes()
{
    // Positions 1-96, then score and name of player 1, then the rest up to the addresses.
    QString head = QStringLiteral("602112300011111") + QString(60, QLatin1Char('0')) +
                   QStringLiteral("13.12.202612:00:00111");
    // The first 96 characters: 15, then 60 zeros, then 21.
    QCOMPARE(head.size(), 96);
    // Three player blocks follow the 96: a score of 6 and a name of 30, then twice a score, a name
    // and an address of 30 each. 96 + 168 = 264, so state_with adds no padding here.
    head += QStringLiteral("   125") + QStringLiteral("Марко").rightJustified(30) + QStringLiteral("     0") +
            QString(30, QLatin1Char(' ')) + QStringLiteral("a@b.ua").rightJustified(30) +
            QStringLiteral("     0") + QString(30, QLatin1Char(' ')) +
            QStringLiteral("c@d.ua").rightJustified(30);
    const QString firstText = state_with(head, QStringLiteral("AB12CD34"), QStringLiteral("WXYZWXYZ"));
    // 264 + 8 of code + 8 of tail gives 280, which must match StateMaxLength.
    QCOMPARE(firstText.size(), StateMaxLength);
    const std::optional<Slot> first = parse_state_text(firstText);
    QVERIFY(first);
    QCOMPARE(first->GameType, 6);
    QCOMPARE(first->GameState, 2);
    QCOMPARE(first->Score1, 125);
    QCOMPARE(first->PlayerName1, QStringLiteral("Марко"));
    QCOMPARE(first->InviteAddress2, QStringLiteral("a@b.ua"));
    QCOMPARE(first->InviteAddress3, QStringLiteral("c@d.ua"));
    QCOMPARE(first->GameCode.left(8), QStringLiteral("AB12CD34"));
    QCOMPARE(first->ChatKey, QStringLiteral("WXYZ"));
    // The full eight-character tail marks an invitation. The ChatKey is its first four characters.
    QVERIFY(first->is_invitation());
    // A join code is the game code, then three characters of the chat key, then the seat digit:
    // "AB12CD34" + "WXY" + "2".
    QCOMPARE(join_code(*first, 2), QStringLiteral("AB12CD34WXY2"));
    QCOMPARE(join_code(*first, 3), QStringLiteral("AB12CD34WXY3"));

    const std::optional<Slot> later =
        parse_state_text(state_with(head, QStringLiteral("AB12CD34"), QStringLiteral("WXYZ")));
    QVERIFY(later);
    QVERIFY(!later->is_invitation());
    QCOMPARE(later->ChatKey, QStringLiteral("WXYZ"));

    // A two-player game always names seat 2.
    Slot two = *first;
    two.GameType = 5;
    QCOMPARE(join_code(two, 2), QStringLiteral("AB12CD34WXY2"));
    QCOMPARE(join_code(two, 3), QStringLiteral("AB12CD34WXY2"));

    // Texts far shorter than the layout, and the empty text, give no Slot.
    QVERIFY(!parse_state_text(QStringLiteral("x")));
    QVERIFY(!parse_state_text(QStringLiteral("7")));
    QVERIFY(!parse_state_text(QString()));
    // Game types map to folders on the server, and type 3 maps to an empty folder name.
    QCOMPARE(game_type(4).server_folder(), QStringLiteral("internet/one/"));
    QCOMPARE(game_type(9).server_folder(), QStringLiteral("vembo/three/"));
    QCOMPARE(game_type(3).server_folder(), QString());
}

void ServerFormats::code_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isCode");
    // A game code is exactly eight characters, each a digit or a capital Latin letter. Lower case,
    // seven or nine characters, dots and slashes, and a Cyrillic letter that looks like a Latin
    // one are all refused.
    QTest::newRow("digits and capitals") << QStringLiteral("0A9Z5B7C") << true;
    QTest::newRow("lower case") << QStringLiteral("0a9Z5B7C") << false;
    QTest::newRow("seven") << QStringLiteral("0A9Z5B7") << false;
    QTest::newRow("nine") << QStringLiteral("0A9Z5B7CD") << false;
    QTest::newRow("dots") << QStringLiteral("../../xx") << false;
    QTest::newRow("Cyrillic A") << QStringLiteral("0А9Z5B7C") << false;
}

void ServerFormats::code_text()
{
    QFETCH(QString, text);
    QFETCH(bool, isCode);
    QCOMPARE(is_game_code(text), isCode);
}

QTEST_GUILESS_MAIN(ServerFormats)
#include "test_server_formats.moc"
