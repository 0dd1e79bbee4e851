// Documented in qt_sound_player.h
#include "platform/qt/qt_sound_player.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::PlayAsync(const std::string& path) {
    // Made on first use, so that a program that plays no sound opens no
    // audio device.
    if (!m_effect) m_effect = std::make_unique<QSoundEffect>();
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
    m_effect->play();
}
