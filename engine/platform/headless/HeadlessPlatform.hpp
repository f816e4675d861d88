#pragma once
// The platform with no window: virtual clocks that advance only when told, events queued by a script,
// and a clipboard and link log kept in memory so runs can be inspected. A first-class backend: every test
// and CI run uses it.

#include <string>
#include <vector>

#include "engine/platform/Platform.hpp"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(std::string dataPath, std::string applicationId);

    double RealTime() override { return realTime; }
    void PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) override;
    Viewport GetGameViewport() const override { return viewport; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    std::string GetClipboardText() const override { return clipboard; }
    bool OpenLink(const std::string& url) override;
    std::string GetApplicationId() const override { return applicationId; }
    std::string GetPersistentDataPath() const override { return dataPath; }
    void Quit() override { quit = true; }
    bool IsQuitRequested() const override { return quit; }

    /// The virtual clock moves on by `seconds` (once per frame, before it runs).
    void Advance(double seconds) { realTime += seconds; }
    void Queue(const InputEvent& e) { pendingInput.push_back(e); }
    void QueueApp(AppEvent e) { pendingApp.push_back(e); }
    void SetViewport(Viewport v) { viewport = v; }
    void SetApplicationId(std::string id) { applicationId = std::move(id); }
    const std::vector<std::string>& GetOpenedLinks() const { return openedLinks; }

private:
    std::string dataPath;
    std::string applicationId;
    double realTime = 0;
    Viewport viewport;
    std::string clipboard;
    std::vector<std::string> openedLinks;
    std::vector<InputEvent> pendingInput;
    std::vector<AppEvent> pendingApp;
    bool quit = false;
};

} // namespace engine
