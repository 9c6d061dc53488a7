#pragma once
// Spoken commentary during a game: now and then one of the clips, when game sounds are on.
#include "shell/media_player.h"
#include "shell/options.h"

#include <functional>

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

    // Carries on with a clip cut off by a pause.
    void play();
    void stop();
    void close();

    int CommentRoll = 0;
    // Told true when a clip starts sounding and false when it stops, ends or fails, so the music
    // can make room for the words.
    std::function<void(bool)> speaking;

private:
    void set_speaking(bool on);
    void finish();

    QString folder_;
    RandomSource& random_;
    MediaPlayer& player_;
    const Options& options_;
    bool clipOpen_ = false;
    bool speaking_ = false;
};

} // namespace trevonia
