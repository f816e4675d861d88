#pragma once
// Writes the coin balance into its text when the scene starts (it does not follow later changes).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TextMesh.hpp"

namespace engine {
class Registry;
}

namespace game {

class CurrencyText : public engine::Behaviour {
public:
    engine::ComponentRef<engine::TextMesh> currencyText;

    void OnStart() override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
