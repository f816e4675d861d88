// Real play, headless: the autoplay player from the start menu on, tapping balls, coins and power-ups,
// losing and playing again (scene loads), one fixed step a frame. Each frame is timed. Beside it, in
// turns, frames of the same game with no taps and the same crowds (the bench's "Level 1" with as many
// balls as the real frames had), and the time to read each scene's file. A frame's time is the CPU time
// of the frame thread (on a shared machine another process may take the core mid-frame); its time on
// the clock, which also shows any wait, is given beside the largest. Every disk sync the process makes
// (fsync, fdatasync, msync) is counted, apart for those made on the frame thread.
//
// A scene is loaded over two frames: the one at whose end its objects are made, and the next, which
// starts them (their start hooks and the scene's first physics step). Both are reported apart from play,
// against reading the scene's file; the largest frame is also given with the first frames counted.
//
//   bench_playbench --benchmark_repetitions=9        (JUGGLE_PLAY_SECONDS=300: game time per turn)
//
// A turn plays its game JUGGLE_PLAY_RUNS times (5): one seed and one fixed step make it the same game
// every time, so each frame is given its fastest run, which is what the frame's own work costs; the
// machine's other processes (their interruptions, the caches they take) only ever add. The no-tap frames
// are taken the same way.
//
// prints each turn's figures, then the medians over the turns as ratios with their targets.

#include <dlfcn.h>
#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/Autoplay.hpp"
#include "bench/BenchWorlds.hpp"
#include "services/wallet/Wallet.hpp"

// --- syncs, counted by thread -----------------------------------------------------------------------
// The program's own definitions come before the C library's, for SQLite's calls as much as for ours.
namespace {
thread_local bool onFrameThread = false;
std::atomic<long> frameThreadSyncs{0}, otherSyncs{0};
void CountSync() { (onFrameThread ? frameThreadSyncs : otherSyncs).fetch_add(1, std::memory_order_relaxed); }
template <class F> F Next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }
} // namespace

extern "C" int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    CountSync();
    return real(fd);
}
extern "C" int fdatasync(int fd) {
    static const auto real = Next<int (*)(int)>("fdatasync");
    CountSync();
    return real(fd);
}
extern "C" int msync(void* address, size_t length, int flags) {
    static const auto real = Next<int (*)(void*, size_t, int)>("msync");
    CountSync();
    return real(address, length, flags);
}

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// CPU time of this thread, in seconds: a frame's own cost, whatever else the machine runs.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
/// What one reading of that clock costs, taken off each frame.
double ThreadClockRead() {
    constexpr int reads = 2000;
    const double start = ThreadSeconds();
    for (int i = 0; i < reads - 1; ++i) ThreadSeconds();
    return (ThreadSeconds() - start) / reads;
}
const double kClockRead = ThreadClockRead();

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    return v[i];
}
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int BallCount(engine::Engine& e) {
    std::vector<engine::SceneObject*> balls;
    e.GetWorld().FindAllWithTag("Ball", balls);
    return static_cast<int>(balls.size());
}

/// Ids rise with every object made, so the newest one's id tells how many a frame made.
std::uint64_t LastObjectId(engine::Engine& e) {
    const auto& objects = e.GetWorld().GetObjects();
    return objects.empty() ? 0 : objects.back()->GetId();
}

std::int64_t Coins(services::Wallet& wallet) {
    std::int64_t sum = 0;
    for (const auto& [currency, amount] : wallet.GetBalances()) sum += amount;
    return sum;
}

/// One game of real play: what each frame cost, how crowded the field was, which frames loaded a scene.
struct RealPlay {
    std::vector<double> frame;        ///< seconds of the thread's CPU time, every frame
    std::vector<double> wall;         ///< seconds on the clock, every frame
    std::vector<int> crowd;           ///< balls in play at the frame's start; 0 off the play field
    std::vector<std::string> loaded;  ///< the scene a frame loaded, else empty
    /// The scene whose objects a frame starts (the frame after its load: their start hooks and the
    /// scene's first physics step), else empty.
    std::vector<std::string> starting;
    std::vector<int> tapped;          ///< fingers put down in the frame
    std::vector<int> made;            ///< objects the frame made
    std::vector<int> removed;         ///< objects the frame removed
    long taps = 0;
    std::int64_t coins = 0;
    long frameSyncs = 0, otherSyncs = 0;
};

struct CountTaps {
    engine::HeadlessPlatform& platform;
    long& taps;
    void Queue(const engine::InputEvent& e) {
        if (e.kind == engine::InputEvent::Kind::FingerDown) ++taps;
        platform.Queue(e);
    }
};

RealPlay PlayOneGame(double seconds, std::uint64_t seed) {
    RealPlay out;
    bench::ScratchDir data;
    engine::HeadlessPlatform platform(data.path, "com.juggle.bench");
    engine::RecordingMixer mixer;
    engine::Log log;
    log.SetKeepEntries(false);
    app::GameAppConfig config;
    config.scenesDir = app::DefaultScenesDir();
    config.seed = seed;
    auto game = std::make_unique<app::GameApp>(platform, mixer, log, config);
    app::Autoplay player(seed);
    CountTaps taps{platform, out.taps};
    const std::int64_t coinsBefore = Coins(game->Wallet());
    const long frameSyncsBefore = frameThreadSyncs, otherSyncsBefore = otherSyncs;
    engine::Engine& e = game->Engine();
    const auto frames = static_cast<std::size_t>(seconds / bench::kFrame);
    // Every list has its room before the first frame: a list that grew between frames would copy and
    // free a few hundred kilobytes there, and the next frame would pay for it in cache misses and page faults.
    for (auto* list : {&out.frame, &out.wall}) list->reserve(frames);
    for (auto* list : {&out.crowd, &out.tapped, &out.made, &out.removed}) list->reserve(frames);
    for (auto* list : {&out.starting, &out.loaded}) list->reserve(frames);
    std::string scene;
    game->Start();
    for (std::size_t i = 0; i < frames && !e.IsQuitRequested(); ++i) {
        const int crowd = e.GetScenes().GetActiveSceneName() == "Level 1" ? BallCount(e) : 0;
        const long tapsBefore = out.taps;
        const std::uint64_t lastIdBefore = LastObjectId(e);
        const std::size_t objectsBefore = e.GetWorld().GetObjects().size();
        const Clock::time_point start = Clock::now();
        const double cpu = ThreadSeconds();
        platform.Advance(bench::kFrame);
        player.BeforeFrame(e, taps);
        game->RunFrame();
        out.frame.push_back(std::max(0.0, ThreadSeconds() - cpu - kClockRead));
        out.wall.push_back(Seconds(Clock::now() - start));
        out.crowd.push_back(crowd);
        out.tapped.push_back(static_cast<int>(out.taps - tapsBefore));
        out.made.push_back(static_cast<int>(std::max<std::uint64_t>(LastObjectId(e), lastIdBefore) - lastIdBefore));
        out.removed.push_back(static_cast<int>(objectsBefore + static_cast<std::size_t>(out.made.back()) -
                                               e.GetWorld().GetObjects().size()));
        const bool load = e.GetScenes().GetActiveSceneName() != scene || i == 0;
        scene = e.GetScenes().GetActiveSceneName();
        out.starting.push_back(!out.loaded.empty() && !out.loaded.back().empty() ? scene : std::string());
        out.loaded.push_back(load ? scene : std::string());
    }
    out.coins = Coins(game->Wallet()) - coinsBefore;
    game->Shutdown();
    game.reset();
    out.frameSyncs = frameThreadSyncs - frameSyncsBefore;
    out.otherSyncs = otherSyncs - otherSyncsBefore;
    return out;
}

/// Frame by frame, the least of each frame's times over the runs (every run the same frames).
void KeepFastest(std::vector<double>& into, const std::vector<double>& run) {
    for (std::size_t i = 0; i < into.size() && i < run.size(); ++i) into[i] = std::min(into[i], run[i]);
}

/// Frames with no taps for each crowd the real game had: the bench's play field with that many balls.
/// Each frame the fastest of `runs` runs of the same frames, as on the real side.
std::map<int, std::vector<double>> NoTapFrames(const std::vector<int>& crowds, int framesEach, int runs) {
    std::map<int, std::vector<double>> out;
    for (int n : crowds) {
        for (int r = 0; r < runs; ++r) {
            bench::PlayRun run(n);
            run.Frames(bench::kWarmUp);
            std::vector<double> times;
            times.reserve(static_cast<std::size_t>(framesEach));
            for (int i = 0; i < framesEach; ++i) {
                const double start = ThreadSeconds();
                run.Frame();
                times.push_back(std::max(0.0, ThreadSeconds() - start - kClockRead));
            }
            if (r == 0) out[n] = std::move(times);
            else KeepFastest(out[n], times);
        }
    }
    return out;
}

/// Reading and parsing each scene's file, by the scene's name: the floor of loading it.
std::map<std::string, double> SceneReadTimes() {
    std::map<std::string, double> out;
    for (const auto& entry : std::filesystem::directory_iterator(app::DefaultScenesDir())) {
        if (entry.path().extension() != ".json") continue;
        std::vector<double> times;
        std::string name;
        for (int i = 0; i < 21; ++i) {
            const Clock::time_point start = Clock::now();
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const engine::Json scene = engine::Json::parse(text.str(), nullptr, false, true);
            times.push_back(Seconds(Clock::now() - start));
            if (scene.is_object() && scene.contains("name") && scene["name"].is_string()) name = scene["name"];
        }
        if (!name.empty()) out[name] = Median(times);
    }
    return out;
}

/// The play frames of one kind: what they cost at the middle, near the top and at most.
struct Spread {
    double p50 = 0, p99 = 0, max = 0;
    long count = 0;
    explicit Spread(const std::vector<double>& v = {})
        : p50(Quantile(v, 0.5)), p99(Quantile(v, 0.99)), max(v.empty() ? 0 : *std::max_element(v.begin(), v.end())),
          count(static_cast<long>(v.size())) {}
};

/// Play frames by what happened in them.
enum FrameKind { kNoTap, kTapOnly, kTapMaking, kMakingUntapped, kFrameKinds };
const char* const kFrameKindNames[kFrameKinds] = {"no tap, nothing made", "tap, nothing made", "tap, objects made",
                                                  "no tap, objects made"};

struct Turn {
    double p50 = 0, p99 = 0, max = 0, noTapP99 = 0, playP99 = 0, wallP50 = 0, wallMax = 0;
    Spread kinds[kFrameKinds];
    std::map<std::string, std::vector<double>> loads, starts;
    double maxWithStarts = 0;   ///< the largest frame outside loads, the scenes' first frames included
    long taps = 0, frames = 0, loadFrames = 0, frameSyncs = 0, otherSyncs = 0;
    std::int64_t coins = 0;
};

/// With JUGGLE_PLAY_TRACE=FILE, every frame of every turn as a line of FILE (tab-separated), to find
/// what the costly frames did.
void WriteTrace(const RealPlay& real, std::uint64_t turn) {
    const char* path = std::getenv("JUGGLE_PLAY_TRACE");
    if (!path || !*path) return;
    std::ofstream out(path, turn == 1 ? std::ios::trunc : std::ios::app);
    if (turn == 1) out << "turn\tframe\tcpu_us\twall_us\tballs\ttaps\tmade\tremoved\tloaded\n";
    for (std::size_t i = 0; i < real.frame.size(); ++i)
        out << turn << '\t' << i << '\t' << real.frame[i] * 1e6 << '\t' << real.wall[i] * 1e6 << '\t' << real.crowd[i]
            << '\t' << real.tapped[i] << '\t' << real.made[i] << '\t' << real.removed[i] << '\t'
            << real.loaded[i] << '\n';
    if (!out) std::fprintf(stderr, "bench_playbench: could not write the trace to %s\n", path);
}

/// The same game `runs` times: it is the same game each time (one seed, one fixed step), so each frame's
/// fastest run is what that frame's work costs, without what other processes took from it.
RealPlay PlayFastest(double seconds, std::uint64_t seed, int runs) {
    RealPlay fastest = PlayOneGame(seconds, seed);
    for (int r = 1; r < runs; ++r) {
        const RealPlay again = PlayOneGame(seconds, seed);
        if (again.tapped != fastest.tapped || again.crowd != fastest.crowd || again.loaded != fastest.loaded) {
            std::fprintf(stderr, "bench_playbench: seed %llu did not play the same game twice\n",
                         static_cast<unsigned long long>(seed));
            std::exit(1);
        }
        KeepFastest(fastest.frame, again.frame);
        fastest.frameSyncs = std::max(fastest.frameSyncs, again.frameSyncs);
        KeepFastest(fastest.wall, again.wall);
    }
    return fastest;
}

Turn OneTurn(double seconds, std::uint64_t seed, int runs) {
    const RealPlay real = PlayFastest(seconds, seed, runs);
    WriteTrace(real, seed);
    Turn t;
    t.taps = real.taps;
    t.coins = real.coins;
    t.frames = static_cast<long>(real.frame.size());
    t.frameSyncs = real.frameSyncs;
    t.otherSyncs = real.otherSyncs;
    std::vector<double> steady, play, steadyWall, byKind[kFrameKinds];
    std::vector<int> crowds;
    for (std::size_t i = 0; i < real.frame.size(); ++i) {
        if (!real.loaded[i].empty()) {
            t.loads[real.loaded[i]].push_back(real.frame[i]);
            ++t.loadFrames;
            continue;
        }
        t.maxWithStarts = std::max(t.maxWithStarts, real.frame[i]);
        if (!real.starting[i].empty()) {
            t.starts[real.starting[i]].push_back(real.frame[i]);
            continue;
        }
        steady.push_back(real.frame[i]);
        steadyWall.push_back(real.wall[i]);
        if (real.crowd[i] > 0) {
            play.push_back(real.frame[i]);
            crowds.push_back(real.crowd[i]);
            const FrameKind kind = real.tapped[i] > 0 ? (real.made[i] > 0 ? kTapMaking : kTapOnly)
                                                      : (real.made[i] > 0 ? kMakingUntapped : kNoTap);
            byKind[kind].push_back(real.frame[i]);
        }
    }
    t.p50 = Quantile(steady, 0.5);
    t.p99 = Quantile(steady, 0.99);
    t.max = steady.empty() ? 0 : *std::max_element(steady.begin(), steady.end());
    t.playP99 = Quantile(play, 0.99);
    for (int k = 0; k < kFrameKinds; ++k) t.kinds[k] = Spread(byKind[k]);
    t.wallP50 = Quantile(steadyWall, 0.5);
    t.wallMax = steadyWall.empty() ? 0 : *std::max_element(steadyWall.begin(), steadyWall.end());
    // The same crowds with no taps, frame for frame: the n-th real frame with k balls is matched by a
    // no-tap frame with k balls, so both sides hold the same mix of crowds.
    std::vector<int> distinct = crowds;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto noTap = NoTapFrames(distinct, 300, runs);
    std::map<int, std::size_t> next;
    std::vector<double> matched;
    matched.reserve(crowds.size());
    for (int k : crowds) {
        const std::vector<double>& pool = noTap.at(k);
        matched.push_back(pool[next[k]++ % pool.size()]);
    }
    t.noTapP99 = Quantile(matched, 0.99);
    return t;
}

std::string Us(double s) {
    char buf[32];
    if (s < 1e-3) std::snprintf(buf, sizeof buf, "%.2f us", s * 1e6);
    else std::snprintf(buf, sizeof buf, "%.3f ms", s * 1e3);
    return buf;
}

void Row(const std::string& figure, const std::string& n, const std::string& d, double ratio, double target) {
    if (target > 0)
        std::printf("%-44s %14s %14s %9.3f %8.2f  %s\n", figure.c_str(), n.c_str(), d.c_str(), ratio, target,
                    ratio <= target + 1e-9 ? "yes" : "NO");
    else
        std::printf("%-44s %14s %14s %9.3f\n", figure.c_str(), n.c_str(), d.c_str(), ratio);
}

} // namespace

int main(int argc, char** argv) {
    onFrameThread = true;
    int turns = 9;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0) turns = std::max(1, std::atoi(argv[i] + 24));
    const char* secondsText = std::getenv("JUGGLE_PLAY_SECONDS");
    const double seconds = secondsText ? std::max(10.0, std::atof(secondsText)) : 300;
    const char* runsText = std::getenv("JUGGLE_PLAY_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 5;
    std::printf("each turn: %.0f s of play, each frame the fastest of %d runs of the same game\n\n", seconds, runs);

    std::vector<Turn> all;
    std::vector<std::map<std::string, double>> reads;
    std::printf("%4s %8s %6s %6s %6s %10s %10s %10s %10s %10s %6s %6s\n", "turn", "frames", "taps", "coins",
                "loads", "p50", "p99", "max", "play p99", "no-tap p99", "syncs", "(frame)");
    for (int i = 0; i < turns; ++i) {
        // Each turn its own game (seed), then its no-tap frames, then the scene files: side by side in turns.
        all.push_back(OneTurn(seconds, static_cast<std::uint64_t>(i + 1), runs));
        reads.push_back(SceneReadTimes());
        const Turn& t = all.back();
        std::printf("%4d %8ld %6ld %6lld %6ld %10s %10s %10s %10s %10s %6ld %6ld\n", i + 1, t.frames, t.taps,
                    static_cast<long long>(t.coins), t.loadFrames, Us(t.p50).c_str(), Us(t.p99).c_str(),
                    Us(t.max).c_str(), Us(t.playP99).c_str(), Us(t.noTapP99).c_str(), t.frameSyncs + t.otherSyncs,
                    t.frameSyncs);
        std::fflush(stdout);
    }

    auto median = [&](auto field) {
        std::vector<double> v;
        for (const Turn& t : all) v.push_back(static_cast<double>(field(t)));
        return Median(v);
    };
    const double p50 = median([](const Turn& t) { return t.p50; });
    const double playP99 = median([](const Turn& t) { return t.playP99; });
    const double noTapP99 = median([](const Turn& t) { return t.noTapP99; });
    const double maxSteady = median([](const Turn& t) { return t.max; });
    const double ratioP99 = median([](const Turn& t) { return t.noTapP99 > 0 ? t.playP99 / t.noTapP99 : 0; });
    const double ratioMax = median([](const Turn& t) { return t.p50 > 0 ? t.max / t.p50 : 0; });
    const double maxWithStarts = median([](const Turn& t) { return t.maxWithStarts; });
    const double ratioMaxWithStarts = median([](const Turn& t) { return t.p50 > 0 ? t.maxWithStarts / t.p50 : 0; });
    const double wallP50 = median([](const Turn& t) { return t.wallP50; });
    const double wallMax = median([](const Turn& t) { return t.wallMax; });
    const double ratioWallMax = median([](const Turn& t) { return t.wallP50 > 0 ? t.wallMax / t.wallP50 : 0; });
    const double frameSyncs = median([](const Turn& t) { return t.frameSyncs; });
    const double syncs = median([](const Turn& t) { return t.frameSyncs + t.otherSyncs; });
    long frameSyncsAll = 0;
    for (const Turn& t : all) frameSyncsAll += t.frameSyncs;

    std::printf("\n%-44s %14s %14s %9s %8s  %s\n", "figure", "numerator", "denominator", "ratio", "target", "met");
    Row("real play p99 / no-tap p99, same crowds", Us(playP99), Us(noTapP99), ratioP99, 1.1);
    Row("real play max / p50, outside scene loads", Us(maxSteady), Us(p50), ratioMax, 4);
    Row("  (a scene's first frame counted as play)", Us(maxWithStarts), Us(p50), ratioMaxWithStarts, 0);
    Row("  (the same on the clock: with the machine's", Us(wallMax), Us(wallP50), ratioWallMax, 0);
    std::printf("%-44s\n", "   other processes, and waits)");
    std::printf("%-44s %14.0f %14s %9s %8s  %s\n", "syncs on the frame thread (a game)", frameSyncs, "", "", "0",
                frameSyncsAll == 0 ? "yes" : "NO");
    std::printf("%-44s %14.0f\n", "  (syncs on every thread, a game)", syncs);
    std::printf("\n%-44s %10s %10s %10s %10s\n", "play frames by kind (medians of the turns)", "frames", "p50", "p99",
                "max");
    for (int k = 0; k < kFrameKinds; ++k)
        std::printf("  %-42s %10.0f %10s %10s %10s\n", kFrameKindNames[k],
                    median([k](const Turn& t) { return t.kinds[k].count; }),
                    Us(median([k](const Turn& t) { return t.kinds[k].p50; })).c_str(),
                    Us(median([k](const Turn& t) { return t.kinds[k].p99; })).c_str(),
                    Us(median([k](const Turn& t) { return t.kinds[k].max; })).c_str());
    std::printf("\n");
    // Scene-load frames: the median over the turns of each turn's median, against reading the file. A
    // scene is loaded in two frames: the one that makes its objects, and the next, which starts them.
    std::map<std::string, std::vector<double>> loadTimes, startTimes, readTimes;
    for (const Turn& t : all) {
        for (const auto& [scene, times] : t.loads) loadTimes[scene].push_back(Median(times));
        for (const auto& [scene, times] : t.starts) startTimes[scene].push_back(Median(times));
    }
    for (const auto& r : reads)
        for (const auto& [scene, time] : r) readTimes[scene].push_back(time);
    for (const auto& [scene, times] : loadTimes) {
        const double load = Median(times);
        const double read = readTimes.count(scene) ? Median(readTimes[scene]) : 0;
        Row("  load frame \"" + scene + "\" / reading its file", Us(load), Us(read), read > 0 ? load / read : 0, 0);
        if (startTimes.count(scene)) {
            const double start = Median(startTimes[scene]);
            Row("    its first frame / reading its file", Us(start), Us(read), read > 0 ? start / read : 0, 0);
        }
    }
    return 0;
}
