// paint_poller: how long a program takes from exec until its page shows on
// the screen, told the same way for every program (pellix and its peers), by
// looking at the screen rather than asking the program.
//
//   paint_poller TIMEOUT_S SETTLE_S X Y W H COMMAND [ARG...]
//
// Starts COMMAND in a process group of its own, then reads the rectangle
// (X, Y, W, H) of the root window of $DISPLAY over and over. The page shows
// when the rectangle is mostly light (a page's background: every channel at
// least 150, on half the pixels or more) with some dark ink on it (text:
// red and green at most 110, black or blue, on at least 0.3 % of the
// pixels): neither the
// black root window (Xvfb -br), a window still empty, nor a blank page
// passes. Then it waits SETTLE_S more seconds, ends the group (SIGTERM, then
// SIGKILL), and prints one line: the seconds to the page and the command's
// peak resident set in bytes (its own process, as wait4 reports it).
// The command's standard output and error go to /dev/null. Exit status 0; 1 when the page did not show within
// TIMEOUT_S or the command ended before it did; 2 on bad usage or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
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
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-child, SIGKILL);
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss * 1024L;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: paint_poller TIMEOUT_S SETTLE_S X Y W H COMMAND [ARG...]\n");
        return 2;
    }
    const double timeout = std::atof(argv[1]), settle = std::atof(argv[2]);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const unsigned w = unsigned(std::atoi(argv[5])), h = unsigned(std::atoi(argv[6]));
    Display* display = XOpenDisplay(nullptr);
    if (!display || w == 0 || h == 0) {
        std::fprintf(stderr, "paint_poller: no display or an empty rectangle\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);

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
        execvp(argv[7], argv + 7);
        std::_Exit(127);
    }
    setpgid(child, child);
    double shown = -1;
    while (SecondsSince(start) < timeout) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "paint_poller: %s ended before its page showed\n", argv[7]);
            return 1;
        }
        if (XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap)) {
            const bool page = PageShows(image);
            XDestroyImage(image);
            if (page) {
                shown = SecondsSince(start);
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (shown < 0) {
        EndCommand(child);
        std::fprintf(stderr, "paint_poller: no page within %g s\n", timeout);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const long rss = EndCommand(child);
    std::printf("%.6f %ld\n", shown, rss);
    XCloseDisplay(display);
    return 0;
}
