// Every file the game plays is there, decodes, and suits the player that plays it: effects are
// 16-bit PCM WAV for the effect player, music and commentary are MP3 of a sensible length.
#include "shell/commentary.h"
#include "shell/music.h"

#include <QAudioDecoder>
#include <QEventLoop>
#include <QFile>
#include <QSoundEffect>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cmath>

using namespace trevonia;

namespace {

const QString ProgramFolder = QStringLiteral(TREVONIA_PROGRAM_FOLDER);

struct Wav {
    QString error;
    int format = 0, channels = 0, rate = 0, bits = 0;
    qint64 frames = 0;
    double peakDb = -200; // loudest 16-bit sample, dB below full scale
};

quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

Wav read_wav(const QByteArray& b)
{
    Wav w;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return {QStringLiteral("not RIFF/WAVE")};
    if (u32(b, 4) + 8 != quint32(b.size())) return {QStringLiteral("RIFF size disagrees with the file")};
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qint64 size = u32(b, at + 4);
        const qsizetype body = at + 8;
        if (body + size > b.size())
            return {QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id))};
        if (id == "fmt ") {
            if (size < 16) return {QStringLiteral("short fmt chunk")};
            w.format = u16(b, body);
            w.channels = u16(b, body + 2);
            w.rate = int(u32(b, body + 4));
            const quint32 byteRate = u32(b, body + 8);
            const int blockAlign = u16(b, body + 12);
            w.bits = u16(b, body + 14);
            if (blockAlign != w.channels * w.bits / 8 || byteRate != quint32(w.rate * blockAlign))
                return {QStringLiteral("inconsistent fmt chunk")};
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return {QStringLiteral("data before fmt")};
            const int blockAlign = w.channels * w.bits / 8;
            if (blockAlign == 0 || size % blockAlign != 0) return {QStringLiteral("data not whole frames")};
            w.frames = size / blockAlign;
            if (w.bits == 16) {
                int peak = 0;
                for (qsizetype i = body; i + 1 < body + size; i += 2)
                    peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(b.constData() + i))));
                if (peak > 0) w.peakDb = 20 * std::log10(peak / 32768.0);
            }
            return w;
        }
        at = body + size + (size & 1);
    }
    return {QStringLiteral("no data chunk")};
}

struct Mp3 {
    QString error;
    int frames = 0;
    int rate = 0;
    double seconds = 0;
};

// Walks the MPEG audio frames from the first to the last byte: a file that does not parse end to
// end is cut short or is not what it claims to be.
Mp3 read_mp3(const QByteArray& b)
{
    static const int bitratesV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int bitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int ratesV1[] = {44100, 48000, 32000, 0};
    Mp3 m;
    qsizetype at = 0;
    if (b.startsWith("ID3") && b.size() >= 10) {
        const qsizetype size = (b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f);
        at = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    qint64 samples = 0;
    while (at < b.size()) {
        if (b.size() - at == 128 && b.mid(at, 3) == "TAG") break;
        if (b.size() - at < 4) return {QStringLiteral("stray bytes at the end")};
        const quint32 h = qFromBigEndian<quint32>(b.constData() + at);
        const int version = (h >> 19) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int layer = (h >> 17) & 3;   // 1: layer III
        const int bitrateIndex = (h >> 12) & 15;
        const int rateIndex = (h >> 10) & 3;
        if ((h >> 21) != 0x7ff || version == 1 || layer != 1 || rateIndex == 3 || bitrateIndex == 0 ||
            bitrateIndex == 15)
            return {QStringLiteral("no layer III frame at byte %1").arg(at)};
        const bool v1 = version == 3;
        const int rate = ratesV1[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
        const int bitrate = (v1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
        if (m.rate && rate != m.rate) return {QStringLiteral("sample rate changes at byte %1").arg(at)};
        m.rate = rate;
        const int length = (v1 ? 144 : 72) * bitrate / rate + ((h >> 9) & 1);
        if (at + length > b.size()) return {QStringLiteral("last frame cut short")};
        samples += v1 ? 1152 : 576;
        ++m.frames;
        at += length;
    }
    if (m.frames == 0) return {QStringLiteral("no frames")};
    m.seconds = double(samples) / m.rate;
    return m;
}

// Decodes the whole file with the game's media backend; the decoded length in seconds, or -1.
double decode(const QString& path, QString* error)
{
    QAudioDecoder decoder;
    // Asking for interleaved 16-bit output makes gstreamer convert; its own choice does not link.
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(44100);
    format.setChannelCount(2);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    qint64 frames = 0;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] { frames += decoder.read().frameCount(); });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     &QEventLoop::quit);
    // Only a guard against a decoder that hangs; a healthy one is done in well under a second.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    decoder.start();
    loop.exec();
    if (!finished) {
        *error = decoder.error() != QAudioDecoder::NoError ? decoder.errorString()
                                                           : QStringLiteral("decoding never finished");
        return -1;
    }
    return double(frames) / format.sampleRate();
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class AudioFilesTest : public QObject {
    Q_OBJECT

private slots:
    void effects_are_16_bit_pcm_wav_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* name :
             {"choice", "step", "boom_red", "boom_blue", "boom_green", "ok", "blank", "turn"})
            QTest::newRow(name) << ProgramFolder +
                                       QStringLiteral("/gamedata/sounds/%1.wav").arg(QLatin1String(name));
    }
    void effects_are_16_bit_pcm_wav()
    {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const Wav w = read_wav(contents(path));
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QCOMPARE(w.format, 1); // PCM
        QCOMPARE(w.bits, 16);
        QVERIFY(w.channels == 1 || w.channels == 2);
        QVERIFY(w.rate >= 8000 && w.rate <= 48000);
        QVERIFY(w.frames > 0);
        // Effects sit under the music and the commentator rather than jump out of the game, and
        // each one, the hover click too, is loud enough to be heard.
        QVERIFY2(w.peakDb <= -5.5 && w.peakDb >= -16,
                 qPrintable(QStringLiteral("peak %1 dBFS").arg(w.peakDb)));

        QSoundEffect effect;
        effect.setSource(QUrl::fromLocalFile(path));
        QTRY_VERIFY_WITH_TIMEOUT(
            effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error, 10000);
        QCOMPARE(effect.status(), QSoundEffect::Ready);
    }

    void music_and_commentary_decode_at_their_length_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("shortest");
        QTest::addColumn<double>("longest");
        for (int n = 1; n <= MusicTracks; ++n)
            QTest::addRow("music %02d", n) << music_file(ProgramFolder, n) << 45.0 << 600.0;
        // A clip is a phrase, over before the next one could come.
        for (int n = 1; n <= CommentClips; ++n)
            QTest::addRow("comment %02d", n) << comment_file(ProgramFolder, n) << 0.3 << 10.0;
    }
    void music_and_commentary_decode_at_their_length()
    {
        QFETCH(QString, path);
        QFETCH(double, shortest);
        QFETCH(double, longest);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const Mp3 m = read_mp3(contents(path));
        QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
        QVERIFY2(m.seconds >= shortest && m.seconds <= longest, qPrintable(QString::number(m.seconds)));

        QString error;
        const double decoded = decode(path, &error);
        QVERIFY2(decoded >= 0, qPrintable(error));
        // The decoder drops the encoder's padding; anything more is lost sound.
        QVERIFY2(qAbs(decoded - m.seconds) < 0.2,
                 qPrintable(QStringLiteral("frames say %1 s, decoded %2 s").arg(m.seconds).arg(decoded)));
    }
};

QTEST_GUILESS_MAIN(AudioFilesTest)
#include "test_audio_files.moc"
