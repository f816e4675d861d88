#include "app/lib/Screenshot.hpp"

#include <exception>

#include "app/lib/GameApp.hpp"
#include "engine/render/QrImage.hpp"
#include "engine/render/Renderer.hpp"
#include "game/state/GameSettings.hpp"

namespace app {

GameImages MakeGameImages(const game::GameSettings& settings) {
    GameImages images;
    try {
        images.qrCode = engine::MakeQrImage(settings.shareLink, 8, 2);
    } catch (const std::exception&) {
        // An empty or over-long link has no code; the invite screen then shows its frame only.
    }
    return images;
}

void RegisterGameImages(engine::Renderer& renderer, const GameImages& images) {
    if (images.qrCode) renderer.RegisterImage("qr_code", *images.qrCode, engine::ImageFilter::Sharp);
}

void RegisterGameImages(engine::Renderer& renderer, const game::GameSettings& settings) {
    RegisterGameImages(renderer, MakeGameImages(settings));
}

Screenshooter::Screenshooter(int width, int height) : width(width), height(height) {}
Screenshooter::~Screenshooter() = default;

bool Screenshooter::Shoot(GameApp& app, const std::string& path, std::string& error) {
    try {
        // Left empty when creation throws, so the next shot tries again. The generated images use
        // the settings of the app passed when the renderer is made; later calls do not register
        // them again.
        if (!renderer) {
            engine::RendererOptions options;
            options.assetsDir = DefaultAssetsDir();
            renderer = engine::Renderer::Offscreen(width, height, options);
            RegisterGameImages(*renderer, app.Settings());
        }
    } catch (const std::exception& e) {
        error = std::string("cannot draw a screenshot: ") + e.what();
        return false;
    }
    drawer.Fill(app.Engine(), list);
    renderer->Draw(list);
    if (!renderer->SavePng(path)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

engine::RenderStats Screenshooter::Stats() const { return renderer ? renderer->GetStats() : engine::RenderStats{}; }

ScreenshotFn MakeScreenshotFn(std::optional<std::pair<int, int>> size) {
    auto shooter = size ? std::make_shared<Screenshooter>(size->first, size->second) : std::make_shared<Screenshooter>();
    return [shooter](GameApp& app, const std::string& path, std::string& error) {
        return shooter->Shoot(app, path, error);
    };
}

} // namespace app
