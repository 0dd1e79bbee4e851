// Documented in qt_file_watcher.h
#include "platform/qt/qt_file_watcher.h"

#include <QFileInfo>
#include <QSet>

QtFileWatcher::QtFileWatcher(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QtFileWatcher::Quiet);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &QtFileWatcher::Changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &QtFileWatcher::Changed);
}

void QtFileWatcher::Watch(const std::vector<std::string>& files) {
    m_files = files;
    m_timer.stop();
    m_burst.invalidate();
    Rewatch();
}

QStringList QtFileWatcher::WatchedPaths() const { return m_watcher.files() + m_watcher.directories(); }

void QtFileWatcher::Rewatch() {
    QSet<QString> wanted;
    for (const std::string& file : m_files) {
        const QString path = QString::fromStdString(file);
        const QFileInfo info(path);
        if (info.exists()) wanted.insert(path);
        const QString folder = info.absolutePath();
        if (QFileInfo(folder).isDir()) wanted.insert(folder);
    }
    // Paths watched already stay as they are: taking a watch off and putting
    // it on again at once can lose the events in between.
    const QStringList have = m_watcher.files() + m_watcher.directories();
    QStringList drop;
    for (const QString& path : have)
        if (!wanted.contains(path)) drop.append(path);
    if (!drop.isEmpty()) m_watcher.removePaths(drop);
    QStringList add;
    for (const QString& path : wanted)
        if (!have.contains(path)) add.append(path);
    if (!add.isEmpty()) m_watcher.addPaths(add);
}

void QtFileWatcher::Changed() {
    if (m_files.empty()) return;
    if (!m_burst.isValid()) m_burst.start();
    // Each change restarts the quiet time, but not past the latest moment.
    const qint64 left = kLatestMs - m_burst.elapsed();
    m_timer.start(int(std::max<qint64>(0, std::min<qint64>(kQuietMs, left))));
}

void QtFileWatcher::Quiet() {
    m_burst.invalidate();
    Rewatch();
    if (!NotifyChanged()) m_timer.start(kQuietMs);
}
