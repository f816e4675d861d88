#pragma once
// Initialises the mobile-ads network once per run, on an object that survives every scene load. A copy
// that arrives with a later scene removes its own object before it starts, so it initialises nothing.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Registry;
}

namespace game {

class AdInitializer : public engine::Behaviour {
public:
    /// The surviving initialiser; owns its object through the kept set.
    static engine::BehaviourRef<AdInitializer> control;

    void OnCreate() override;
    void OnStart() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
