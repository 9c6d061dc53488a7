#include "shell/sound_effects.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace trevonia {

SoundEffects::SoundEffects(QObject* parent) : QObject(parent) {}

void SoundEffects::Play_Sound(const QString& path)
{
    if (!enabled_ || !QFileInfo(path).isFile()) return;
    start_effect(path);
}

void SoundEffects::start_effect(const QString& path)
{
    QSoundEffect*& effect = effects_[path];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    if (current_ && current_ != effect) current_->stop();
    // Stopping first makes the same sound start over instead of being ignored.
    effect->stop();
    effect->play();
    current_ = effect;
}

} // namespace trevonia
