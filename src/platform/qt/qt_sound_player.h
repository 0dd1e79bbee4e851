// QtSoundPlayer: sound files played through Qt Multimedia's QSoundEffect,
// without waiting. One effect is kept: a new sound stops the one playing.
// A file QSoundEffect cannot play (not a WAV file, no audio device) is
// silently ignored.
#pragma once

#include <memory>

#include "platform/sound_player.h"

class QSoundEffect;

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void PlayAsync(const std::string& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
