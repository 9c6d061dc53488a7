#pragma once
// The game's short sounds, as the game window asks for them; the sound subsystem plays them.
#include <QString>

namespace trevonia {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a WAV file given by its full path, when game sounds are on and the file is there.
    virtual void Play_Sound(const QString& path) = 0;
};

} // namespace trevonia
