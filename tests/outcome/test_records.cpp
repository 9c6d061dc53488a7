// Records: place and insertion, the local table file and what a damaged one reads as, the server text.
#include "game/data_paths.h"
#include "game/text1251.h"
#include "outcome/records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

// Creates gamedata/tables under the folder and writes content as the table file; a failed check
// here returns from this helper only, so the failure is recorded but the calling test goes on.
void write_table(const QString& programFolder, const QByteArray& content)
{
    QDir().mkpath(programFolder + "/gamedata/tables");
    QFile f(table_file(programFolder));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

// Rows named "Гравець 1", "Гравець 2" and so on, with the given scores in order.
QList<RecordRow> table_of(const QList<int>& scores)
{
    QList<RecordRow> rows;
    for (int i = 0; i < scores.size(); ++i)
        rows.append({QStringLiteral("Гравець %1").arg(i + 1), scores[i]});
    return rows;
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    void place_and_insertion_data()
    {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("place");
        QTest::addColumn<QList<int>>("after");
        // Places count from 1, and a score equal to an existing one goes below it: 300 against
        // 500, 400, 300 takes place 4. Insertion shifts the lower rows down and drops the old
        // tenth, while a score equal to the tenth earns place 0 and leaves the table alone.
        const QList<int> table{500, 400, 300, 200, 100, 90, 80, 70, 60, 50};
        QTest::newRow("equal score goes below")
            << table << 300 << 4 << QList<int>{500, 400, 300, 300, 200, 100, 90, 80, 70, 60};
        QTest::newRow("equal to the tenth takes nothing") << table << 50 << 0 << table;
        QTest::newRow("one above the tenth")
            << table << 51 << 10 << QList<int>{500, 400, 300, 200, 100, 90, 80, 70, 60, 51};
        QTest::newRow("above the first")
            << table << 501 << 1 << QList<int>{501, 500, 400, 300, 200, 100, 90, 80, 70, 60};
        // A table of zeros cannot be entered with 0, because a score must beat the tenth.
        QTest::newRow("zero never beats zeros") << QList<int>(10, 0) << 0 << 0 << QList<int>(10, 0);
    }

    void place_and_insertion()
    {
        QFETCH(QList<int>, scores);
        QFETCH(int, score);
        QFETCH(int, place);
        QFETCH(QList<int>, after);
        Records r;
        r.rows = table_of(scores);
        QCOMPARE(r.Find_Record_Place(score), place);
        // Insert_Record is called only for a real place, and place - 1 is the row index.
        if (place > 0) r.Insert_Record(place, QStringLiteral("Новий"), score);
        QList<int> got;
        for (const RecordRow& row : r.rows)
            got << row.score;
        QCOMPARE(got, after);
        if (place > 0) QCOMPARE(r.rows[place - 1].name, QStringLiteral("Новий"));
    }

    void file_layout()
    {
        // Each record takes 36 bytes: a 30-byte windows-1251 name, then a 6-byte score field, so
        // ten records make 360 bytes. A non-negative score starts with a space and is padded on
        // the right (" 120  "), a negative one starts with its minus ("-5    "), and names are cut
        // to 30 characters.
        QTemporaryDir dir;
        Records r;
        r.rows = table_of({120, -5, 0, 0, 0, 0, 0, 0, 0, 0});
        // Ґ and ї both exist in windows-1251, so the cut name survives the round trip through
        // from1251.
        r.rows[0].name = QStringLiteral("Ґ") + QString(30, QChar(u'ї')); // 31 characters
        QVERIFY(r.Write_Records(dir.path()));
        QFile f(table_file(dir.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), 360);
        QCOMPARE(bytes.mid(30, 6), QByteArray(" 120  "));
        QCOMPARE(bytes.mid(66, 6), QByteArray("-5    "));
        QCOMPARE(from1251(bytes.left(30)), r.rows[0].name.left(30));
        Records back;
        back.Read_Records(dir.path());
        QCOMPARE(back.rows[0].name, r.rows[0].name.left(30));
        QCOMPARE(back.rows[0].score, 120);
        QCOMPARE(back.rows[1].score, -5);
        QCOMPARE(back.rows[1].name, QStringLiteral("Гравець 2"));
    }

    void short_table_reads_blank_rows_data()
    {
        // Missing, empty or short files are not damage: reading succeeds, absent rows come back
        // blank, and the next write produces a full 360-byte file.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("firstScore");
        QTest::newRow("missing") << QByteArray() << 0;
        QTest::newRow("created empty") << QByteArray("") << 0;
        QTest::newRow("one record") << QByteArray("Ola") + QByteArray(27, ' ') + QByteArray(" 42   ") << 42;
    }

    void short_table_reads_blank_rows()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, firstScore);
        QTemporaryDir dir;
        // The "missing" row writes no file at all, while "created empty" writes a file with no
        // bytes.
        if (QTest::currentDataTag() != QByteArray("missing")) write_table(dir.path(), content);
        Records r;
        QVERIFY(r.Read_Records(dir.path()));
        QCOMPARE(r.rows.size(), 10);
        QCOMPARE(r.rows[0].score, firstScore);
        QCOMPARE(r.rows[9], RecordRow{});
        r.Insert_Record(1, QStringLiteral("Оля"), 7);
        QVERIFY(r.Write_Records(dir.path()));
        QCOMPARE(QFileInfo(table_file(dir.path())).size(), 360);
    }

    void damaged_table_is_kept_data()
    {
        // Damage means a wrong length, a bad score field (not numeric, followed by garbage, or
        // beyond 16 bits, such as 40000), a control character in a name, or a folder in the file's
        // place; a fault inside the second record blanks only that row, so 9 rows are kept, while
        // a wrong length keeps none.
        QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
        QTest::addColumn<int>("kept");           // rows still read
        Records good;
        good.rows = table_of({90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
        const QByteArray valid = to1251(format_table_file(good.rows));
        // Copies the valid bytes and overwrites them at offset, so 36 + 30 is the second record's
        // score field and 36 + 2 a byte inside its name.
        auto with = [&](int offset, const QByteArray& bytes) {
            return QByteArray(valid).replace(offset, bytes.size(), bytes);
        };
        // These are the source's UTF-8 bytes, far shorter than 360, so the length is wrong.
        QTest::newRow("short") << QByteArray("Оля") << 0;
        QTest::newRow("a line break more") << valid + '\n' << 0;
        QTest::newRow("eleven records") << valid + valid.left(36) << 0;
        QTest::newRow("garbage score") << with(36 + 30, "xyz!!!") << 9;
        QTest::newRow("number then garbage") << with(36 + 30, " 42abc") << 9;
        QTest::newRow("score beyond 16 bits") << with(36 + 30, " 40000") << 9;
        QTest::newRow("control character in a name") << with(36 + 2, "\x0c") << 9;
        QTest::newRow("a folder in its place") << QByteArray() << 0;
    }

    void damaged_table_is_kept()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kept);
        QTemporaryDir dir;
        const QString path = table_file(dir.path());
        if (content.isEmpty())
            QVERIFY(QDir().mkpath(path));
        else
            write_table(dir.path(), content);

        Records r;
        // Reading reports failure but still leaves ten rows, and the damage message names the
        // shown path.
        QVERIFY(!r.Read_Records(dir.path()));
        QCOMPARE(r.rows.size(), 10);
        int read = 0;
        for (const RecordRow& row : r.rows)
            read += row != RecordRow{};
        QCOMPARE(read, kept);
        QVERIFY(damaged_table(dir.path()).line1.contains(shown_path(path)));

        // After damage, writing is refused with an error naming the path, and the file or folder
        // is left exactly as it was found, so the damaged table is not overwritten.
        r.Insert_Record(1, QStringLiteral("Оля"), 700);
        QString error;
        QVERIFY(!r.Write_Records(dir.path(), &error));
        QVERIFY(error.contains(shown_path(path)));
        if (content.isEmpty()) {
            QVERIFY(QFileInfo(path).isDir());
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    void unwritable_table_is_reported()
    {
        QTemporaryDir dir;
        // A plain file named tables where the folder belongs keeps the table file from being
        // created, and Write_Records must report an error.
        QDir().mkpath(dir.path() + "/gamedata");
        QFile blocker(dir.path() + "/gamedata/tables");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Records r;
        QString error;
        QVERIFY(!r.Write_Records(dir.path(), &error));
        QVERIFY(!error.isEmpty());
    }

    void server_text_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("accepted");
        QString plain = QStringLiteral(">*<");
        QString spaced = QStringLiteral(">*<");
        // A server reply opens with ">*<" and then alternates name and score for ten records, each
        // field followed by ">*<"; blanks around fields are trimmed.
        for (int i = 1; i <= 10; ++i) {
            plain += QStringLiteral("Гравець%1>*<%2>*<").arg(i).arg(110 - i);
            spaced += QStringLiteral("  Гравець%1 >*< %2  >*<").arg(i).arg(110 - i);
        }
        QTest::newRow("plain") << plain << true;
        QTest::newRow("blanks around fields") << spaced << true;
        QTest::newRow("a web page") << QStringLiteral("<html><body>404 Not Found</body></html>") << false;
        // Half of the reply leaves records missing, and 99999 is beyond 16 bits; both must be
        // refused.
        QTest::newRow("too few fields") << plain.left(plain.size() / 2) << false;
        QTest::newRow("score beyond 16 bits")
            << QString(plain).replace(QStringLiteral(">*<109>*<"), QStringLiteral(">*<99999>*<")) << false;
    }

    void server_text()
    {
        QFETCH(QString, reply);
        QFETCH(bool, accepted);
        Records r;
        // Every row starts with score 1, so a refused reply visibly leaves the rows unchanged,
        // while an accepted one replaces all ten: the first name becomes "Гравець1" and the tenth
        // score 110 - 10 = 100.
        r.rows = table_of(QList<int>(10, 1));
        QCOMPARE(r.Parse_Server_Records(reply), accepted);
        if (accepted) {
            QCOMPARE(r.rows[0].name, QStringLiteral("Гравець1"));
            QCOMPARE(r.rows[9].score, 100);
        } else {
            QCOMPARE(r.rows[0].score, 1); // unchanged
        }
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "test_records.moc"
