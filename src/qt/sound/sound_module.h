// The three entry points of the sound module libpellix-sound.so, with C
// linkage so that QtSoundPlayer finds them by name once it has loaded it.
//   PellixSoundCreate: a new player (one QSoundEffect);
//   PellixSoundPlay: stops what the player plays and starts the file at path
//     (a file it cannot play, or no audio device, is silently ignored);
//   PellixSoundDestroy: ends the player.
#pragma once

extern "C" {
__attribute__((visibility("default"))) void* PellixSoundCreate();
__attribute__((visibility("default"))) void PellixSoundPlay(void* player, const char* path);
__attribute__((visibility("default"))) void PellixSoundDestroy(void* player);
}

// The module's file name; QtSoundPlayer looks for it beside the program and
// then in the installed module directory.
inline constexpr const char* kSoundModuleFile = "libpellix-sound.so";
