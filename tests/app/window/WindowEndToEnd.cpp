// The real `juggle` window under Xvfb, played with xdotool as a person would with a mouse: click the
// play button, then the ball, and find in the log, the state dump and the screenshot that "Level 1" was
// loaded and the score rose. Skipped when xvfb-run or xdotool is missing. Labelled "xvfb" (it takes
// about fifteen seconds), so quick runs can leave it out with `ctest -LE xvfb`.
//
// The ball flies off in a random direction when the level starts, so the test first plays the same
// seed headless and reads the ball's path from state dumps; the first ball's path after the load does
// not depend on how long the menu was shown. Then it clicks where the ball is at each moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ReadFile.hpp"
#include "tests/support/Shell.hpp"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWindowWidth = 540, kWindowHeight = 960;  // the window's default size
constexpr double kRunSeconds = 18;                        // the window closes itself after this

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

Json ReadJson(const fs::path& p) { return Json::parse(ReadFile(p)); }

const Json* ObjectNamed(const Json& dump, const std::string& name) {
    for (const Json& o : dump.at("objects"))
        if (o.at("name") == name) return &o;
    return nullptr;
}

struct CameraView {
    float x = 0, y = 0, size = 5;
};

/// The main camera of a scene file: where it looks and how much it shows.
CameraView CameraOf(const std::string& sceneFile) {
    const Json scene = ReadJson(fs::path(JUGGLE_SOURCE_DIR) / "scenes" / sceneFile);
    for (const Json& o : scene.at("objects"))
        if (o.contains("camera")) {
            CameraView c;
            c.x = o.at("position").at(0);
            c.y = o.at("position").at(1);
            c.size = o.at("camera").value("size", 5.0f);
            return c;
        }
    return {};
}

/// A world point -> a pixel of the 540 x 960 window (the 9:16 view fills it exactly).
void ToWindow(const CameraView& c, float wx, float wy, int& px, int& py) {
    const float h = 2 * c.size, w = h * 9.0f / 16.0f;
    px = static_cast<int>(std::lround((wx - c.x) / w * kWindowWidth + kWindowWidth / 2.0));
    py = static_cast<int>(std::lround(kWindowHeight / 2.0 - (wy - c.y) / h * kWindowHeight));
}

struct PathPoint {
    double t;  ///< game seconds since the frame that loaded "Level 1"
    float x, y;
};

/// Where the play button rests once the menu has slid in, and the first ball's path after the load,
/// from a headless run of the same seed.
bool PlanFromHeadless(const fs::path& dir, float& playX, float& playY, std::vector<PathPoint>& path, std::string& why) {
    std::ofstream script(dir / "plan.script");
    script << "wait 1.5\ndump " << (dir / "menu.json").string() << "\ntap Play Button\n";
    for (int i = 0; i < 240; ++i) script << "frames 1\ndump " << (dir / ("f" + std::to_string(i) + ".json")).string() << "\n";
    script.close();
    int code = -1;
    const std::string out = RunCommand(ShellQuote(JUGGLE_BINARY) + " --headless --seed 1 --data-dir " +
                                           ShellQuote((dir / "plan-data").string()) + " --script " +
                                           ShellQuote((dir / "plan.script").string()) + " 2>&1",
                                       &code);
    if (code != 0) return why = "the headless plan failed: " + out, false;
    const Json menu = ReadJson(dir / "menu.json");
    const Json* play = ObjectNamed(menu, "Play Button");
    if (!play) return why = "no Play Button on the start menu", false;
    playX = play->at("position").at(0);
    playY = play->at("position").at(1);
    double loadTime = -1;
    for (int i = 0; i < 240; ++i) {
        const Json d = ReadJson(dir / ("f" + std::to_string(i) + ".json"));
        if (d.at("scene").at("name") != "Level 1") continue;
        if (loadTime < 0) loadTime = d.at("time");
        const Json* ball = ObjectNamed(d, "Ball");
        if (!ball) break;  // it fell: the game is over
        path.push_back({d.at("time").get<double>() - loadTime, ball->at("position").at(0), ball->at("position").at(1)});
    }
    if (path.size() < 30) return why = "the headless ball path is too short", false;
    return true;
}

bool LogHas(const fs::path& log, const std::string& line) {
    std::istringstream in(ReadFile(log));
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

/// Waits up to `seconds` for the log to hold `line`.
bool WaitForLog(const fs::path& log, const std::string& line, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (LogHas(log, line)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return false;
}

void Click(const std::string& window, int x, int y) {
    std::system(("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1 >/dev/null 2>&1")
                    .c_str());
}

/// The game's window, once it is on screen.
std::string FindWindow() {
    std::string id = RunCommand("xdotool search --sync --onlyvisible --name '^Juggle$' 2>/dev/null | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return id;
}

// Runs inside Xvfb (started by the test below): the player's side.
TEST(WindowEndToEndPlayer, ClicksPlayAndTheBall) {
    const char* dirText = std::getenv("JUGGLE_E2E_DIR");
    if (!dirText) GTEST_SKIP() << "run by WindowEndToEnd under Xvfb";
    const fs::path dir = dirText;
    const Json plan = ReadJson(dir / "plan.json");
    const fs::path log = dir / "window.log";

    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        const std::string seconds = std::to_string(kRunSeconds);
        const std::string logPath = log.string(), shot = (dir / "window.png").string(),
                          dump = (dir / "window.json").string(), data = (dir / "window-data").string();
        // The X11, D-Bus and GL driver libraries SDL loads keep memory to the end (some from modules
        // already unloaded, so no suppression can name them): a sanitizer build checks the game's own
        // leaks in the other tests, not here.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        execl(JUGGLE_BINARY, JUGGLE_BINARY, "--window", "540x960", "--seed", "1", "--seconds", seconds.c_str(), "--log", logPath.c_str(),
              "--screenshot", shot.c_str(), "--dump", dump.c_str(), "--data-dir", data.c_str(), (char*)nullptr);
        _exit(127);
    }
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    ASSERT_TRUE(WaitForLog(log, "Showing scene \"Start Menu\"", 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));  // the menu slides in

    // Again each second while the game has not started: a slow build (sanitizers) slides in slower.
    int px = 0, py = 0;
    ToWindow(CameraOf("start_menu.json"), plan.at("play").at(0), plan.at("play").at(1), px, py);
    bool started = false;
    for (int attempt = 0; attempt < 8 && !started; ++attempt) {
        Click(window, px, py);
        started = WaitForLog(log, "Showing scene \"Level 1\"", 1.2);
    }
    ASSERT_TRUE(started) << "the play button did not start the game";
    const auto loaded = Clock::now();

    const CameraView level = CameraOf("level_1.json");
    const Json& path = plan.at("path");
    constexpr double lead = 0.03;  // from deciding to the click arriving in a frame
    while (true) {
        const double t = std::chrono::duration<double>(Clock::now() - loaded).count() + lead;
        std::size_t i = 0;
        while (i + 1 < path.size() && path[i + 1].at(0).get<double>() < t) ++i;
        if (i + 1 >= path.size() || t > 2.5) break;
        const double t0 = path[i].at(0), t1 = path[i + 1].at(0);
        const double k = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0, 1.0) : 0.0;
        const float x = static_cast<float>(path[i].at(1).get<double>() * (1 - k) + path[i + 1].at(1).get<double>() * k);
        const float y = static_cast<float>(path[i].at(2).get<double>() * (1 - k) + path[i + 1].at(2).get<double>() * k);
        ToWindow(level, x, y, px, py);
        Click(window, px, py);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "juggle ended with status " << status;
}

TEST(WindowEndToEnd, ClickingPlayAndABallInARealWindowLoadsLevel1AndScores) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh)";
    const fs::path dir = fs::temp_directory_path() / ("juggle-window-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    float playX = 0, playY = 0;
    std::vector<PathPoint> path;
    std::string why;
    ASSERT_TRUE(PlanFromHeadless(dir, playX, playY, path, why)) << why;
    Json plan;
    plan["play"] = {playX, playY};
    for (const PathPoint& p : path) plan["path"].push_back({p.t, p.x, p.y});
    std::ofstream(dir / "plan.json") << plan.dump();

    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    int code = -1;
    const std::string out =
        RunCommand("JUGGLE_E2E_DIR=" + ShellQuote(dir.string()) + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s " +
                       ShellQuote("-screen 0 720x1280x24") + " " + ShellQuote(self) +
                       " --gtest_filter=WindowEndToEndPlayer.* 2>&1",
                   &code);
    EXPECT_EQ(code, 0) << out;

    const fs::path log = dir / "window.log";
    EXPECT_TRUE(LogHas(log, "Showing scene \"Level 1\"")) << ReadFile(log);
    ASSERT_TRUE(fs::exists(dir / "window.json")) << out;
    const Json dump = ReadJson(dir / "window.json");
    EXPECT_GT(dump.at("score").get<int>(), 0) << "no click reached the ball\n" << ReadFile(log);
    EXPECT_GT(dump.at("statics").at("GameControl.GameCountTracker").get<int>(), 0);

    // The last frame as the window showed it.
    const std::string png = ReadFile(dir / "window.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) | (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(be32(16), unsigned(kWindowWidth));
    EXPECT_EQ(be32(20), unsigned(kWindowHeight));
    if (!HasFailure()) fs::remove_all(dir);
}

// The window on screens of three shapes, with a window manager as a desktop has: the first window
// fits the screen at 9:16, F11 and Alt+Enter switch the full screen, and the size and the full
// screen are kept across a restart.

struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

Geometry GeometryOf(const std::string& window) {
    Geometry g;
    std::istringstream lines(RunCommand("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

/// Waits up to `seconds` for the window to be `width` x `height`; the geometry it has at the end.
Geometry WaitForSize(const std::string& window, int width, int height, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    Geometry g = GeometryOf(window);
    while (Clock::now() < end && (g.width != width || g.height != height)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        g = GeometryOf(window);
    }
    return g;
}

void Key(const std::string& window, const std::string& keys) {
    std::system(("xdotool key --window " + window + " " + keys + " >/dev/null 2>&1").c_str());
}

/// Starts the game in the background for at most `seconds`; its log goes to `log`.
pid_t StartGame(const fs::path& data, const fs::path& log, double seconds) {
    const pid_t game = fork();
    if (game == 0) {
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // as in the test above
        const std::string s = std::to_string(seconds), l = log.string(), d = data.string();
        execl(JUGGLE_BINARY, JUGGLE_BINARY, "--seconds", s.c_str(), "--log", l.c_str(), "--data-dir", d.c_str(),
              (char*)nullptr);
        _exit(127);
    }
    return game;
}

bool EndedCleanly(pid_t game) {
    int status = 0;
    waitpid(game, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs inside Xvfb with a window manager (started by the test below).
TEST(WindowSizePlayer, FitsTheScreenGoesFullAndIsKept) {
    const char* dirText = std::getenv("JUGGLE_E2E_DIR");
    const char* screenText = std::getenv("JUGGLE_E2E_SCREEN");
    if (!dirText || !screenText) GTEST_SKIP() << "run by WindowSize under Xvfb";
    const fs::path dir = dirText;
    int screenW = 0, screenH = 0;
    ASSERT_EQ(std::sscanf(screenText, "%dx%d", &screenW, &screenH), 2);
    const fs::path data = dir / "data";

    // First run: nothing remembered.
    pid_t game = StartGame(data, dir / "first.log", 60);
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    ASSERT_TRUE(WaitForLog(dir / "first.log", "Showing scene \"Start Menu\"", 10));
    const Geometry first = GeometryOf(window);
    EXPECT_GE(first.x, 0);
    EXPECT_GE(first.y, 0);
    EXPECT_LE(first.x + first.width, screenW) << "the window runs off the right of the screen";
    EXPECT_LE(first.y + first.height, screenH) << "the window runs off the bottom of the screen";
    EXPECT_NEAR(first.width * 16.0 / first.height, 9.0, 0.05) << first.width << "x" << first.height;
    EXPECT_GE(std::max(first.width * 1.0 / screenW, first.height * 1.0 / screenH), 0.85)
        << "the window uses little of the screen: " << first.width << "x" << first.height;

    // A size of the player's own, then the full screen.
    const int ownW = first.width * 3 / 4, ownH = first.height * 3 / 4;
    std::system(("xdotool windowsize " + window + " " + std::to_string(ownW) + " " + std::to_string(ownH)).c_str());
    Geometry g = WaitForSize(window, ownW, ownH, 3);
    ASSERT_EQ(g.width, ownW);
    Key(window, "F11");
    g = WaitForSize(window, screenW, screenH, 3);
    EXPECT_EQ(g.width, screenW) << "F11 did not fill the screen";
    EXPECT_EQ(g.height, screenH);
    Key(window, "Escape");  // the back key quits
    EXPECT_TRUE(EndedCleanly(game));

    // Second run: on the full screen again; Alt+Enter brings back the player's size.
    game = StartGame(data, dir / "second.log", 60);
    window = FindWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear again";
    g = WaitForSize(window, screenW, screenH, 3);
    EXPECT_EQ(g.width, screenW) << "the full screen was not kept";
    ASSERT_TRUE(WaitForLog(dir / "second.log", "Showing scene \"Start Menu\"", 10));
    Key(window, "alt+Return");
    g = WaitForSize(window, ownW, ownH, 3);
    EXPECT_EQ(g.width, ownW) << "the window size was not kept";
    EXPECT_EQ(g.height, ownH);
    Key(window, "Escape");
    EXPECT_TRUE(EndedCleanly(game));
}

TEST(WindowSize, OnThreeScreensTheWindowFitsGoesFullAndIsKept) {
    if (!Have("xvfb-run") || !Have("xdotool") || !Have("evilwm"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and evilwm (scripts/setup.sh --tests)";
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    for (const char* screen : {"1280x720", "1366x768", "1080x1920"}) {
        const fs::path dir = fs::temp_directory_path() / ("juggle-window-size-" + std::to_string(getpid()) + "-" + screen);
        fs::remove_all(dir);
        fs::create_directories(dir);
        int code = -1;
        const std::string inside = "evilwm -fn fixed >/dev/null 2>&1 & sleep 0.3; " + ShellQuote(self) +
                                   " --gtest_filter=WindowSizePlayer.*";
        const std::string out = RunCommand("JUGGLE_E2E_DIR=" + ShellQuote(dir.string()) + " JUGGLE_E2E_SCREEN=" + screen +
                                               " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s " +
                                               ShellQuote(std::string("-screen 0 ") + screen + "x24") + " sh -c " +
                                               ShellQuote(inside) + " 2>&1",
                                           &code);
        EXPECT_EQ(code, 0) << screen << "\n" << out;
        EXPECT_TRUE(fs::exists(dir / "data" / "window.json")) << screen;
        if (!HasFailure()) fs::remove_all(dir);
    }
}

TEST(WindowWarnings, GoToStandardErrorAsWellAsTheLog) {
    if (!Have("xvfb-run")) GTEST_SKIP() << "needs xvfb-run (scripts/setup.sh --tests)";
    const fs::path dir = fs::temp_directory_path() / ("juggle-window-warnings-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << "{ not json";
    int code = -1;
    const std::string err = RunCommand("LSAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a " +
                                           ShellQuote(JUGGLE_BINARY) + " --seconds 0.5 --data-dir " + ShellQuote((dir / "data").string()) +
                                           " --settings " + ShellQuote((dir / "settings.json").string()) + " --log " +
                                           ShellQuote((dir / "log").string()) + " 2>&1 >/dev/null",
                                       &code);
    EXPECT_EQ(code, 0) << err;
    const std::string warning = "Settings " + (dir / "settings.json").string() + " could not be read";
    EXPECT_NE(err.find("juggle: " + warning), std::string::npos) << err;
    EXPECT_NE(ReadFile(dir / "log").find(warning), std::string::npos);
    EXPECT_EQ(err.find("Showing scene"), std::string::npos) << "only warnings go to standard error:\n" << err;
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
