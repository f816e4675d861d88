// Any bytes given as a headless script either parse into commands whose numbers lie in their
// ranges or stop with one line naming the script and the line; never a crash or undefined
// behaviour.

#include "app/lib/Script.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto commands = app::ParseScript(text, "fuzz.script");
        for (const app::ScriptCommand& c : commands) {
            if (c.line < 1 || !std::isfinite(c.number) || !std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
            using Kind = app::ScriptCommand::Kind;
            if ((c.kind == Kind::Tap || c.kind == Kind::Load || c.kind == Kind::Dump ||
                 c.kind == Kind::Screenshot || c.kind == Kind::Set) && c.text.empty())
                std::abort();
        }
    } catch (const app::ScriptError& e) {
        if (e.message.rfind("fuzz.script:", 0) != 0) std::abort();
        if (e.message.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
