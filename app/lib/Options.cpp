#include "app/lib/Options.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace app {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

// One option of the command line: its name and, for `--name=value`, the joined value.
struct Arg {
    const std::vector<std::string>& args;
    // A reference to the caller's loop index: Value() advances it, so a separate value is not
    // parsed again as an option.
    std::size_t& i;
    std::string name;
    std::optional<std::string> joined;
    // Set by Value(); lets the caller detect a joined value that no branch asked for.
    bool used = false;

    // A joined value wins, even an empty one as in `--log=`; otherwise the next argument is
    // consumed, whatever it looks like. Each call without a joined value consumes another
    // argument, so a branch must call this once.
    const std::string& Value() {
        used = true;
        if (joined) return *joined;
        if (i + 1 >= args.size()) Bad("option " + name + " needs a value");
        return args[++i];
    }

    /// A file or folder: an empty one (an unset shell variable) would mean the working folder or the
    /// root, so it is refused.
    const std::string& Path() {
        const std::string& v = Value();
        if (v.empty()) Bad("option " + name + " needs a path, not an empty value");
        return v;
    }
};

// The whole text has to be a number: from_chars stops at the first character it cannot use, so
// "60s" leaves p short of end and is refused, as are an empty text and a leading blank or plus
// sign. from_chars also accepts "inf" and "nan"; the isfinite test turns those away, and NaN would
// slip through the two range comparisons. Both bounds are inclusive.
double Number(const std::string& option, const std::string& text, double min, double max) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v) || v < min || v > max)
        Bad("option " + option + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) +
            ", not '" + text + "'");
    return v;
}

// The integer twin of Number: "1.5" fails because parsing stops at the dot, and a text too large
// for long long fails through ec before the range is looked at.
long long Whole(const std::string& option, const std::string& text, long long min, long long max) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < min || v > max)
        Bad("option " + option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
            ", not '" + text + "'");
    return v;
}

// Splits at the first x of either case: "540x960" gives the sides "540" and "960", so {540, 960}.
// In "540x960x2" the second side is "960x2", which Whole refuses. Each side must lie from 90 to
// 16384.
std::pair<int, int> WindowSize(const std::string& option, const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) Bad("option " + option + " takes a size WIDTHxHEIGHT, such as 540x960, not '" + text + "'");
    const auto side = [&](const std::string& part) {
        return static_cast<int>(Whole(option + " (a side)", part, 90, 16384));
    };
    return {side(text.substr(0, x)), side(text.substr(x + 1))};
}

} // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!o.command.empty()) {
            o.command.push_back(args[i]);
            continue;
        }
        Arg arg{args, i, args[i], std::nullopt};
        if (const std::size_t eq = arg.name.find('='); arg.name.rfind("--", 0) == 0 && eq != std::string::npos) {
            arg.joined = arg.name.substr(eq + 1);
            arg.name.resize(eq);
        }
        const std::string& a = arg.name;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--dev") {
            o.developer = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--window") {
            o.windowSize = WindowSize(a, arg.Value());
        } else if (a == "--script") {
            o.script = arg.Path();
        } else if (a == "--frames") {
            o.frames = Whole(a, arg.Value(), 0, 1'000'000'000);
        } else if (a == "--seconds") {
            o.seconds = Number(a, arg.Value(), 0, 1e7);
        } else if (a == "--dt") {
            o.dt = Number(a, arg.Value(), 1e-4, 0.25);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(Whole(a, arg.Value(), 0, 9'000'000'000'000'000'000LL));
        } else if (a == "--data-dir") {
            o.dataDir = arg.Path();
        } else if (a == "--settings") {
            o.settings = arg.Path();
        } else if (a == "--scene") {
            o.scene = arg.Value();
        } else if (a == "--log") {
            o.log = arg.Path();
        } else if (a == "--dump") {
            o.dump = arg.Path();
        } else if (a == "--screenshot") {
            o.screenshot = arg.Path();
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = arg.Path();
        } else if (a == "save-show" || a == "save-write") {
            o.command.push_back(a);
        } else {
            Bad("unknown option '" + a + "' (see juggle --help)");
        }
        if (arg.joined && !arg.used) Bad("option " + a + " takes no value");
    }
    if (!o.command.empty() && o.command.size() != 2)
        Bad(o.command[0] + " takes one FILE argument");
    if (o.frames && o.seconds) Bad("give --frames or --seconds, not both");
    return o;
}

const char* UsageText() {
    return R"(Usage: juggle [options]
       juggle save-show FILE      print a save file as JSON
       juggle save-write FILE     write a save file from JSON on standard input

Keep the balls in the air: tap a ball to push it up. Taps score, and early taps
split off new balls. Tap falling power-ups and coins; spend coins in the store.
Play with the mouse or with fingers on a touch screen. Escape is the back key;
F11 or Alt+Enter switches between a window and the full screen.

Options (a value may also be joined: --seed=3):
  --fullscreen        start on the full screen
  --window WxH        open the window at this size, such as 540x960 (headless:
                      the size of the pictures, 720x1280 without it)
  --demo              play the headless autoplay demo (what runs without a display)
  --headless          run without a window, on virtual clocks
  --script FILE       drive a headless run with a script (one command a line)
  --frames N          run N frames (without a script)
  --seconds S         run S seconds of game time (without a script)
  --dt S              frame time of a headless run (default 1/60)
  --seed N            seed of the game's random numbers (default 1)
  --data-dir DIR      where the save file, the wallet and the window size live
  --settings FILE     settings file (default: settings.json in the data folder)
  --scene NAME        start in this scene instead of "Start Menu"
  --log FILE          write every development-log entry to FILE
  --dump FILE         write the state dump (JSON) at the end
  --screenshot FILE   write a PNG of the last frame
  --screenshot-dir D  write a PNG of each scene a headless run passes into D
  --autoplay          a simple player taps the balls and the pickups
  --dev               show the developer panel
  --help, --version

Script commands (headless):
  wait SECONDS | frames N | tap NAME | tap-id ID | tap-at X Y
  touch ID began|moved|stationary|ended|cancelled X Y | key back | load NAME
  grant CURRENCY N | own ITEM N | set CLASS.FIELD VALUE | dump FILE | screenshot FILE
  repeat N COMMAND     (N times the COMMAND, as N lines of it)

  tap-at takes a point of the scene's world; touch takes a pixel of the 1080x1920
  screen a headless game plays on, whatever size --window gives the pictures

Environment:
  JUGGLE_SCENES       folder of the scene files (default: installed with the game)
  JUGGLE_ASSETS       folder of the pictures and sounds (likewise)
  SDL_VIDEODRIVER     the video driver (x11, wayland); SDL_RENDER_VSYNC=0 turns vsync off

Files:
  ~/.local/share/juggle   the data folder ($XDG_DATA_HOME/juggle when that is
                          an absolute path):
                          playerInfo.dat, the wallet, settings.json and
                          window.json (the last window size)
)";
}

} // namespace app
