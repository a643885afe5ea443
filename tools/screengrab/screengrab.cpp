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

#include "tool_command_line.h"
#include "x11_windows.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long pid = 0;
    double timeoutSeconds = 20.0;
    bool close = false;
    std::string output;
};

Options ParseOptions(tools::CommandLine& line) {
    Options options;
    while (!line.AtEnd()) {
        if (!line.AtOption()) {
            if (!options.output.empty()) tools::Fail("unexpected argument " + line.Take());
            options.output = line.Take();
            continue;
        }
        const std::string option = line.Take();
        if (option == "--close") options.close = true;
        else if (option == "--pid") options.pid = line.CountValue(option);
        else if (option == "--timeout") options.timeoutSeconds = line.SecondsValue(option);
        else tools::Fail("unexpected argument " + option);
    }
    if (options.pid <= 0 || options.output.empty())
        tools::Fail("usage: screengrab --pid PID [--timeout SECONDS] [--close] OUT.png");
    return options;
}

QImage Grab(Display* display, Window window) {
    const std::optional<x11::Picture> picture = x11::Grab(display, window);
    if (!picture) tools::Fail("the window went away, or the X server refused to hand out its picture");
    return QImage(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width, picture->height,
                  QImage::Format_RGB32)
        .copy();
}

}  // namespace

int main(int argc, char** argv) {
    tools::CommandLine line("screengrab", argc, argv);
    const Options options = ParseOptions(line);
    const x11::DisplayPtr connection = tools::CommandLine::OpenDisplayOrFail();
    Display* display = connection.get();

    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.timeoutSeconds));
    const auto pause = std::chrono::milliseconds(250);

    Window window = None;
    while ((window = x11::FindProgramWindow(display, options.pid)) == None) {
        if (Clock::now() > deadline) tools::Fail("no window of pid " + std::to_string(options.pid) + " appeared");
        usleep(50'000);
    }

    // Two equal pictures a pause apart mean the program has finished painting.
    QImage previous;
    QImage current = Grab(display, window);
    do {
        if (Clock::now() > deadline) tools::Fail("the window's picture kept changing until the timeout");
        usleep(std::chrono::duration_cast<std::chrono::microseconds>(pause).count());
        previous = current;
        current = Grab(display, window);
    } while (current != previous);

    if (!current.save(QString::fromStdString(options.output), "PNG"))
        tools::Fail("cannot write " + options.output);
    std::printf("screengrab: %dx%d window saved to %s\n", current.width(), current.height(),
                options.output.c_str());
    if (options.close) x11::RequestClose(display, window);
    return 0;
}
