/*
 * Adds the recorder to the very registry app::GameRegistry() returns, not a copy, so other users
 * of that object see it too.
 */
#include "app/lib/GameApp.hpp"
#include "tests/support/HookRecorder.hpp"

namespace testing_support {

engine::Registry& TestRegistry() {
    static engine::Registry& registry = [] () -> engine::Registry& {
        engine::Registry& r = app::GameRegistry();
        HookRecorder::Describe(r);
        return r;
    }();
    return registry;
}

} // namespace testing_support
