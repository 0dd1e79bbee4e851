// Live reload: while a page is shown, a change on disk to its file, to one
// of its pictures or to the map file of one of its ismap links reloads it by
// itself: the same page at the same scroll position, with no history step
// (Reload's own open), and "Reloaded." in the status line once its picture
// pass is done. A watched file that disappears, or can no longer be read as
// what it was (it became a FIFO, a link to a device, a file without read
// permission), leaves the page as it is with a status text naming the file
// and no message box; the page reloads when it is back.
//
// The platform's FileWatcher tells when something changed; what changed is
// decided here, by comparing each file's identity, size and modification
// time with what they were when the page was shown (a change in a watched
// folder that touches none of the page's files does nothing).
//
// The option (Options > Reload When Files Change) is on at start and kept in
// memory for the run only: it is no setting of the settings file.
//
// The application owns the one LiveReload of the program and gives it to
// the page views with their services (ViewServices::liveReload); they tell
// it when a page has been shown (its picture pass ended) and when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PageView;
class FileWatcher;
struct DocumentContent;
struct LinkServices;

inline constexpr std::string_view kReloadedStatus = "Reloaded.";
// The status text while a file of the page is missing.
std::string FileGoneStatus(std::string_view path);

// What a file is on disk: whether it is there to be read (a regular file or
// a folder that can be read; a FIFO, a device, a socket or a file that
// cannot be read counts as missing), and its device, inode, size and
// modification time (nanoseconds) when it is.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const std::string& path);

// The files a page depends on: its own file (pagePath), its local GIF and BMP
// pictures and the local map files of its ismap links, resolved against
// pageUrl as the picture pass and a click resolve them; each once.
std::vector<std::string> PageFiles(const DocumentContent& content, const std::string& pagePath,
                                   std::string_view pageUrl);

class LiveReload {
public:
    // watcher must outlive this object; its change handler is set here.
    explicit LiveReload(FileWatcher& watcher);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    bool Enabled() const { return m_enabled; }
    // Off: nothing is watched. On: the page shown is watched from now on.
    void SetEnabled(bool enabled);

    // The view's page has been shown (its picture pass ended): its files are
    // watched, their stamps taken; after a live reload of that page the
    // status line says kReloadedStatus.
    void PageShown(PageView& view);
    // The view goes: it is no longer watched.
    void PageGone(PageView& view);

    // A burst of changes on disk (the watcher's handler). Returns false when
    // the program is busy (a link action, the picture pass or a reload runs)
    // and the watcher should ask again.
    bool OnFilesChanged();

    // The files watched now.
    const std::vector<std::string>& WatchedFiles() const { return m_files; }

private:
    void WatchShownPage();
    void Reload();

    FileWatcher& m_watcher;
    bool m_enabled = true;
    PageView* m_view = nullptr;
    std::string m_pagePath;
    std::vector<std::string> m_files;
    std::vector<FileStamp> m_stamps;
    bool m_someGone = false;
    // The path of a page being reloaded by this object: its next PageShown
    // says kReloadedStatus.
    std::string m_reloadedPath;
};
