#pragma once
// Running a command line from a test: quoting a word for the shell, and reading what the command prints.

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace testing_support {

/// `s` as one shell word, in single quotes.
inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// What `command` (run by the shell) prints on standard output; its exit code in `*code` when asked
/// for (-1 when it did not exit normally). Empty, with `*code` untouched, when it cannot be started.
inline std::string RunCommand(const std::string& command, int* code = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

} // namespace testing_support
