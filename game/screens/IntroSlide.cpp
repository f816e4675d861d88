#include "game/screens/IntroSlide.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "game/screens/SlideStep.hpp"

namespace game {

void IntroSlide::OnStart() {
    group.LookUp(world());
    setup.movementHolder->Set(Find(setup.movementHolderName));
}

void IntroSlide::OnUpdate() {
    group.Step(*setup.speed, time().deltaTime);
    // After this frame's steps, so the intro ends in the very frame its completion object arrives.
    engine::SceneObject* done = setup.completion->Get();
    engine::SceneObject* holder = setup.movementHolder->Get();
    if (done && holder && IsAtEndPosition(done->GetPosition(), *setup.completionEndPosition)) holder->SetActive(false);
}

} // namespace game
