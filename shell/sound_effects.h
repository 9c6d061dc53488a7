#pragma once
// Short game sounds. A new sound cuts off the one still playing.
#include <QObject>
#include <QString>

class QSoundEffect;

namespace trevonia {

class SoundEffects : public QObject {
    Q_OBJECT
public:
    explicit SoundEffects(QObject* parent = nullptr);
    // Plays a WAV file given by its full path, when game sounds are on.
    virtual void Play_Sound(const QString& path);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    QSoundEffect* effect_ = nullptr;
    bool enabled_ = true;
};

} // namespace trevonia
