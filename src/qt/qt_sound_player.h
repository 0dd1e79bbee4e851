// QtSoundPlayer: sound files played through Qt Multimedia's QSoundEffect,
// without waiting. One effect is kept: a new sound stops the one playing.
// A file QSoundEffect cannot play (not a WAV file, no audio device) is
// silently ignored.
//
// Qt Multimedia lives in the sound module (sound/sound_module.h), loaded on
// the first sound: a run that plays no sound neither loads nor starts it.
// Without the module, sounds are silently not played, as any other failure.
#pragma once

#include <string>

#include "platform/sound_player.h"

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    void PlayAsync(const std::string& path) override;

private:
    // Loads the module and makes the player; false when either fails (then
    // it is not tried again).
    bool Load();

    void* m_module = nullptr;
    void* m_player = nullptr;
    bool m_tried = false;
    void (*m_play)(void*, const char*) = nullptr;
    void (*m_destroy)(void*) = nullptr;
};
