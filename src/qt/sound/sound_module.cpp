// The sound module, libpellix-sound.so: the only code that uses Qt
// Multimedia. QtSoundPlayer loads it when the first sound is played, so a
// run that plays none never loads Qt Multimedia and the audio libraries
// behind it (some thirty of them), which would otherwise be mapped and
// relocated before the first window shows.
//
// Its interface is three C functions (sound_module.h), looked up by name.
#include "qt/sound/sound_module.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

extern "C" {

void* PellixSoundCreate() {
    return new QSoundEffect;
}

void PellixSoundPlay(void* player, const char* path) {
    if (!player || !path) return;
    auto* effect = static_cast<QSoundEffect*>(player);
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(QFile::decodeName(path)));
    effect->play();
}

void PellixSoundDestroy(void* player) {
    delete static_cast<QSoundEffect*>(player);
}

}  // extern "C"
