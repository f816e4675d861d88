// The soak: `juggle --headless --autoplay` for a stretch of game time, and again for four times as
// long. Each run must end normally with nothing on its error output (in the sanitizer build that
// means no sanitizer report: they halt the run), and the longer run's peak memory must stay close
// to the shorter one's: memory is flat, not growing with play.
//
// How close depends on the build. The plain build is measured as players run it: the longer run may
// peak at most 5 % (+2 MB) above the shorter. Under the address sanitizer freed memory waits in a
// quarantine before it is used again, which by default grows to 256 MB and would look like a leak;
// the runs here bound it to 16 MB, and the longer run may peak 20 % (+16 MB) above the shorter.
//
// JUGGLE_SOAK_SECONDS sets the game time of the short run (default 60; the long run of one hour
// is scripts/long.sh, which sets 900 so that the long one here is 3600, in both builds).

#include <gtest/gtest.h>

#include "tests/support/EnvironmentNumber.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

using testing_support::NumberFromEnvironment;

struct SoakRun {
    int status = -1;
    long peakKilobytes = 0;
    std::string errors;
    std::string dump;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

/// The environment of a run: this one's, with the sanitizer's quarantine bounded.
std::vector<std::string> RunEnvironment() {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = entry + ":";
        } else {
            env.push_back(entry);
        }
    }
    env.push_back(asan + "quarantine_size_mb=16:thread_local_quarantine_size_kb=256");
    return env;
}

/// One headless autoplay run of `seconds` of game time in a data folder of its own.
SoakRun Autoplay(const fs::path& dir, long seconds) {
    const fs::path data = dir / ("data-" + std::to_string(seconds));
    fs::create_directories(data);
    const std::string errFile = (dir / ("stderr-" + std::to_string(seconds))).string();
    const std::string dumpFile = (dir / ("dump-" + std::to_string(seconds) + ".json")).string();
    std::vector<std::string> args = {JUGGLE_BINARY, "--headless", "--autoplay", "--seconds", std::to_string(seconds),
                                     "--data-dir", data.string(), "--dump", dumpFile};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    SoakRun run;
    pid_t child = 0;
    std::vector<std::string> env = RunEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        run.errors = "cannot start " + args[0] + ": " + std::strerror(spawned);
        return run;
    }
    struct rusage usage {};
    if (wait4(child, &run.status, 0, &usage) != child) run.status = -1;
    run.peakKilobytes = usage.ru_maxrss;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.errors = text.str();
    std::ifstream dump(dumpFile);
    std::stringstream dumped;
    dumped << dump.rdbuf();
    run.dump = dumped.str();
    return run;
}

class SoakTest : public ::testing::Test {
protected:
    SoakTest() : dir(fs::temp_directory_path() / ("juggle-soak-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SoakTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SoakTest, AutoplayRunsCleanlyAndItsMemoryStaysFlat) {
    const long seconds = NumberFromEnvironment("JUGGLE_SOAK_SECONDS", 60, 1, 86400);
    const SoakRun shorter = Autoplay(dir, seconds);
    const SoakRun longer = Autoplay(dir, seconds * 4);
    for (const SoakRun* run : {&shorter, &longer}) {
        const long length = run == &shorter ? seconds : seconds * 4;
        EXPECT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0)
            << length << " s run "
            << (WIFSIGNALED(run->status) ? "was killed by signal " + std::to_string(WTERMSIG(run->status))
                                          : "ended with status " + std::to_string(run->status))
            << ":\n" << run->errors;
        EXPECT_EQ(run->errors, "") << length << " s run";
        EXPECT_NE(run->dump.find("\"frame\""), std::string::npos) << length << " s run wrote no dump";
    }
    // Allocators and the sanitizers' bookkeeping settle at some size; a leak keeps on growing.
    const long allowed = sanitized ? shorter.peakKilobytes + shorter.peakKilobytes / 5 + 16 * 1024
                                   : shorter.peakKilobytes + shorter.peakKilobytes / 20 + 2 * 1024;
    EXPECT_LE(longer.peakKilobytes, allowed)
        << "peak memory " << shorter.peakKilobytes << " kB after " << seconds << " s, " << longer.peakKilobytes
        << " kB after " << seconds * 4 << " s (" << (sanitized ? "sanitizer" : "plain") << " build)";
    std::cout << "[ soak     ] " << (sanitized ? "sanitizer build, quarantine 16 MB: " : "plain build: ") << seconds
              << " s of autoplay: peak " << shorter.peakKilobytes << " kB; " << seconds * 4 << " s: peak "
              << longer.peakKilobytes << " kB (at most " << allowed << ")\n";
}

} // namespace
