// The platform part of a page's view, made by the platform layer for the
// document template: PageViewHost is one page's window with its controls
// host, a context to make the view's fonts on and the front end's services
// (ViewHost); PageViewFactory makes one for a page window frame (the Qt
// layer gives the program's), or for a page of a program without a main
// window (the headless layer's), and the context a page without a platform
// window makes its fonts on. The host is made before the view, which is
// given its parts, and then connected to it.
#pragma once

#include <memory>

#include "view/view_host.h"

class ChildFrameHost;
class PageView;
class DeviceContext;
class FormControlHost;
class ViewWindow;

// Destroying it detaches the platform window from the view (no event reaches
// the view afterwards).
class PageViewHost : public ViewHost {
public:
    ~PageViewHost() override = default;
    // The window's events (paint, resize, keys, pointer, wheel, scroll bars,
    // activation, posted commands) go to view from now on.
    virtual void Connect(PageView& view) = 0;
    virtual ViewWindow& Window() = 0;
    // Where the form controls are made; may be null.
    virtual FormControlHost* Controls() = 0;
    // A context with the screen's fonts and resolution, for window creation.
    virtual DeviceContext& ScreenContext() = 0;
};

class PageViewFactory {
public:
    virtual ~PageViewFactory() = default;
    // Puts a view window into the page window frame. Null when it cannot
    // be made.
    virtual std::unique_ptr<PageViewHost> CreatePageView(ChildFrameHost& frame) = 0;
    // The view window of a page in a program without a main window (no page
    // window frame could be asked for), as the headless program of the tools
    // and tests gives it. Null (the default): the page gets no view window.
    virtual std::unique_ptr<PageViewHost> CreateFramelessPageView() { return nullptr; }
    // The context of a page that got no view window (its page window or the
    // view window could not be made): the page is laid out on nothing.
    virtual DeviceContext& WindowlessScreen() = 0;
};
