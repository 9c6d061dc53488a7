#pragma once
// Spoken commentary during a game: now and then one of the clips, when game sounds are on.
#include "shell/media_player.h"
#include "shell/options.h"

namespace trevonia {

class RandomSource;

constexpr int CommentClips = 12;
QString comment_file(const QString& programFolder, int clip);

class Commentary {
public:
    Commentary(const QString& programFolder, RandomSource& random, MediaPlayer& player,
               const Options& options);

    // Each tick of the game window's Timer4: one chance in five of a clip.
    void Timer4_Timer();
    // Draws a clip and plays it; a clip still playing gives way to it.
    void CommentsChange();

    void play() { player_.play(); }
    void stop() { player_.stop(); }
    void close() { player_.close(); }

    int CommentRoll = 0;

private:
    QString folder_;
    RandomSource& random_;
    MediaPlayer& player_;
    const Options& options_;
};

} // namespace trevonia
