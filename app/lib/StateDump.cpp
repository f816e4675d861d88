#include "app/lib/StateDump.hpp"

#include <cmath>
#include <fstream>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/state/GameControl.hpp"
#include "services/wallet/Wallet.hpp"

namespace app {

using engine::Json;

namespace {
/// Positions and speeds to six decimals: enough to read, stable to compare.
double Round(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }
// Rounding hides float noise: 0.1f widens to about 0.1000000015 and comes out as 0.1.
Json Vec(engine::Vec3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }
} // namespace

Json MakeStateDump(engine::Engine& engine, const services::Wallet& wallet, const DumpExtras& extras) {
    Json d;
    d["frame"] = engine.GetTime().frameCount;
    d["time"] = engine.GetTime().time;
    d["realTime"] = engine.GetTime().realTime;
    d["paused"] = engine.GetTime().paused;  // game time and sound stand: in the background or out of focus
    d["scene"] = {{"name", engine.GetScenes().GetActiveSceneName()}, {"buildIndex", engine.GetScenes().GetActiveBuildIndex()}};
    Json statics = Json::object();
    for (const engine::StaticField& s : engine.GetRegistry().GetStatics()) statics[s.name] = s.get();
    d["statics"] = statics;
    d["score"] = game::GameControl::control ? Json(game::GameControl::control->score) : Json(nullptr);
    Json balances = Json::object(), owned = Json::object();
    for (const auto& [k, v] : wallet.GetBalances()) balances[k] = v;
    for (const auto& [k, v] : wallet.GetOwnedCounts()) owned[k] = v;
    d["wallet"] = {{"balances", balances}, {"owned", owned}};
    d["clipboard"] = extras.clipboard;
    d["openedLinks"] = extras.openedLinks;
    d["quit"] = engine.IsQuitRequested();

    Json objects = Json::array();
    for (engine::SceneObject* o : engine.GetWorld().GetObjects()) {
        if (o->IsRemovalRequested()) continue;
        Json j;
        j["id"] = o->GetId();
        j["name"] = o->GetName();
        j["tag"] = o->GetTag();
        j["layer"] = o->GetLayer();
        j["active"] = o->IsActive();
        j["position"] = Vec(o->GetPosition());
        j["velocity"] = o->GetBody() && o->GetBody()->GetType() != engine::BodyType::Static ? Vec(o->GetBody()->GetVelocity()) : Json(nullptr);
        j["sprite"] = o->GetSprite() ? (o->GetSprite()->sprite.empty() ? Json(nullptr) : Json(o->GetSprite()->sprite)) : Json(nullptr);
        j["text"] = o->GetText() ? Json(o->GetText()->text) : Json(nullptr);
        if (const engine::AudioSource* a = o->GetAudio())
            j["audio"] = {{"clip", a->clip}, {"playing", a->IsPlaying()}, {"paused", a->IsPaused()}, {"plays", a->GetPlays()}};
        else
            j["audio"] = nullptr;
        Json behaviours = Json::object();
        for (const auto& b : o->GetBehaviours()) {
            if (!b->GetType()) continue;
            Json fields = Json::object();
            for (const engine::FieldInfo& f : b->GetType()->GetFields()) fields[f.name] = f.get(*b);
            behaviours[b->GetType()->GetName()] = fields;
        }
        j["behaviours"] = behaviours;
        objects.push_back(std::move(j));
    }
    d["objects"] = objects;
    return d;
}

bool WriteStateDump(const Json& dump, const std::string& path, std::string& error) {
    std::string text;
    try {
        // Texts come from files and the wallet as they are; bytes that are not UTF-8 become U+FFFD.
        text = dump.dump(2, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        error = "cannot write " + path + " (" + e.what() + ")";
        return false;
    }
    // Opened only once the text is complete, because opening empties the old file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << text << '\n';
    // Pushes buffered text out now, so a failed write shows in the check below; the destructor
    // would not report it.
    out.flush();
    if (!out) {
        error = "cannot write " + path + " (disk full?)";
        return false;
    }
    return true;
}

} // namespace app
