#pragma once
// The base of every game behaviour. The engine calls the hooks in the order of the frame:
// OnCreate and OnEnable when the object is made, OnStart in its first frame, OnUpdate every frame,
// OnTriggerEnter after a physics step, OnDisable when it is switched off or removed.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectHandle.hpp"
#include "engine/core/TagList.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class Engine;
class Log;
class Random;
class SceneObject;
class TypeInfo;
class World;
struct Time;

class Behaviour {
public:
    virtual ~Behaviour() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    virtual void OnDisable() {}
    /// The application goes to the background (true) or comes back (false); also true when it is about to
    /// be terminated. The system may end a backgrounded game without warning.
    virtual void OnApplicationPause(bool /*paused*/) {}

    SceneObject& gameObject() const { return *object; }
    Engine& engine() const;
    World& world() const;
    const TypeInfo* GetType() const { return type; }
    bool HasStarted() const { return started; }
    /// Its object has been removed (it gets no more hooks).
    bool IsDead() const { return dead; }

protected:
    // Short ways to the engine services that behaviours use most.
    Log& log() const;
    Random& random() const;
    const Time& time() const;
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    /// Every active object with the tag, in creation order, in a list lent for this hook.
    TagList FindAllWithTag(std::string_view tag) const;
    /// Removal at the end of the frame; safe to ask twice.
    void Destroy(SceneObject& target) const;
    /// Runs `then` once `seconds` of real time have passed; ends with this behaviour's object.
    void StartRoutine(float seconds, std::function<void()> then);

private:
    friend class World;
    friend class Engine;
    SceneObject* object = nullptr;
    const TypeInfo* type = nullptr;
    bool started = false;
    bool enabledState = false;   ///< OnEnable has run more recently than OnDisable
    bool dead = false;           ///< its object has been removed; waiting to be freed
};

} // namespace engine
