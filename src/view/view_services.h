// What the program gives every page view when it makes it, besides the page,
// the settings and the history: the services that the view's pointer
// handlers and commands reach (link following, the dialogs, the font
// dialog), live reload, the pointer shown over links, and the View and Options switches
// that apply to every open page. The application owns the one record and
// fills it at start-up; a view reads it when an event or command comes, so a
// view made before start-up ends (the first page) sees what start-up set
// after it.
#pragma once

#include "platform/view_window.h"

class AppDialogs;
class FontChooser;
class LiveReload;
struct LinkServices;

// The switches of the page views, kept for the run (no setting of the
// settings file).
struct PageViewOptions {
    // View > Show Map Regions: the outlines of the image maps' regions are
    // drawn over every page after its pass. Off at start.
    bool showMapRegions = false;
    // Options > Reload When Files Change: live reload follows it. On at start.
    bool reloadWhenFilesChange = true;
};

struct ViewServices {
    // What the pointer handlers and the page's commands work with; null
    // (clicks and those commands do nothing) until start-up sets it.
    LinkServices* links = nullptr;
    // The dialogs and the font dialog of the view's commands; null until set.
    AppDialogs* dialogs = nullptr;
    FontChooser* fonts = nullptr;
    // Live reload of the page shown, which the view tells when its page has
    // been shown (its picture pass ended) and when it goes; null (nobody is
    // told) without a file watcher, and before start-up and after its end.
    LiveReload* liveReload = nullptr;
    // The pointer shown over links.
    ViewCursor linkCursor = ViewCursor::Arrow;
    PageViewOptions options;
};
