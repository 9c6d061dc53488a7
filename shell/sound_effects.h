#pragma once
// Short game sounds. A new sound cuts off the one still playing.
#include "game/sound_player.h"

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

namespace trevonia {

class SoundEffects : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit SoundEffects(QObject* parent = nullptr);
    // Plays a WAV file given by its full path, when game sounds are on and the file is there.
    void Play_Sound(const QString& path) override;
    // Game sounds on or off ("Ігрові звуки" of the options).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

protected:
    // Hands the file to the WAV player; returns at once.
    virtual void start_effect(const QString& path);

private:
    // One loaded effect per file: step.wav sounds five times a second during a move.
    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* current_ = nullptr;
    bool enabled_ = true;
};

} // namespace trevonia
