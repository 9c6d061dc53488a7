#pragma once
// An MP3 player that only remembers what it was told; the test plays the event loop's part.
#include "shell/media_player.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace trevonia {

class FakeMediaPlayer : public MediaPlayer {
public:
    void open(const QString& path) override
    {
        const QFileInfo info(path);
        file = info.dir().dirName() + '/' + info.fileName();
        log << "open " + file;
        isOpen = true;
        playing = false;
    }
    void play() override
    {
        log << QStringLiteral("play");
        playing = isOpen;
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        playing = false;
    }
    void close() override
    {
        log << QStringLiteral("close");
        isOpen = false;
        playing = false;
    }
    // Not logged: the volume is a level, and the order of commands is what the log is for.
    void set_volume(double gain) override { volume = gain; }

    // The open file has played to its end.
    void reach_end(qint64 length = 50000) { status(length, length); }
    void report(qint64 position, qint64 length) { status(position, length); }
    void fail() { failed(); }
    // What was said since the last look.
    QStringList take()
    {
        QStringList said = log;
        log.clear();
        return said;
    }

    QStringList log;
    QString file; // e.g. "music/07.mp3"
    bool isOpen = false;
    bool playing = false;
    double volume = 1;
};

} // namespace trevonia
