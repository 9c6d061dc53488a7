#include "shell/commentary.h"

#include "game/random_source.h"

namespace trevonia {

QString comment_file(const QString& programFolder, int clip)
{
    return programFolder + QStringLiteral("/gamedata/comments/%1.mp3").arg(clip, 2, 10, QLatin1Char('0'));
}

Commentary::Commentary(const QString& programFolder, RandomSource& random, MediaPlayer& player,
                       const Options& options)
    : folder_(programFolder), random_(random), player_(player), options_(options)
{
    player_.status = [this](qint64 position, qint64 length) {
        if (length > 0 && position >= length) {
            player_.stop();
            player_.close();
        }
    };
    // A clip that will not play is simply dropped; the timer brings another.
    player_.failed = [this] { player_.close(); };
}

void Commentary::Timer4_Timer()
{
    CommentRoll = static_cast<int>(random_.next() * 5 + 1);
    if (CommentRoll == 1) CommentsChange();
}

void Commentary::CommentsChange()
{
    if (!options_.sounds) return;
    CommentRoll = static_cast<int>(random_.next() * CommentClips + 1);
    player_.open(comment_file(folder_, CommentRoll));
    player_.play();
}

} // namespace trevonia
