#include "shell/music.h"

#include "game/random_source.h"

namespace trevonia {

QString music_file(const QString& programFolder, int track)
{
    return programFolder + QStringLiteral("/gamedata/music/%1.mp3").arg(track, 2, 10, QLatin1Char('0'));
}

Music::Music(const QString& programFolder, RandomSource& random, MediaPlayer& player, const Options& options)
    : folder_(programFolder), random_(random), player_(player), options_(options)
{
    player_.status = [this](qint64 position, qint64 length) { status(position, length); };
    player_.failed = [this] { skip(); };
}

void Music::start_up()
{
    player_.open(music_file(folder_, 1));
    if (options_.music) play();
    MusicTrack = 1;
    NextMusicTrack = 1;
}

void Music::draw_next()
{
    while (NextMusicTrack == MusicTrack)
        NextMusicTrack = static_cast<int>(random_.next() * MusicTracks + 1);
    MusicTrack = NextMusicTrack;
    player_.open(music_file(folder_, MusicTrack));
}

void Music::MusicChange()
{
    draw_next();
    play();
}

void Music::play()
{
    playing_ = true;
    player_.play();
}

void Music::stop()
{
    playing_ = false;
    player_.stop();
}

void Music::close()
{
    playing_ = false;
    player_.close();
}

void Music::duck(bool lowered)
{
    player_.set_volume(lowered ? DuckedMusicVolume : 1.0);
}

void Music::status(qint64 position, qint64 length)
{
    if (length <= 0) return;
    failuresInRow_ = 0;
    if (position < length) return;
    stop();
    close();
    MusicChange();
}

void Music::skip()
{
    // A track that will not play makes way for the next one, quietly. When every track in turn
    // has failed the folder is broken, and trying on would only spin.
    const bool wasPlaying = playing_;
    player_.close();
    if (++failuresInRow_ >= MusicTracks) {
        playing_ = false;
        return;
    }
    draw_next();
    // Music switched off or paused stays silent; play() later starts the new track.
    if (wasPlaying) play();
}

} // namespace trevonia
