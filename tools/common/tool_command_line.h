#pragma once

#include "x11_windows.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// What every tool does with its command line and its display: options first, each a flag or
// followed by its value; a wrong use or a failure is one line on stderr, prefixed with the tool's
// name, and exit code 2, which the scripts that run the tools tell apart from the program's own.
namespace tools {

// Set once by CommandLine, so that a failure deep in a tool is reported under the tool's name.
inline const char* g_toolName = "tool";

[[noreturn]] inline void Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", g_toolName, message.c_str());
    std::exit(2);
}

class CommandLine {
public:
    CommandLine(const char* tool, int argc, char** argv) : m_argc(argc), m_argv(argv) { g_toolName = tool; }

    bool AtEnd() const { return m_next >= m_argc; }
    // The next argument starts with '-'; "--" ends the options and is taken.
    bool AtOption() {
        if (AtEnd() || m_argv[m_next][0] != '-') return false;
        if (std::string_view(m_argv[m_next]) == "--") {
            ++m_next;
            return false;
        }
        return true;
    }
    std::string Take() { return m_argv[m_next++]; }
    // What is left, for a command to start; argv keeps its terminating null.
    char** Rest() const { return m_argv + m_next; }

    // The value after `option`: a count of at least 1, or a positive number of seconds.
    long CountValue(const std::string& option) {
        return Parse<long>(option, [](long value) { return value >= 1; }, "a whole number of at least 1");
    }
    double SecondsValue(const std::string& option) {
        return Parse<double>(option, [](double value) { return value > 0; }, "a positive number of seconds");
    }

    // The server DISPLAY names; a tool without one has nothing to do.
    static x11::DisplayPtr OpenDisplayOrFail() {
        x11::DisplayPtr display = x11::OpenDisplay();
        if (!display) Fail("cannot open the X display (is DISPLAY set and a server running?)");
        return display;
    }

private:
    // atol and atof would read "12abc" as 12 and "x" as 0; a mistyped value is reported instead.
    template <typename T, typename Valid>
    T Parse(const std::string& option, Valid valid, const char* what) {
        if (AtEnd()) Fail("option " + option + " needs a value");
        const std::string_view text = m_argv[m_next++];
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !valid(value))
            Fail("option " + option + " takes " + what + ", not \"" + std::string(text) + "\"");
        return value;
    }

    int m_argc;
    char** m_argv;
    int m_next = 1;
};

}  // namespace tools
