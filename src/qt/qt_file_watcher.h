// QtFileWatcher: the FileWatcher of the program, on Linux's inotify with a
// QSocketNotifier in the Qt event loop. It watches the folders the named
// files lie in, each once however many files share it, and tells a change
// to one of the named files among the folder's events (written, its
// attributes changed, made, deleted, renamed away or over). Watching the
// folder rather than the file follows an editor that writes a new file and
// renames it over the old one, and sees a deleted file made again. A named
// file that is a symbolic link is followed in the folder of the file it
// points to as well. Changes are gathered: the handler runs once a burst has
// been quiet for kQuietMs, and at the latest kLatestMs after its first
// change. A handler that could not act (false) is asked again after kQuietMs.
//
// The files and folders are kept in hash sets and maps, so that a page of
// many thousand pictures costs as many look-ups, not as many searches of a
// list.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_watcher.h"

class QtFileWatcher final : public QObject, public FileWatcher {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 150;
    static constexpr int kLatestMs = 400;

    explicit QtFileWatcher(QObject* parent = nullptr);
    ~QtFileWatcher() override;
    void Watch(const std::vector<std::string>& files) override;

    // The folders watched now.
    QStringList WatchedPaths() const;

private:
    void Changed();
    void Quiet();
    // Reads the events waiting on the inotify descriptor.
    void ReadEvents();
    // Watches the folders of the named files that exist now (a folder made
    // again since, or one that came later), and no other.
    void Rewatch();

    int m_inotify = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timer;
    QElapsedTimer m_burst;
    std::vector<std::string> m_files;
    // The named files (and the files their links point to), absolute.
    QSet<QString> m_names;
    // The names of each watched folder by its watch descriptor (two names
    // of one folder share its watch), and the descriptor of each name.
    std::unordered_map<int, QStringList> m_foldersOf;
    QHash<QString, int> m_watchOf;
};
