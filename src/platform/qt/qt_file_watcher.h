// QtFileWatcher: the FileWatcher of the program, on QFileSystemWatcher. It
// watches each named file and the folder it lies in, so that an editor that
// writes a new file and renames it over the old one (which ends the watch on
// the old file) is followed, and a file that was deleted is seen when it is
// made again. Changes are gathered: the handler runs once a burst has been
// quiet for kQuietMs, and at the latest kLatestMs after its first change.
// A handler that could not act (false) is asked again after kQuietMs.
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/file_watcher.h"

class QtFileWatcher final : public QObject, public FileWatcher {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 150;
    static constexpr int kLatestMs = 400;

    explicit QtFileWatcher(QObject* parent = nullptr);
    void Watch(const std::vector<std::string>& files) override;

    // The paths QFileSystemWatcher follows now (files and folders).
    QStringList WatchedPaths() const;

private:
    void Changed();
    void Quiet();
    // Watches again the named files that exist (a file replaced by a rename
    // leaves the list) and their folders.
    void Rewatch();

    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    QElapsedTimer m_burst;
    std::vector<std::string> m_files;
};
