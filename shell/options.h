#pragma once
// The three switches of the options window, read wherever a sound is about to start.
namespace trevonia {

struct Options {
    bool music = true;    // "Вкл" of Музика, Option2(0)
    bool sounds = true;   // "Ігрові звуки", Check1(0): effects and commentary clips
    bool comments = true; // "Коментарі", Check1(1): the commentary timer
};

} // namespace trevonia
