// The floor of the start-up figure: a program with the same libraries as juggle (the same shared objects
// are loaded and linked at process start) that initialises SDL and its add-on libraries the way the game
// does - video with its window and renderer (which loads the system's GL driver), images, fonts, audio -
// and stops there. bench/process.sh times both to those points (JUGGLE_STARTUP_MARK), not to their exit.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <initializer_list>

#include "app/lib/Cli.hpp"
#include "app/lib/StartupMark.hpp"

int main(int argc, char** argv) {
    // Keeps the game linked in, as in juggle, without running any of it.
    if (argc > 1 && argv[1][0] == '!') return app::Main(argc, argv);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sdl-init-probe: %s\n", SDL_GetError());
        return 1;
    }
    // The window and renderer as the game's window platform makes them.
    SDL_Window* window = SDL_CreateWindow("Juggle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = nullptr;
    for (Uint32 flags : {Uint32{SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC}, Uint32{SDL_RENDERER_ACCELERATED},
                         Uint32{SDL_RENDERER_SOFTWARE}})
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, flags);
    const int images = IMG_Init(IMG_INIT_PNG);
    const int fonts = TTF_Init();
    const int audio = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    app::WriteStartupMark();   // everything initialised: the time to here is the floor
    if (audio == 0) Mix_CloseAudio();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return renderer && images && fonts == 0 ? 0 : 1;
}
