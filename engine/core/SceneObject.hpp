#pragma once
// A thing in a scene: a name, a tag, a layer, an active flag, a transform, optional components and
// behaviours. Owned by the World; refer to it across frames by ObjectHandle, never by a kept pointer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ObjectHandle.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class AudioSource;
class Behaviour;
class Collider;
class Engine;
class ParticleSystem;
class RigidBody;
class World;
struct Camera;
struct SpriteRenderer;
struct TextMesh;

class SceneObject {
public:
    SceneObject(World& world, ObjectHandle handle, std::uint64_t id, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string value);
    int GetLayer() const { return layer; }
    void SetLayer(int value);

    /// Activation calls the enabled or disabled hooks of the behaviours at once.
    bool IsActive() const { return active; }
    void SetActive(bool value);

    Vec3 GetPosition() const { return position; }
    /// Moves the object; a rigid body goes with it (and is woken).
    void SetPosition(Vec3 value);
    /// Degrees, counter-clockwise about z.
    float GetRotation() const { return rotation; }
    void SetRotation(float degrees);
    Vec3 GetScale() const { return scale; }
    void SetScale(Vec3 value) { scale = value; }
    /// The object's up direction in world space.
    Vec3 GetUp() const;
    /// For the physics world only: where the body ended up after a step.
    void SyncFromPhysics(float x, float y, float degrees) {
        position.x = x;
        position.y = y;
        rotation = degrees;
    }
    /// For the physics world only, at each step, before the step's pose is copied in: the pose the step
    /// started from, which drawing blends from.
    void KeepPoseBeforeStep() {
        stepStart = position;
        stepStartRotation = rotation;
    }
    /// Where to draw the object: `alpha` (0..1, the physics step not yet taken) of the way from the pose
    /// before the last step to the pose after it, for an object moved by a body; its pose otherwise. The
    /// game and the state dump read GetPosition(), the physics pose.
    Vec3 DrawnPosition(float alpha) const;
    float DrawnRotation(float alpha) const;
    /// A direction from this object's local space to world space (rotation and scale included).
    Vec3 TransformDirection(Vec3 local) const;

    ObjectHandle GetHandle() const { return handle; }
    /// A number unique in this run, in creation order; what the state dump and scripts call the id.
    std::uint64_t GetId() const { return id; }
    World& GetWorld() const { return *world; }
    Engine& GetEngine() const;

    bool IsKeptAcrossLoads() const { return keptAcrossLoads; }
    bool IsRemovalRequested() const { return removalRequested; }
    /// Its created hooks have run (World::FinishCreation).
    bool IsCreated() const { return created; }

    // Components: each optional, owned by the object.
    SpriteRenderer* GetSprite() const { return sprite.get(); }
    TextMesh* GetText() const { return text.get(); }
    Camera* GetCamera() const { return camera.get(); }
    RigidBody* GetBody() const { return body.get(); }
    Collider* GetCollider() const { return collider.get(); }
    AudioSource* GetAudio() const { return audio.get(); }
    ParticleSystem* GetParticles() const { return particles.get(); }
    SpriteRenderer& AddSprite();
    TextMesh& AddText();
    Camera& AddCamera();
    AudioSource& AddAudio();
    ParticleSystem& AddParticles();
    /// Physics parts are made by the physics world (PhysicsWorld::AddBody / AddCollider).
    void SetBody(std::unique_ptr<RigidBody> value);
    void SetCollider(std::unique_ptr<Collider> value);

    const std::vector<std::unique_ptr<Behaviour>>& GetBehaviours() const { return behaviours; }
    template <class T> T* GetBehaviour() const {
        for (auto& b : behaviours) {
            // A final type has no subclasses: comparing the exact type says the same as the cast, for less.
            if constexpr (std::is_final_v<T>) {
                if (b && IsExactly<T>(*b)) return static_cast<T*>(b.get());
            } else if (auto* t = dynamic_cast<T*>(b.get())) {
                return t;
            }
        }
        return nullptr;
    }

    /// Calls every behaviour of this object that receives `message`; dropped silently otherwise.
    void SendMessage(std::string_view message, Vec3 point = {});

private:
    friend class World;

    /// Whether `b` is of exactly type T. A template of its own, so that Behaviour, only declared here,
    /// need be complete only where GetBehaviour is used (clang checks typeid(*b) at once otherwise).
    template <class T, class B> static bool IsExactly(const B& b) { return typeid(b) == typeid(T); }

    World* world;
    ObjectHandle handle;
    std::uint64_t id;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keptAcrossLoads = false;
    bool removalRequested = false;
    bool created = false;          ///< its created hooks have run
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    Vec3 stepStart;                 ///< the pose before the last physics step; set to the pose when moved
    float stepStartRotation = 0;

    std::unique_ptr<SpriteRenderer> sprite;
    std::unique_ptr<TextMesh> text;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<RigidBody> body;
    std::unique_ptr<Collider> collider;
    std::unique_ptr<AudioSource> audio;
    std::unique_ptr<ParticleSystem> particles;
    std::vector<std::unique_ptr<Behaviour>> behaviours;
};

} // namespace engine
