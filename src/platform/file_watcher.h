// FileWatcher: tells the program that files it shows have changed on disk.
// The caller names the files; the watcher follows each file and the folder
// it lies in, so that a file that is deleted, renamed over (as editors save)
// or made anew is seen as well as one written in place. A burst of changes
// is told once, after it has quietened (the Qt watcher waits about 150 ms,
// and never more than half a second after the first change).
//
// The Qt layer watches with inotify (QtFileWatcher); HeadlessFileWatcher (below)
// is told nothing by the disk: the tests fire it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class FileWatcher {
public:
    virtual ~FileWatcher() = default;

    // Watches exactly files (local paths, existing or not) and their
    // folders, in place of what was watched before. Empty: nothing.
    virtual void Watch(const std::vector<std::string>& files) = 0;

    // Runs on the user-interface thread once per burst of changes. It
    // returns false when it could not act now (the program was busy): the
    // watcher then asks again a little later.
    void SetChangeHandler(std::function<bool()> handler) { m_handler = std::move(handler); }

protected:
    // Runs the handler; true when there is none or it acted.
    bool NotifyChanged() { return !m_handler || m_handler(); }

private:
    std::function<bool()> m_handler;
};

// The watcher of the tests and of pellix-tool: records what it is asked to
// watch; Fire() stands for a burst of changes on disk.
class HeadlessFileWatcher final : public FileWatcher {
public:
    void Watch(const std::vector<std::string>& files) override {
        watched = files;
        ++watchCalls;
    }
    bool Fire() { return NotifyChanged(); }

    std::vector<std::string> watched;
    int watchCalls = 0;
};
