// paint_poller: how long a program takes from exec until its page shows on
// the screen, and how long each key (or drag of the pointer) then takes
// until the screen has settled, told the same way for every program (pellix
// and its peers), by looking at the screen rather than asking the program.
//
//   paint_poller [--step STEP]... TIMEOUT_S SETTLE_S X Y W H COMMAND [ARG...]
//
// Starts COMMAND in a process group of its own, then reads the rectangle
// (X, Y, W, H) of the root window of $DISPLAY over and over. The page shows
// when the rectangle is mostly light (a page's background: every channel at
// least 150, on half the pixels or more) with some dark ink on it (text:
// red and green at most 110, black or blue, on at least 0.3 % of the
// pixels): neither the black root window (Xvfb -br), a window still empty,
// nor a blank page passes.
//
// Then each STEP runs in turn, sent through the XTEST extension as a user's
// key or pointer would be:
//   KEY            a key by its X name (End, Home, Next, Prior, Down, ...),
//                  with modifiers as in ctrl+f or shift+F3
//   text:WORDS     the letters typed one by one
//   drag:X1,Y1,X2,Y2  the left button pressed at (X1, Y1), moved to
//                  (X2, Y2) and released (a scroll bar's thumb dragged)
//   click:X,Y      the left button pressed and released at (X, Y) (a click
//                  that gives the page the keyboard's focus)
//   sleep:MS       a pause
// After a step the rectangle is read every millisecond until it has not
// changed for 250 ms; the step's time is from the moment its events reached
// the server until the last change. A STEP written with a leading "-" (as
// -ctrl+f) is a preparation: it runs and settles, and its time is not
// printed. A step that changes nothing has the time -1.
//
// After the steps it waits SETTLE_S more seconds, ends the group (SIGTERM,
// then SIGKILL), and prints one line: the seconds to the page, the command's
// peak resident set in bytes (its own process, as wait4 reports it), and
// the seconds of each timed step. The command's standard output and error
// go to /dev/null. With PAINT_POLLER_TRACE set, the moment each step is sent
// (CLOCK_MONOTONIC) and every change seen after it go to standard error. Exit status 0; 1 when the page did
// not show within TIMEOUT_S or the command ended before it did; 2 on bad usage, no display or no XTEST
// extension when steps are given.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

bool PageShows(XImage* image) {
    long light = 0, dark = 0;
    const long total = long(image->width) * image->height;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            if (r >= 150 && g >= 150 && b >= 150) ++light;
            if (r <= 110 && g <= 110) ++dark;  // black text and blue links alike
        }
    }
    return light * 2 >= total && dark * 1000 >= total * 3;
}

// Ends the command's process group and reaps the command; its peak RSS.
long EndCommand(pid_t child) {
    kill(-child, SIGTERM);
    rusage usage{};
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (wait4(child, &status, WNOHANG, &usage) == child) return usage.ru_maxrss * 1024L;
        SleepMs(10);
    }
    kill(-child, SIGKILL);
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss * 1024L;
}

struct Rect {
    int x, y;
    unsigned w, h;
};

// The rectangle's pixels as bytes; empty when the server gave none.
std::vector<char> Grab(Display* display, const Rect& r) {
    std::vector<char> bytes;
    if (XImage* image =
            XGetImage(display, DefaultRootWindow(display), r.x, r.y, r.w, r.h, AllPlanes, ZPixmap)) {
        bytes.assign(image->data, image->data + size_t(image->bytes_per_line) * image->height);
        XDestroyImage(image);
    }
    return bytes;
}

bool SendKey(Display* display, const std::string& chord) {
    // "ctrl+shift+F3": the modifiers held down around the last name.
    std::vector<KeyCode> codes;
    size_t from = 0;
    while (true) {
        const size_t plus = chord.find('+', from);
        std::string name = chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        if (plus != std::string::npos) {
            if (name == "ctrl") name = "Control_L";
            if (name == "shift") name = "Shift_L";
            if (name == "alt") name = "Alt_L";
        }
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "paint_poller: no key %s\n", name.c_str());
            return false;
        }
        codes.push_back(code);
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(display, *it, False, CurrentTime);
    return true;
}

bool SendDrag(Display* display, const std::string& spec) {
    int x1, y1, x2, y2;
    if (std::sscanf(spec.c_str(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2) != 4) return false;
    XTestFakeMotionEvent(display, -1, x1, y1, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    // A few moves on the way, as a hand makes them.
    for (int i = 1; i <= 4; ++i)
        XTestFakeMotionEvent(display, -1, x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    return true;
}

// Sends one step's events; false on a step it cannot read.
bool SendStep(Display* display, const std::string& step) {
    if (step.rfind("sleep:", 0) == 0) {
        SleepMs(std::atof(step.c_str() + 6));
        return true;
    }
    if (step.rfind("drag:", 0) == 0) return SendDrag(display, step.substr(5));
    if (step.rfind("click:", 0) == 0) {
        int x, y;
        if (std::sscanf(step.c_str() + 6, "%d,%d", &x, &y) != 2) return false;
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        return true;
    }
    if (step.rfind("text:", 0) == 0) {
        for (char ch : step.substr(5)) {
            const std::string name = ch == ' ' ? "space" : std::string(1, ch);
            if (!SendKey(display, name)) return false;
        }
        return true;
    }
    return SendKey(display, step);
}

// Seconds from now until the rectangle last changed, once it has been still
// for quietMs (-1 when it did not change); at most 5 s.
double UntilSettled(Display* display, const Rect& r, std::vector<char> before, double quietMs) {
    const Clock::time_point start = Clock::now();
    double lastChange = -1;
    Clock::time_point still = start;
    while (SecondsSince(start) < 5.0) {
        std::vector<char> now = Grab(display, r);
        if (now != before) {
            lastChange = SecondsSince(start);
            if (std::getenv("PAINT_POLLER_TRACE"))
                std::fprintf(stderr, "  change at %.1f ms\n", lastChange * 1e3);
            still = Clock::now();
            before.swap(now);
        } else if (SecondsSince(still) * 1e3 >= quietMs) {
            break;
        }
        SleepMs(1);
    }
    return lastChange;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> steps;
    int first = 1;
    while (first + 1 < argc && std::strcmp(argv[first], "--step") == 0) {
        steps.emplace_back(argv[first + 1]);
        first += 2;
    }
    if (argc - first < 7) {
        std::fprintf(stderr,
                     "usage: paint_poller [--step STEP]... TIMEOUT_S SETTLE_S X Y W H COMMAND [ARG...]\n");
        return 2;
    }
    char** args = argv + first;
    const double timeout = std::atof(args[0]), settle = std::atof(args[1]);
    const Rect rect{std::atoi(args[2]), std::atoi(args[3]), unsigned(std::atoi(args[4])),
                    unsigned(std::atoi(args[5]))};
    Display* display = XOpenDisplay(nullptr);
    if (!display || rect.w == 0 || rect.h == 0) {
        std::fprintf(stderr, "paint_poller: no display or an empty rectangle\n");
        return 2;
    }
    int event, error, major, minor;
    if (!steps.empty() && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "paint_poller: the display has no XTEST extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    char** command = args + 6;

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        setpgid(0, 0);
        // The command's own messages are not the poller's line.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            close(quiet);
        }
        execvp(command[0], command);
        std::_Exit(127);
    }
    setpgid(child, child);
    double shown = -1;
    while (SecondsSince(start) < timeout) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "paint_poller: %s ended before its page showed\n", command[0]);
            return 1;
        }
        if (XImage* image = XGetImage(display, root, rect.x, rect.y, rect.w, rect.h, AllPlanes, ZPixmap)) {
            const bool page = PageShows(image);
            XDestroyImage(image);
            if (page) {
                shown = SecondsSince(start);
                break;
            }
        }
        SleepMs(2);
    }
    if (shown < 0) {
        EndCommand(child);
        std::fprintf(stderr, "paint_poller: no page within %g s\n", timeout);
        return 1;
    }
    std::vector<double> times;
    if (!steps.empty()) {
        // The page first settles (a page still painting is no key's doing).
        UntilSettled(display, rect, Grab(display, rect), 500);
        for (const std::string& step : steps) {
            const bool prepare = !step.empty() && step[0] == '-';
            const std::string what = prepare ? step.substr(1) : step;
            std::vector<char> before = Grab(display, rect);
            if (!SendStep(display, what)) {
                EndCommand(child);
                std::fprintf(stderr, "paint_poller: cannot send the step %s\n", step.c_str());
                return 2;
            }
            XSync(display, False);
            if (std::getenv("PAINT_POLLER_TRACE")) {
                // On the monotonic clock, to line up with a program's own log.
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "step %s sent at %.1f ms\n", step.c_str(),
                             now.tv_sec * 1e3 + now.tv_nsec / 1e6);
            }
            const double t = UntilSettled(display, rect, std::move(before), 250);
            if (!prepare) times.push_back(t);
        }
    }
    SleepMs(settle * 1e3);
    const long rss = EndCommand(child);
    std::printf("%.6f %ld", shown, rss);
    for (double t : times) std::printf(" %.6f", t);
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
