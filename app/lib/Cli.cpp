#include "app/lib/Cli.hpp"

#include <SDL.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/lib/DataLocation.hpp"
#include "app/lib/DataFolderLock.hpp"
#include "app/lib/HeadlessRunner.hpp"
#include "app/lib/Options.hpp"
#include "app/lib/SaveTools.hpp"
#include "app/lib/Screenshot.hpp"
#include "app/lib/WindowRunner.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"

#ifndef JUGGLE_VERSION
#define JUGGLE_VERSION "0"
#endif

namespace app {

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "juggle: " << e.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "juggle " << JUGGLE_VERSION << '\n';
        return 0;
    }
    if (!options.command.empty()) {
        if (options.command[0] == "save-show") return RunSaveShow(options.command[1], std::cout, std::cerr);
        return RunSaveWrite(options.command[1], std::cin, std::cerr);
    }
    if (!GameData().found) {
        std::cerr << "juggle: " << DataNotFoundMessage(GameData()) << '\n';
        return 1;
    }
    if (!options.headless && !options.demo) {
        try {
            return RunWindow(options, std::cout, std::cerr);
        } catch (const DataFolderBusy& e) {
            // The player started the game from an icon, so the refusal must be seen, not only printed.
            std::cerr << "juggle: " << e.what() << '\n';
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Juggle is already running", e.what(), nullptr);
            return 2;
        } catch (const engine::NoDisplayError& e) {
            std::cerr << "juggle: no display (" << e.what() << "); juggle --demo plays the headless demo\n";
            return 1;
        }
    }
    if (options.demo) {
        options.headless = true;
        options.autoplay = true;
        if (!options.screenshotDir) options.screenshotDir = "juggle-screenshots";
        if (!options.frames && !options.seconds && !options.script) options.seconds = 300;  // long enough to lose a game and play again
    }
    return RunHeadless(options, std::cout, std::cerr, MakeScreenshotFn(options.windowSize));
}

} // namespace app
