/*
 * Turns the text on a tapped button into a recorded level and a picture. A tap parses the label,
 * folds numbers out of range to 0, swaps the picture of an object found by name and writes the one
 * level to four shared fields. At start the picture follows starLevel alone.
 */
#include "game/devtools/PowerupLevelSelect.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

std::optional<int> PowerupLevelSelect::ParseLabel(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value, 10);
    // from_chars succeeds on leading digits and stops at the first other character, so the end
    // pointer is checked too: "3x" reads 3 but stops early and is refused. A number too large for
    // int sets the error code.
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

// Returns a reference to one of this object's own strings; a recorded level outside 1..5 shows the
// picture for 0.
const std::string& PowerupLevelSelect::SpriteFor(int level) const {
    switch (level) {
    case 1: return one;
    case 2: return two;
    case 3: return three;
    case 4: return four;
    case 5: return five;
    default: return zero;
    }
}

void PowerupLevelSelect::ShowLevelSprite(const std::string& image) {
    engine::SceneObject* shown = Find(kLevelSpriteName);
    if (engine::SpriteRenderer* s = shown ? shown->GetSprite() : nullptr) s->sprite = image;
}

void PowerupLevelSelect::OnStart() { ShowLevelSprite(SpriteFor(GameControl::starLevel)); }

void PowerupLevelSelect::ChoosePowerUpLevel() {
    const engine::TextMesh* label = gameObject().GetText();
    // A button without text passes an empty string, which is refused just as "?" is.
    const std::optional<int> parsed = ParseLabel(label ? label->text : std::string());
    if (!parsed) return;  // not a number: nothing logged, nothing changed
    powerupLevelInt = *parsed;
    // The field keeps the number as read while the level is folded: "6" leaves 6 in
    // powerupLevelInt but records 0 and logs the default case.
    const int level = powerupLevelInt >= 1 && powerupLevelInt <= 5 ? powerupLevelInt : 0;
    log().Write(level ? "Case " + std::to_string(level) + " occured." : std::string("Default case."));
    ShowLevelSprite(SpriteFor(level));
    GameControl::starLevel = level;
    GameControl::ceaseCellSplitLevel = level;
    GameControl::multiplyerLevel = level;
    GameControl::destroyBallLevel = level;
}

void PowerupLevelSelect::Describe(engine::Registry& r) {
    r.Add<PowerupLevelSelect>("PowerupLevelSelect")
        .ReadOnly("powerupLevelInt", &PowerupLevelSelect::powerupLevelInt)
        .Field("zero", &PowerupLevelSelect::zero)
        .Field("one", &PowerupLevelSelect::one)
        .Field("two", &PowerupLevelSelect::two)
        .Field("three", &PowerupLevelSelect::three)
        .Field("four", &PowerupLevelSelect::four)
        .Field("five", &PowerupLevelSelect::five)
        .Message("ChoosePowerUpLevel", &PowerupLevelSelect::ChoosePowerUpLevel)
        .Message("OnTouchDown", &PowerupLevelSelect::ChoosePowerUpLevel);
}

} // namespace game
