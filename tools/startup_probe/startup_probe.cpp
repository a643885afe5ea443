// Measures how long a program takes from being started to having its top-level window mapped
// on a running X server, then closes it the way a window manager's close command does and
// requires a clean exit.
//
//   startup_probe [-n RUNS] [--timeout SECONDS] PROGRAM [ARGS...]
//
// Prints one line per run, "run <i> <milliseconds to map> <CPU milliseconds to map>", then the
// medians, "median <milliseconds> <CPU milliseconds>". The CPU time is what all the program's
// threads had run when its window was mapped (Linux scheduler statistics); on a busy machine it
// varies far less than the wall time, which includes waiting for a processor.
// Exit code 0 only if every run mapped a window and exited with code 0 after the close request.

#include <X11/Xlib.h>

#include "tool_command_line.h"
#include "x11_windows.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int runs = 1;
    double timeoutSeconds = 20.0;
    char** command = nullptr;  // null-terminated for execvp
};

Options ParseOptions(tools::CommandLine& line) {
    Options options;
    while (line.AtOption()) {
        const std::string option = line.Take();
        if (option == "-n") options.runs = int(line.CountValue(option));
        else if (option == "--timeout") options.timeoutSeconds = line.SecondsValue(option);
        else tools::Fail("unknown option " + option);
    }
    if (line.AtEnd()) tools::Fail("usage: startup_probe [-n RUNS] [--timeout SECONDS] PROGRAM [ARGS...]");
    options.command = line.Rest();
    return options;
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits for the next X event until the deadline; false on timeout. Xlib keeps its own queue, so
// it is drained before the socket is polled.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
    XNextEvent(display, &event);
    return true;
}

// A window manager closes a window by asking its client, which may then clean up and exit.
void RequestCloseAsAUserWould(Display* display, Window window) {
    if (!x11::AcceptsDeleteWindow(display, window))
        tools::Fail("the window does not take the close request; it could not be closed as a user would");
    x11::RequestClose(display, window);
}

std::optional<int> WaitForExit(pid_t child, Clock::time_point deadline) {
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) return std::nullopt;
        usleep(2000);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// CPU time so far of every thread of a running process, from the first field of each thread's
// schedstat (nanoseconds on the processor). Threads that already ended are not counted; Qt's
// start-up keeps the ones it makes.
double CpuMilliseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (stat >> nanoseconds) total += nanoseconds / 1e6;
    }
    return total;
}

void KillAndReap(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

struct Run {
    double mapMilliseconds;
    double cpuMilliseconds;
};

Run RunOnce(Display* display, const Options& options) {
    const Window root = DefaultRootWindow(display);
    // Selected before the child exists, so its map can never slip past unseen.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    const auto timeout = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.timeoutSeconds));
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0) tools::Fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        // The program's own output goes to stderr, so stdout carries the measurements alone and a
        // caller reading it never waits on a pipe the program (or a child it leaves behind) holds.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options.command[0], options.command);
        std::fprintf(stderr, "startup_probe: cannot start %s: %s\n", options.command[0], std::strerror(errno));
        _exit(127);
    }

    const auto deadline = start + timeout;
    Window mapped = None;
    Clock::time_point mappedAt;
    double cpuAtMap = 0;
    XEvent event;
    while (mapped == None) {
        // Short slices, so a program that dies before showing anything is reported at once.
        if (!NextEvent(display, event, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)))) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                tools::Fail("the program exited before mapping a window");
            if (Clock::now() < deadline) continue;
            KillAndReap(child);
            tools::Fail("no window was mapped within the timeout");
        }
        if (event.type != MapNotify || !x11::CountsAsProgramWindow(event.xmap.override_redirect)) continue;
        // Stamped on arrival: asking whose window it is takes a round trip to the server, which
        // waits behind whatever the program has queued by then (its first paint).
        const auto arrivedAt = Clock::now();
        const double cpuAtArrival = CpuMilliseconds(child);
        const auto pid = x11::WindowPid(display, event.xmap.window);
        // A window that names no process is taken: the probe starts any program, not every one puts
        // its pid on its window, and on a bare server nobody else maps a top-level window meanwhile.
        if (pid && *pid != child) continue;
        mapped = event.xmap.window;
        mappedAt = arrivedAt;
        cpuAtMap = cpuAtArrival;
    }
    XSelectInput(display, root, NoEventMask);

    RequestCloseAsAUserWould(display, mapped);
    const auto exit = WaitForExit(child, Clock::now() + timeout);
    if (!exit) {
        KillAndReap(child);
        tools::Fail("the program did not exit after the close request");
    }
    if (*exit != 0) tools::Fail("the program exited with code " + std::to_string(*exit) + " after the close request");
    return {MillisecondsBetween(start, mappedAt), cpuAtMap};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    tools::CommandLine line("startup_probe", argc, argv);
    const Options options = ParseOptions(line);
    const x11::DisplayPtr connection = tools::CommandLine::OpenDisplayOrFail();
    Display* display = connection.get();
    // The child must not inherit the probe's X connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    std::vector<double> mapTimes, cpuTimes;
    for (int i = 1; i <= options.runs; ++i) {
        const Run run = RunOnce(display, options);
        mapTimes.push_back(run.mapMilliseconds);
        cpuTimes.push_back(run.cpuMilliseconds);
        std::printf("run %d %.3f %.3f\n", i, run.mapMilliseconds, run.cpuMilliseconds);
        std::fflush(stdout);
    }
    std::printf("median %.3f %.3f\n", Median(mapTimes), Median(cpuTimes));
    return 0;
}
