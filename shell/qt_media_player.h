#pragma once
// The MP3 player of the music and the commentary, on Qt Multimedia. Without a sound device it
// still loads, runs and reports, silently.
#include "shell/media_player.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

namespace trevonia {

class QtMediaPlayer : public QObject, public MediaPlayer {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    void open(const QString& path) override;
    void play() override;
    void stop() override;
    void close() override;
    void set_volume(double gain) override;

    bool isOpen() const { return open_; }
    bool isPlaying() const;
    qint64 position() const;
    double volume() const;

private:
    void report_failure();

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    bool open_ = false;
    int generation_ = 0;
};

} // namespace trevonia
