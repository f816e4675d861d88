#pragma once
// Pictures of what a player would see, drawn offscreen with the same drawing code as the window: for
// `--screenshot`, the `screenshot` script command and the headless demo's picture of each scene.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/lib/HeadlessRunner.hpp"
#include "app/lib/SceneDrawer.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RgbaImage.hpp"

namespace game {
struct GameSettings;
}

namespace app {

/// The pictures the game makes at run time rather than reading from assets: "qr_code", the share
/// link as a QR code for the invite screen. Made on any thread (the window makes them beside its
/// renderer), registered on the renderer's. Logs nothing; a failure leaves the sprite missing.
struct GameImages {
    std::optional<engine::RgbaImage> qrCode;  ///< none for an empty or over-long link
};
GameImages MakeGameImages(const game::GameSettings& settings);
void RegisterGameImages(engine::Renderer& renderer, const GameImages& images);
/// Both at once.
void RegisterGameImages(engine::Renderer& renderer, const game::GameSettings& settings);

class Screenshooter {
public:
    static constexpr int defaultWidth = 720, defaultHeight = 1280;

    explicit Screenshooter(int width = defaultWidth, int height = defaultHeight);
    ~Screenshooter();

    /// Draws the app's current frame offscreen and writes it to `path` as a PNG; false with a reason.
    /// The renderer is made on first use (it needs no video driver).
    bool Shoot(GameApp& app, const std::string& path, std::string& error);

    /// What the renderer has drawn so far (zero before the first picture).
    engine::RenderStats Stats() const;

private:
    int width, height;
    std::unique_ptr<engine::Renderer> renderer;
    SceneDrawer drawer;
    engine::DrawList list;
};

/// A ScreenshotFn for the headless runner, with a Screenshooter of its own, making pictures of `size`
/// (--window), else of the default size.
ScreenshotFn MakeScreenshotFn(std::optional<std::pair<int, int>> size = {});

} // namespace app
