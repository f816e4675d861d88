#pragma once
// The shown ad on screen: ordinary scene objects kept across loads and switched off while no ad shows,
// so the headless runs and the window both show it without a renderer of its own.
//   "Ad Overlay"  a full-screen backdrop whose collider takes every tap meant for the game below
//   "Ad Video"    the "video": a panel with the countdown to the reward
//   "Ad Close"    the close button
// Made when the first ad is shown, and placed over the main camera of the moment each time. The engine
// owns the objects; this keeps handles to them.

#include "engine/core/Ref.hpp"

namespace engine {
class Engine;
}

namespace services::mobileads {

class AdNetwork;

class AdOverlay {
public:
    static constexpr const char* kBackdropName = "Ad Overlay";
    static constexpr const char* kVideoName = "Ad Video";
    static constexpr const char* kCloseName = "Ad Close";

    AdOverlay(engine::Engine& engine, AdNetwork& network);

    void Show(double videoLength);
    /// The countdown while the video runs; the prompt to close once the reward is earned.
    void Update(double remaining, bool rewarded);
    void Hide();

private:
    void Build();
    engine::Engine& engine;
    engine::ObjectRef backdrop;
    engine::ObjectRef video;
    engine::ObjectRef closeButton;
};

} // namespace services::mobileads
