// Documented in qt_file_watcher.h
#include "qt/qt_file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace {

// What a folder's watch reports: changes to the files in it, and the
// folder itself going.
constexpr uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The path of the file name in folder.
QString InFolder(const QString& folder, const char* name) {
    return folder.endsWith('/') ? folder + QFile::decodeName(name) : folder + '/' + QFile::decodeName(name);
}

}  // namespace

QtFileWatcher::QtFileWatcher(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QtFileWatcher::Quiet);
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_inotify, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &QtFileWatcher::ReadEvents);
    }
}

QtFileWatcher::~QtFileWatcher() {
    m_notifier.reset();
    if (m_inotify >= 0) ::close(m_inotify);
}

void QtFileWatcher::Watch(const std::vector<std::string>& files) {
    m_files = files;
    m_names.clear();
    for (const std::string& file : m_files) {
        const QFileInfo info(QString::fromStdString(file));
        m_names.insert(info.absoluteFilePath());
        if (info.isSymLink()) m_names.insert(QFileInfo(info.symLinkTarget()).absoluteFilePath());
    }
    m_timer.stop();
    m_burst.invalidate();
    Rewatch();
}

QStringList QtFileWatcher::WatchedPaths() const {
    return m_watchOf.keys();
}

void QtFileWatcher::Rewatch() {
    if (m_inotify < 0) return;
    QSet<QString> wanted;
    for (const QString& name : m_names) wanted.insert(QFileInfo(name).absolutePath());
    // Folders watched already stay as they are: taking a watch off and
    // putting it on again at once can lose the events in between.
    for (auto it = m_watchOf.begin(); it != m_watchOf.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        const auto names = m_foldersOf.find(it.value());
        if (names != m_foldersOf.end()) {
            names->second.removeOne(it.key());
            if (names->second.isEmpty()) {
                inotify_rm_watch(m_inotify, it.value());
                m_foldersOf.erase(names);
            }
        }
        it = m_watchOf.erase(it);
    }
    for (const QString& folder : wanted) {
        if (m_watchOf.contains(folder)) continue;
        // A folder that is not there (now) is not watched.
        const int wd = inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), kFolderEvents);
        if (wd < 0) continue;
        m_foldersOf[wd].append(folder);
        m_watchOf.insert(folder, wd);
    }
}

void QtFileWatcher::ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            const auto folders = m_foldersOf.find(event->wd);
            if (folders == m_foldersOf.end()) continue;
            if (event->mask & IN_IGNORED) {
                // The folder went (or was renamed): its watch is over, and
                // its files are gone from where the page names them.
                for (const QString& folder : folders->second) m_watchOf.remove(folder);
                m_foldersOf.erase(folders);
                changed = true;
                continue;
            }
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                changed = true;
                continue;
            }
            if (event->len == 0) continue;
            for (const QString& folder : folders->second)
                if (m_names.contains(InFolder(folder, event->name))) changed = true;
        }
    }
    if (changed) Changed();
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
