#include "app/lib/Options.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace app {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

const std::string& Value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) Bad("option " + args[i] + " needs a value");
    return args[++i];
}

double Number(const std::string& option, const std::string& text, double min, double max) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v) || v < min || v > max)
        Bad("option " + option + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) +
            ", not '" + text + "'");
    return v;
}

long long Whole(const std::string& option, const std::string& text, long long min, long long max) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < min || v > max)
        Bad("option " + option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
            ", not '" + text + "'");
    return v;
}

} // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!o.command.empty()) {
            o.command.push_back(a);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--dev") {
            o.developer = true;
        } else if (a == "--script") {
            o.script = Value(args, i);
        } else if (a == "--frames") {
            o.frames = Whole(a, Value(args, i), 0, 1'000'000'000);
        } else if (a == "--seconds") {
            o.seconds = Number(a, Value(args, i), 0, 1e7);
        } else if (a == "--dt") {
            o.dt = Number(a, Value(args, i), 1e-4, 0.25);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(Whole(a, Value(args, i), 0, 9'000'000'000'000'000'000LL));
        } else if (a == "--data-dir") {
            o.dataDir = Value(args, i);
        } else if (a == "--settings") {
            o.settings = Value(args, i);
        } else if (a == "--scene") {
            o.scene = Value(args, i);
        } else if (a == "--log") {
            o.log = Value(args, i);
        } else if (a == "--dump") {
            o.dump = Value(args, i);
        } else if (a == "--screenshot") {
            o.screenshot = Value(args, i);
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = Value(args, i);
        } else if (a == "save-show" || a == "save-write") {
            o.command.push_back(a);
        } else {
            Bad("unknown option '" + a + "' (see juggle --help)");
        }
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

Options:
  --headless          run without a window, on virtual clocks
  --script FILE       drive a headless run with a script (one command a line)
  --frames N          run N frames (without a script)
  --seconds S         run S seconds of game time (without a script)
  --dt S              frame time of a headless run (default 1/60)
  --seed N            seed of the game's random numbers (default 1)
  --data-dir DIR      where the save file and the wallet live
  --settings FILE     settings file (default: settings.json in the data folder)
  --scene NAME        start in this scene instead of "Start Menu"
  --log FILE          write every development-log entry to FILE
  --dump FILE         write the state dump (JSON) at the end
  --screenshot FILE   write a PNG of the last frame
  --screenshot-dir D  write a PNG of each scene the run passes into D
  --autoplay          a simple player taps the balls and the pickups
  --dev               show the developer panel
  --help, --version

Script commands (headless):
  wait SECONDS | frames N | tap NAME | tap-id ID | tap-at X Y
  touch ID began|moved|stationary|ended|cancelled X Y | key back | load NAME
  grant CURRENCY N | own ITEM N | set CLASS.FIELD VALUE | dump FILE | screenshot FILE
)";
}

} // namespace app
