#pragma once
// Writes the high score into its text when the scene starts.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TextMesh.hpp"

namespace engine {
class Registry;
}

namespace game {

class HighScoreText : public engine::Behaviour {
public:
    engine::ComponentRef<engine::TextMesh> HighScore;

    void OnStart() override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
