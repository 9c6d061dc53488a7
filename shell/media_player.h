#pragma once
// What the music and the commentary need of an MP3 player. The game's player wraps Qt Multimedia;
// tests drive a fake.
#include <QString>
#include <functional>

namespace trevonia {

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    // Loads a file without playing it.
    virtual void open(const QString& path) = 0;
    virtual void play() = 0;
    // Halts where it is: a later play() carries on from there.
    virtual void stop() = 0;
    virtual void close() = 0;
    // Loudness of whatever plays, now and in later files: 1 is full, 0 silent, in linear gain.
    virtual void set_volume(double gain) = 0;

    // Notifications come later from the event loop, never from inside one of the commands above.
    // Now and then while a file plays, and once when it has played to its end (position == length).
    std::function<void(qint64 position, qint64 length)> status;
    // The file is missing or cannot be played.
    std::function<void()> failed;
};

} // namespace trevonia
