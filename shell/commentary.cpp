/*
 * Plays a random commentary clip now and then through a shared media player. Each Timer4 tick
 * draws from 1 to 5, and a 1 opens and plays one of the twelve clips. The player reporting the
 * clip's end, or a failure, closes the clip. The speaking callback hears only real changes, so the
 * music is ducked and restored once per clip.
 */
#include "shell/commentary.h"

#include "game/random_source.h"

namespace trevonia {

QString comment_file(const QString& programFolder, int clip)
{
    // Clip 3 becomes "03.mp3": two digits, padded with a zero.
    return programFolder + QStringLiteral("/gamedata/comments/%1.mp3").arg(clip, 2, 10, QLatin1Char('0'));
}

Commentary::Commentary(const QString& programFolder, RandomSource& random, MediaPlayer& player,
                       const Options& options)
    : folder_(programFolder), random_(random), player_(player), options_(options)
{
    player_.status = [this](qint64 position, qint64 length) {
        if (length > 0 && position >= length) {
            player_.stop();
            finish();
        }
    };
    // A clip that will not play is simply dropped; the timer brings another.
    player_.failed = [this] { finish(); };
}

void Commentary::Timer4_Timer()
{
    // A draw of 0.1 gives 1.5, truncated to 1, which starts a clip.
    CommentRoll = static_cast<int>(random_.next() * 5 + 1);
    if (CommentRoll == 1) CommentsChange();
}

void Commentary::CommentsChange()
{
    if (!options_.sounds) return;
    CommentRoll = static_cast<int>(random_.next() * CommentClips + 1);
    player_.open(comment_file(folder_, CommentRoll));
    clipOpen_ = true;
    player_.play();
    set_speaking(true);
}

void Commentary::play()
{
    player_.play();
    // Resuming marks speaking only while a clip is open, so resuming with nothing loaded leaves
    // the music at full volume.
    if (clipOpen_) set_speaking(true);
}

void Commentary::stop()
{
    player_.stop();
    set_speaking(false);
}

void Commentary::close()
{
    finish();
}

void Commentary::finish()
{
    clipOpen_ = false;
    player_.close();
    set_speaking(false);
}

void Commentary::set_speaking(bool on)
{
    // Repeated calls with the same state are dropped, so the callback sees each change once.
    if (on == speaking_) return;
    speaking_ = on;
    if (speaking) speaking(on);
}

} // namespace trevonia
