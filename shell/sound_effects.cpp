#include "shell/sound_effects.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace trevonia {

SoundEffects::SoundEffects(QObject* parent) : QObject(parent) {}

void SoundEffects::Play_Sound(const QString& path)
{
    if (!enabled_ || !QFileInfo::exists(path)) return;
    if (!effect_) effect_ = new QSoundEffect(this);
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play();
}

} // namespace trevonia
