#pragma once
// The network's turn in each frame, on its kept "Ad Network" object: a routine that runs after every
// update of the frame and before its end, pumps the network, and arms itself again for the next frame.
// The object owns the network for the whole run.

#include <memory>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Engine;
class Registry;
}

namespace services::mobileads {

class AdNetwork;

class AdNetworkPump : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Ad Network";

    /// Makes the kept "Ad Network" object in `engine` and hands it the network.
    static void Attach(engine::Engine& engine, std::shared_ptr<AdNetwork> network);

    void OnStart() override { Arm(); }
    static void Describe(engine::Registry& registry);

private:
    void Arm();
    std::shared_ptr<AdNetwork> network;
};

} // namespace services::mobileads
