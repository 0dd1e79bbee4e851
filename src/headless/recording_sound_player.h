// RecordingSoundPlayer: a sound player without sound, for the tests and
// pellix-tool: it keeps the path of every file it was asked to play.
#pragma once

#include <string>
#include <vector>

#include "platform/sound_player.h"

class RecordingSoundPlayer final : public SoundPlayer {
public:
    void PlayAsync(const std::string& path) override { played.push_back(path); }

    std::vector<std::string> played;
};
