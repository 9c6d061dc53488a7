#pragma once
// Background music: track 01 first, then track after track, never the same one twice in a row.
#include "shell/media_player.h"
#include "shell/options.h"

namespace trevonia {

class RandomSource;

constexpr int MusicTracks = 18;
// The music's gain while the commentator speaks: about 9 dB down, so the words stay clear.
constexpr double DuckedMusicVolume = 0.35;
QString music_file(const QString& programFolder, int track);

class Music {
public:
    Music(const QString& programFolder, RandomSource& random, MediaPlayer& player, const Options& options);

    // The start window's load: track 01, playing when the music is on.
    void start_up();
    // Draws the next track, opens it and plays it.
    void MusicChange();

    void play();
    void stop();
    void close();
    // Lowers the music under a commentary clip, or brings it back; never starts or stops it.
    void duck(bool lowered);

    int MusicTrack = 1;
    int NextMusicTrack = 1;

private:
    void draw_next();
    void status(qint64 position, qint64 length);
    void skip();

    QString folder_;
    RandomSource& random_;
    MediaPlayer& player_;
    const Options& options_;
    bool playing_ = false;
    int failuresInRow_ = 0;
};

} // namespace trevonia
