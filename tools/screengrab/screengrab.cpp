// Takes a picture of a running program's window straight from the X server and saves it as PNG.
//
//   screengrab --pid PID [--timeout SECONDS] [--close] OUT.png
//
// Waits until the program has mapped a top-level window and its picture has stopped changing
// (a freshly mapped window is painted a moment later), saves it, and with --close then asks the
// program to close that window as a window manager's close command would.

// Qt first: Xlib defines macros such as Status, Bool and None that break Qt's headers.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "x11_windows.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long pid = 0;
    double timeoutSeconds = 20.0;
    bool close = false;
    std::string output;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "screengrab: %s\n", message.c_str());
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--close") options.close = true;
        else if (arg == "--pid" && i + 1 < argc) options.pid = std::atol(argv[++i]);
        else if (arg == "--timeout" && i + 1 < argc) options.timeoutSeconds = std::atof(argv[++i]);
        else if (arg[0] != '-' && options.output.empty()) options.output = arg;
        else fail("unexpected argument " + arg);
    }
    if (options.pid <= 0 || options.output.empty() || options.timeoutSeconds <= 0)
        fail("usage: screengrab --pid PID [--timeout SECONDS] [--close] OUT.png");
    return options;
}

// Converts through the visual's channel masks, so any TrueColor depth the server offers works.
QImage grab(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) fail("the window went away");
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) fail("the X server refused to hand out the window's picture");
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long max = mask >> shift;
        return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
    };
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.setPixel(x, y, qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                        channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the X display (is DISPLAY set and a server running?)");

    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.timeoutSeconds));
    const auto pause = std::chrono::milliseconds(250);

    Window window = None;
    while ((window = x11::FindProgramWindow(display, options.pid)) == None) {
        if (Clock::now() > deadline) fail("no window of pid " + std::to_string(options.pid) + " appeared");
        usleep(50'000);
    }

    // Two equal pictures a pause apart mean the program has finished painting.
    QImage previous;
    QImage current = grab(display, window);
    do {
        if (Clock::now() > deadline) fail("the window's picture kept changing until the timeout");
        usleep(std::chrono::duration_cast<std::chrono::microseconds>(pause).count());
        previous = current;
        current = grab(display, window);
    } while (current != previous);

    if (!current.save(QString::fromStdString(options.output), "PNG"))
        fail("cannot write " + options.output);
    std::printf("screengrab: %dx%d window saved to %s\n", current.width(), current.height(),
                options.output.c_str());
    if (options.close) x11::RequestClose(display, window);
    XCloseDisplay(display);
    return 0;
}
