/*
 * Logs the four shared level fields as they stand at the moment of the tap. LevelLine is static
 * and builds the text without logging it, so the wording can be had without a button or a tap.
 */
#include "game/devtools/TestScript.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

std::string TestScript::LevelLine() {
    return "Bomb level set to: " + std::to_string(GameControl::starLevel) +
           ". Cease cell division level set to: " + std::to_string(GameControl::ceaseCellSplitLevel) +
           "\nMultiplyer level set to: " + std::to_string(GameControl::multiplyerLevel) +
           ". Destroy ball level set to: " + std::to_string(GameControl::destroyBallLevel);
}

void TestScript::OnTouchDown() { log().Write(LevelLine()); }

void TestScript::Describe(engine::Registry& r) {
    r.Add<TestScript>("TestScript").Message("OnTouchDown", &TestScript::OnTouchDown);
}

} // namespace game
