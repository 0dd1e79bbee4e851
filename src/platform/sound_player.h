// SoundPlayer: playing a sound file, the stand-in for sndPlaySound with
// SND_ASYNC. The sound starts and the call returns at once; a file that
// cannot be played is silently ignored, as the callers ignore the result.
// The Qt layer plays through QSoundEffect; tests use a recording double.
#pragma once

#include <string>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts playing the file at path without waiting for it to end. A
    // sound still playing is stopped first.
    virtual void PlayAsync(const std::string& path) = 0;
};
