#include "shell/qt_media_player.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace trevonia {

QtMediaPlayer::QtMediaPlayer(QObject* parent)
    : QObject(parent), player_(new QMediaPlayer(this)), output_(new QAudioOutput(this))
{
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // The end itself is told once, by the end-of-media status below.
        const qint64 length = player_->duration();
        if (open_ && length > 0 && position < length && status) status(position, length);
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (!open_) return;
        if (s == QMediaPlayer::EndOfMedia) {
            // The last position report may fall short of the length; the end is the end.
            const qint64 length = qMax<qint64>(1, qMax(player_->duration(), player_->position()));
            if (status) status(length, length);
        } else if (s == QMediaPlayer::InvalidMedia) {
            report_failure();
        }
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (open_ && error != QMediaPlayer::NoError) report_failure();
    });
}

QtMediaPlayer::~QtMediaPlayer()
{
    // gstreamer's threads must be gone before the application is.
    player_->stop();
    delete player_;
}

void QtMediaPlayer::open(const QString& path)
{
    open_ = false;
    ++generation_;
    player_->stop();
    // A missing file never reaches gstreamer: it would stall the next load by a second.
    if (!QFileInfo(path).isFile()) {
        player_->setSource(QUrl());
        report_failure();
        return;
    }
    open_ = true;
    player_->setSource(QUrl::fromLocalFile(path));
}

void QtMediaPlayer::play()
{
    if (open_) player_->play();
}

void QtMediaPlayer::stop()
{
    if (open_) player_->pause();
}

void QtMediaPlayer::close()
{
    open_ = false;
    ++generation_;
    player_->stop();
    player_->setSource(QUrl());
}

void QtMediaPlayer::set_volume(double gain)
{
    output_->setVolume(float(gain));
}

double QtMediaPlayer::volume() const
{
    return output_->volume();
}

bool QtMediaPlayer::isPlaying() const
{
    return open_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

qint64 QtMediaPlayer::position() const
{
    return player_->position();
}

void QtMediaPlayer::report_failure()
{
    // Once per file: the error and the invalid status both arrive for the same trouble. Reported
    // from the event loop, and only while no other file has been opened since.
    open_ = false;
    QTimer::singleShot(0, this, [this, generation = generation_] {
        if (generation == generation_ && failed) failed();
    });
}

} // namespace trevonia
