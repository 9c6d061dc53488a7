// The state files in memory, their journal and the files written behind: what a client was told is
// stored survives a crash at any point, a torn journal tail loses only what was never answered, and a
// journal cannot write outside the game folders.
#include "server/atomic_file.h"
#include "server/data_folder.h"
#include "server/state_files.h"
#include "server/state_journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <ctime>
#include <sys/stat.h>

using namespace trevonia::server;

namespace {

JournalRecord record(const std::string& path, const QByteArray& bytes, std::int64_t stamp)
{
    JournalRecord r;
    r.path = path;
    r.modifiedNs = stamp;
    r.bytes = bytes;
    return r;
}

// An unreadable or missing file gives an empty array, so the before-and-after comparisons treat
// "absent" and "empty" alike.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes the records back to back, then drops the last `cut` bytes to leave a torn tail. Returns
// false if the file cannot be opened or a write comes up short.
bool write_journal(const QString& path, const std::vector<JournalRecord>& records, int cut = 0)
{
    std::string bytes;
    for (const JournalRecord& r : records)
        encode_record(r, bytes);
    bytes.resize(bytes.size() - size_t(cut));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// Stores `bytes` at `path` and waits for the answer.
bool put_and_wait(StateFiles& files, const QString& path, const QByteArray& bytes)
{
    // -1 means no answer yet. It is atomic because the callback runs on another thread.
    std::atomic<int> answer{-1};
    files.put(path, bytes, [&](bool stored) { answer = stored ? 1 : 0; });
    // The answer comes from the journal's thread.
    for (int i = 0; i < 1000 && answer < 0; ++i)
        QTest::qWait(10);
    // A refused store and no answer within about 10 s (1000 waits of 10 ms) both give false.
    return answer == 1;
}

} // namespace

// `init` runs before every test slot, so each test starts with a fresh, prepared data folder and
// no journals.
class StateFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void a_torn_tail_loses_only_the_torn_record_data();
    void a_torn_tail_loses_only_the_torn_record();
    void stored_states_are_served_at_once_and_written_behind();
    void a_journal_left_by_a_crash_is_written_at_open();
    void a_journal_writes_nothing_outside_the_game_folders_data();
    void a_journal_writes_nothing_outside_the_game_folders();
    void only_untouched_files_expire();
    void nothing_is_stored_after_close();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DataFolder> folder_;
    // The file that holds journal generation `generation` inside `private`.
    QString journal(quint64 generation) const
    {
        return JournalFiles(folder_->file("private")).path(generation);
    }
};

void StateFilesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = std::make_unique<DataFolder>(dir_->path());
    // `StateFiles` is given a folder that has already been prepared.
    QVERIFY(folder_->prepare());
}

void StateFilesTest::a_torn_tail_loses_only_the_torn_record_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("whole");
    // The last record is 11 + 25 + 5 bytes of payload behind a 12-byte head.
    QTest::newRow("whole") << 0 << 3;
    QTest::newRow("last byte") << 1 << 2;
    QTest::newRow("inside the bytes") << 3 << 2;
    // A cut of 50 leaves only 3 bytes of the last record's head.
    QTest::newRow("inside the head") << 50 << 2;
    // 53 = 12 + 41, so the cut falls exactly on the end of the second record.
    QTest::newRow("the whole last record") << 53 << 2;
}

void StateFilesTest::a_torn_tail_loses_only_the_torn_record()
{
    QFETCH(int, cut);
    QFETCH(int, whole);
    // The second record has no bytes and the third rewrites the first path. Decoding keeps all of
    // them in order, so each is compared by its position.
    const std::vector<JournalRecord> written = {record("internet/two/AAAA0001.inf", "first", 1),
                                                record("internet/two/AAAA0002.inf", "", 2),
                                                record("internet/two/AAAA0001.inf", "third", 3)};
    std::string bytes;
    for (const JournalRecord& r : written)
        encode_record(r, bytes);
    bytes.resize(bytes.size() - size_t(cut));
    // Decoding returns only the records before the tear.
    const std::vector<JournalRecord> read = decode_records(QByteArray::fromStdString(bytes));
    QCOMPARE(int(read.size()), whole);
    for (size_t i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].path, written[i].path);
        QCOMPARE(read[i].bytes, written[i].bytes);
        QCOMPARE(read[i].modifiedNs, written[i].modifiedNs);
    }
    // A flipped byte in the first record hides it and everything after it.
    bytes[20] ^= 1;
    QVERIFY(decode_records(QByteArray::fromStdString(bytes)).empty());
}

void StateFilesTest::stored_states_are_served_at_once_and_written_behind()
{
    // `folder_->file` gives the full path. `exists`, `get` and `put` are given that path, while
    // `get_cached` is given the path relative to the folder.
    const QString path = folder_->file("internet/two/GAME0001.inf");
    StateFiles files(*folder_, {std::chrono::milliseconds(60000), 100});
    QVERIFY(files.open());
    QVERIFY(!files.exists(path));
    QVERIFY(put_and_wait(files, path, "turn 1"));
    QVERIFY(put_and_wait(files, path, "turn 2"));
    QVERIFY(files.exists(path));
    const std::optional<StoredState> first = files.get_cached("internet/two/GAME0001.inf");
    QVERIFY(first);
    QCOMPARE(*first->body, std::string("turn 2"));
    // Not yet on disk: the journal holds it.
    QVERIFY(!QFile::exists(path));
    // `present()` lists the journal generations still on disk.
    QVERIFY(!JournalFiles(folder_->file("private")).present().empty());

    // The test writes the files itself here rather than waiting for the write behind.
    QVERIFY(files.write_files());
    QCOMPARE(read(path), QByteArray("turn 2"));
    // Every version is told apart, however soon it follows.
    QVERIFY(put_and_wait(files, path, "turn 3"));
    // The newer state carries a strictly later `modifiedNs`, even though it follows at once.
    QVERIFY(files.get(path)->modifiedNs > first->modifiedNs);
    // Removal takes effect at once: the path is gone both from memory and from `exists`.
    QVERIFY(files.remove_now(path));
    QVERIFY(!files.exists(path));
    QVERIFY(!files.get(path));
    QVERIFY(put_and_wait(files, path, "turn 4"));
    // Closing writes the last stored state to disk and leaves no journal behind.
    files.close();
    QCOMPARE(read(path), QByteArray("turn 4"));
    QVERIFY(JournalFiles(folder_->file("private")).present().empty());
}

void StateFilesTest::a_journal_left_by_a_crash_is_written_at_open()
{
    const QString kept = folder_->file("internet/two/KEPT0001.inf");
    const QString gone = folder_->file("vembo/three/GONE0001.inf");
    // Both files start on disk as "old", so replay has to change them.
    QVERIFY(write_atomically(kept, "old"));
    QVERIFY(write_atomically(gone, "old"));
    // The stamp is 60 s in the past, in whole seconds expressed as nanoseconds, so the file times
    // can be checked to the second.
    const std::int64_t stamp = std::int64_t(::time(nullptr) - 60) * 1000000000;
    // Two generations, the newer one torn in its last record: a later record wins, the torn one is lost.
    QVERIFY(write_journal(journal(7), {record("internet/two/KEPT0001.inf", "older", stamp),
                                       record("vembo/three/GONE0001.inf", "x", stamp)}));
    // The removal is stamped after the record that created GONE0001 in generation 7.
    JournalRecord removal = record("vembo/three/GONE0001.inf", "", stamp + 1);
    removal.removed = true;
    // Cutting 4 bytes tears the third record, so "never answered" is lost and KEPT0001 ends at
    // "newest".
    QVERIFY(write_journal(journal(8),
                          {record("internet/two/KEPT0001.inf", "newest", stamp + 2), removal,
                           record("internet/two/KEPT0001.inf", "never answered", stamp + 3)},
                          4));

    // Opening replays generations 7 and 8 in order before anything else.
    StateFiles files(*folder_);
    QVERIFY(files.open());
    QCOMPARE(read(kept), QByteArray("newest"));
    QVERIFY(!QFile::exists(gone));
    // The file keeps the time it was stored at, not the time of the replay.
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(kept).constData(), &info) == 0);
    QCOMPARE(qint64(info.st_mtim.tv_sec), qint64(stamp / 1000000000));
    // Replayed journals are gone; the new one numbers on from them.
    const std::vector<quint64> left = JournalFiles(folder_->file("private")).present();
    // Generations 7 and 8 are deleted after replay, and the new journal is generation 9.
    QCOMPARE(left, std::vector<quint64>{9});
    QCOMPARE(*files.get(kept)->body, std::string("newest"));
}

void StateFilesTest::a_journal_writes_nothing_outside_the_game_folders_data()
{
    QTest::addColumn<QByteArray>("path");
    // Every row names a path outside the game folders or a file that is not a game state.
    QTest::newRow("database") << QByteArray("private/accounts.sqlite");
    QTest::newRow("dot segments") << QByteArray("internet/two/../../private/server.lock");
    QTest::newRow("outside the folder") << QByteArray("../outside.inf");
    QTest::newRow("records table") << QByteArray("internet/one/records.dat");
    QTest::newRow("chat page") << QByteArray("internet/two/AAAA0001KEY.html");
}

void StateFilesTest::a_journal_writes_nothing_outside_the_game_folders()
{
    QFETCH(QByteArray, path);
    // The content before the replay, or empty if there is no file; replay must leave it as it was.
    const QByteArray before = read(folder_->file(QString::fromLatin1(path)));
    QVERIFY(write_journal(journal(1), {record(path.toStdString(), "overwritten", 1)}));
    StateFiles files(*folder_);
    QVERIFY(files.open());
    QCOMPARE(read(folder_->file(QString::fromLatin1(path))), before);
    // Only the `../outside.inf` row can fail here; for every other row the check holds at once.
    QVERIFY(!QFile::exists(dir_->filePath("../outside.inf")) || path != "../outside.inf");
}

void StateFilesTest::only_untouched_files_expire()
{
    const QString old = folder_->file("internet/two/OLDX0001.inf");
    const QString busy = folder_->file("internet/two/BUSY0001.inf");
    // Both files carry a time 100 days in the past, beyond the 90-day cutoff used below.
    QVERIFY(write_atomically(old, "old", ::time(nullptr) - 100 * 24 * 3600));
    QVERIFY(write_atomically(busy, "old", ::time(nullptr) - 100 * 24 * 3600));
    StateFiles files(*folder_, {std::chrono::milliseconds(60000), 100});
    QVERIFY(files.open());
    // `get` loads the old file into memory with nothing left to write.
    QCOMPARE(*files.get(old)->body, std::string("old")); // in memory, clean
    // Stored, not yet written: the file on disk is old, the game is not.
    QVERIFY(put_and_wait(files, busy, "new"));
    const time_t cutoff = ::time(nullptr) - 90 * 24 * 3600;
    // The old file expires and is deleted. The busy one is refused because a newer state is still
    // waiting to be written.
    QVERIFY(files.expire(old, cutoff));
    QVERIFY(!files.expire(busy, cutoff));
    QVERIFY(!QFile::exists(old));
    QVERIFY(!files.get(old));
    QCOMPARE(*files.get(busy)->body, std::string("new"));
}

void StateFilesTest::nothing_is_stored_after_close()
{
    const QString path = folder_->file("internet/two/LATE0001.inf");
    StateFiles files(*folder_);
    QVERIFY(files.open());
    files.close();
    // After close a store is answered false rather than left unanswered.
    QVERIFY(!put_and_wait(files, path, "late"));
    // `put_now` refuses as well, and nothing reaches the disk.
    QVERIFY(!files.put_now(path, "late"));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(StateFilesTest)
#include "test_state_files.moc"
