// Documented in qt_sound_player.h
#include "qt/qt_sound_player.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include "qt/sound/sound_module.h"

#ifndef PELLIX_SOUND_MODULE_FROM_BIN
#define PELLIX_SOUND_MODULE_FROM_BIN "../lib/pellix"
#endif

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() {
    if (m_player && m_destroy) m_destroy(m_player);
    // The module stays loaded: Qt Multimedia keeps threads and objects of its
    // own that must not lose their code while the program runs down.
}

bool QtSoundPlayer::Load() {
    m_tried = true;
    // Beside the program (a build tree), then where it is installed.
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kSoundModuleFile);
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/" PELLIX_SOUND_MODULE_FROM_BIN "/") +
                              QLatin1String(kSoundModuleFile);
    for (const QString& candidate : {besideProgram, installed}) {
        if (candidate.startsWith(QLatin1Char('/')) && QFile::exists(candidate)) {
            m_module = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
            if (m_module) break;
        }
    }
    if (!m_module) return false;
    auto create = reinterpret_cast<void* (*)()>(dlsym(m_module, "PellixSoundCreate"));
    m_play = reinterpret_cast<void (*)(void*, const char*)>(dlsym(m_module, "PellixSoundPlay"));
    m_destroy = reinterpret_cast<void (*)(void*)>(dlsym(m_module, "PellixSoundDestroy"));
    if (!create || !m_play || !m_destroy) return false;
    m_player = create();
    return m_player != nullptr;
}

void QtSoundPlayer::PlayAsync(const std::string& path) {
    // Loaded on first use, so that a program that plays no sound loads no
    // audio library and opens no audio device.
    if (!m_player && (m_tried || !Load())) return;
    m_play(m_player, path.c_str());
}
