// The store's captions as a phone shows them: each buy button's words must read on its pill, whose
// face shades from a pale gloss at the top to a deep colour at the bottom. A caption drawn without a
// rim must stand out at 4.5:1 (the usual floor for small text) from every pixel of the pill beneath
// its letters; one with a dark rim carries its own edge.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/lib/GameApp.hpp"
#include "app/lib/Screenshot.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/support/BuildOrder.hpp"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<SDL_Color> pixels;
    SDL_Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Picture Shoot(app::Screenshooter& shooter, app::GameApp& game, const fs::path& file) {
    std::string error;
    EXPECT_TRUE(shooter.Shoot(game, file.string(), error)) << error;
    Picture picture;
    SDL_Surface* png = IMG_Load(file.c_str());
    if (!png) {
        ADD_FAILURE() << IMG_GetError();
        return picture;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    picture.w = rgba->w;
    picture.h = rgba->h;
    const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const unsigned char* p = bytes + y * rgba->pitch + x * 4;
            picture.pixels.push_back({p[0], p[1], p[2], p[3]});
        }
    SDL_FreeSurface(rgba);
    return picture;
}

double Luminance(unsigned char r, unsigned char g, unsigned char b) {
    auto channel = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TEST(StoreCaptions, EachButtonsWordsReadOnItsPill) {
    const fs::path dir = fs::temp_directory_path() / ("juggle-store-captions-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    testing_support::HeadlessGame headless(dir / "data", "Store");
    app::GameApp& game = headless.game;
    game.Start();
    services::Wallet& wallet = game.Wallet();
    wallet.IncreaseBalance("coins", 20);
    wallet.SetOwnedCount("trash_01", 1);
    for (int i = 0; i < 90; ++i) {  // the store slides in over its first second
        headless.platform.Advance(1.0 / 60.0);
        game.RunFrame();
    }

    struct Case {
        const char* item;
        const char* state;
    } cases[] = {
        {"split_01", "buyable"},
        {"trash_01", "owned"},
        {"trash_02", "cannot pay"},
        {"split_03", "locked"},
    };
    app::Screenshooter shooter(1080, 1920);  // a 360-point-wide phone at three pixels a point
    const Picture withWords = Shoot(shooter, game, dir / "store.png");
    for (const Case& c : cases) {
        engine::SceneObject* caption = game.Engine().GetWorld().Find(std::string("Buy ") + c.item + " Caption");
        ASSERT_NE(caption, nullptr) << c.item;
        engine::TextMesh& text = *caption->GetText();
        const engine::Color ink = text.color;
        if (text.outline) continue;

        // The caption's letters are where the picture changes when it alone is hidden.
        text.color.a = 0;
        const Picture without = Shoot(shooter, game, dir / (std::string(c.item) + ".png"));
        text.color = ink;
        ASSERT_EQ(without.pixels.size(), withWords.pixels.size());
        const double inkLuminance = Luminance(ink.r, ink.g, ink.b);
        double worst = 100;
        int letterPixels = 0;
        for (int y = 0; y < without.h; ++y)
            for (int x = 0; x < without.w; ++x) {
                const SDL_Color a = withWords.At(x, y), b = without.At(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24) continue;
                ++letterPixels;
                worst = std::min(worst, Contrast(inkLuminance, Luminance(b.r, b.g, b.b)));
            }
        EXPECT_GT(letterPixels, 500) << c.item << ": its caption is not drawn";
        EXPECT_GE(worst, 4.5) << c.item << " (" << c.state << "): its words are lost on the pill behind them";
    }
    game.Shutdown();
    fs::remove_all(dir);
}

} // namespace
