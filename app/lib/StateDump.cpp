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
Json Vec(engine::Vec3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }
} // namespace

Json MakeStateDump(engine::Engine& engine, const services::Wallet& wallet, const DumpExtras& extras) {
    Json d;
    d["frame"] = engine.time.frameCount;
    d["time"] = engine.time.time;
    d["realTime"] = engine.time.realTime;
    d["scene"] = {{"name", engine.Scenes().ActiveSceneName()}, {"buildIndex", engine.Scenes().ActiveBuildIndex()}};
    Json statics = Json::object();
    for (const engine::StaticField& s : engine.registry.Statics()) statics[s.name] = s.get();
    d["statics"] = statics;
    d["score"] = game::GameControl::control ? Json(game::GameControl::control->score) : Json(nullptr);
    Json balances = Json::object(), owned = Json::object();
    for (const auto& [k, v] : wallet.GetBalances()) balances[k] = v;
    for (const auto& [k, v] : wallet.GetOwnedCounts()) owned[k] = v;
    d["wallet"] = {{"balances", balances}, {"owned", owned}};
    d["clipboard"] = extras.clipboard;
    d["openedLinks"] = extras.openedLinks;
    d["quit"] = engine.QuitRequested();

    Json objects = Json::array();
    for (engine::SceneObject* o : engine.GetWorld().Objects()) {
        if (o->IsRemovalRequested()) continue;
        Json j;
        j["id"] = o->Id();
        j["name"] = o->Name();
        j["tag"] = o->Tag();
        j["layer"] = o->Layer();
        j["active"] = o->IsActive();
        j["position"] = Vec(o->Position());
        j["velocity"] = o->Body() && o->Body()->Type() != engine::BodyType::Static ? Vec(o->Body()->Velocity()) : Json(nullptr);
        j["sprite"] = o->Sprite() ? (o->Sprite()->sprite.empty() ? Json(nullptr) : Json(o->Sprite()->sprite)) : Json(nullptr);
        j["text"] = o->Text() ? Json(o->Text()->text) : Json(nullptr);
        if (const engine::AudioSource* a = o->Audio())
            j["audio"] = {{"clip", a->clip}, {"playing", a->IsPlaying()}, {"paused", a->IsPaused()}, {"plays", a->Plays()}};
        else
            j["audio"] = nullptr;
        Json behaviours = Json::object();
        for (const auto& b : o->Behaviours()) {
            if (!b->Type()) continue;
            Json fields = Json::object();
            for (const engine::FieldInfo& f : b->Type()->Fields()) fields[f.name] = f.get(*b);
            behaviours[b->Type()->Name()] = fields;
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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << text << '\n';
    out.flush();
    if (!out) {
        error = "cannot write " + path + " (disk full?)";
        return false;
    }
    return true;
}

} // namespace app
