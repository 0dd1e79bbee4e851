// Documented in live_reload.h
#include "view/live_reload.h"

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include "doc/document_content.h"
#include "doc/page_document.h"
#include "doc/picture_loader.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/file_watcher.h"
#include "view/frame_parts.h"
#include "view/history_commands.h"
#include "view/link_following.h"
#include "view/map_hover.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#include "view/page_view_adapter.h"

namespace {

// The page's files in the order they are met, each once (seen holds them).
void AddOnce(std::vector<std::string>& files, std::unordered_set<std::string>& seen, std::string path) {
    if (path.empty() || !seen.insert(path).second) return;
    files.push_back(std::move(path));
}

std::vector<FileStamp> StampsOf(const std::vector<std::string>& files) {
    std::vector<FileStamp> stamps;
    stamps.reserve(files.size());
    for (const std::string& file : files) stamps.push_back(StampOfFile(file));
    return stamps;
}

// The status line of the program, when there is a main frame.
void SetStatus(PageView& view, std::string_view text) {
    if (view.Frame()) view.Frame()->SetStatusText(std::string(text));
}

}  // namespace

// Documented in live_reload.h
std::string FileGoneStatus(std::string_view path) {
    return "File not found: " + std::string(path) + " (the page stays as it is until the file is back)";
}

// Documented in live_reload.h
FileStamp StampOfFile(const std::string& path) {
    struct stat info {};
    FileStamp stamp;
    if (::stat(path.c_str(), &info) != 0) return stamp;
    // A FIFO, a device or a file that cannot be read is no page and no
    // picture: it counts as missing (a folder reads as its listing).
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return stamp;
    if (::access(path.c_str(), R_OK) != 0) return stamp;
    stamp.exists = true;
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::uint64_t(info.st_size);
    stamp.modified = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

// Documented in live_reload.h
std::vector<std::string> PageFiles(const DocumentContent& content, const std::string& pagePath,
                                   std::string_view pageUrl) {
    std::vector<std::string> files;
    std::unordered_set<std::string> seen;
    AddOnce(files, seen, pagePath);
    for (const HtmlImage* image = content.imageHead; image != nullptr; image = image->next) {
        if (image->src.empty() || !IsLoadablePictureSource(image->src)) continue;
        if (!IsLocalUrl(AbsoluteUrl(pageUrl, image->src))) continue;
        AddOnce(files, seen, LocalPathOfUrl(AbsoluteFileUrl(pageUrl, image->src)));
    }
    for (const IsmapPicture& picture : IsmapPictures(content))
        AddOnce(files, seen, MapFilePath(pageUrl, picture.href));
    return files;
}

// Documented in live_reload.h
LiveReload::LiveReload(FileWatcher& watcher) : m_watcher(watcher) {
    m_watcher.SetChangeHandler([this] { return OnFilesChanged(); });
}

LiveReload::~LiveReload() {
    m_watcher.SetChangeHandler({});
}

// Documented in live_reload.h
void LiveReload::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (!m_enabled) {
        m_files.clear();
        m_stamps.clear();
        m_someGone = false;
        m_watcher.Watch({});
    } else if (m_view) {
        WatchShownPage();
    }
}

// Documented in live_reload.h
void LiveReload::PageShown(PageView& view) {
    m_view = &view;
    m_pagePath = view.Document().PathName();
    if (!m_reloadedPath.empty() && m_reloadedPath == m_pagePath) SetStatus(view, kReloadedStatus);
    m_reloadedPath.clear();
    if (m_enabled) WatchShownPage();
}

// Documented in live_reload.h
void LiveReload::PageGone(PageView& view) {
    // The files stay watched until the next page is shown: a reload closes
    // the old view just before (or after) its new one is shown.
    if (m_view == &view) m_view = nullptr;
}

void LiveReload::WatchShownPage() {
    m_someGone = false;
    if (!m_view || !m_view->Content() || m_pagePath.empty()) {
        m_files.clear();
        m_stamps.clear();
        m_watcher.Watch({});
        return;
    }
    m_files = PageFiles(*m_view->Content(), m_pagePath, m_view->ShownUrl());
    m_stamps = StampsOf(m_files);
    m_watcher.Watch(m_files);
}

// Documented in live_reload.h
bool LiveReload::OnFilesChanged() {
    if (!m_enabled || !m_view) return true;
    if (m_view->Ui().busy == 1 || m_view->Ui().reloading) return false;
    const std::vector<FileStamp> now = StampsOf(m_files);
    // A file that was there and is gone: the page stays as it is, and says so.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_stamps[i].exists && !now[i].exists) {
            m_someGone = true;
            SetStatus(*m_view, FileGoneStatus(m_files[i]));
            // The files that are there are watched again (a file renamed
            // away leaves the watcher's list), the gone one through its folder.
            m_watcher.Watch(m_files);
            return true;
        }
    }
    // Every file is there: a change since the page was shown, or the return
    // of a file that was gone, reloads it.
    if (now == m_stamps && !m_someGone) return true;
    Reload();
    return true;
}

void LiveReload::Reload() {
    PageView& view = *m_view;
    LinkServices* services = view.Services().links;
    if (!services) return;
    const ScrollPlace place = view.Place();
    PageDocument* before = &view.Document();
    m_reloadedPath = m_pagePath;
    m_someGone = false;
    {
        PageViewAdapter link(view);
        // Reload's own open: no history entry, the shown URL untouched. The
        // view may be gone when it returns.
        ReloadPage(link, view.History(), *services);
    }
    PageDocument* after = services->host.Shown().document;
    if (!after || after == before) {
        // The file could not be read again: the page stays as it was.
        m_reloadedPath.clear();
        m_stamps = StampsOf(m_files);
        return;
    }
    // The new view starts where the old one was, in pixels; its next full
    // pass lays the page out from there.
    if (PageViewInterface* shown = services->host.ViewOf(after)) shown->StartAt(place);
}

// Documented in live_reload.h
