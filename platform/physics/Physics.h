#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
class CharacterJoint;
class CharacterController;

namespace detail {
struct PhysicsWorld;
}

/// The physics facility: colliders, rigid bodies, queries and trigger events.
/// Each fixed step, after the fixed updates: rigid bodies are simulated and write their poses back,
/// every collider whose object moved (or whose shape, layer or trigger flag changed) is brought up to
/// date (told by its setters and its transform, not polled), then trigger enter / stay / exit are
/// delivered. Queries see the colliders as of the last
/// step (or the last SyncTransforms); a collider enabled since then is seen at once.
///
/// Trigger events: for every pair of overlapping colliders in which at least one is a trigger and
/// whose layers collide (colliders on the same object never pair), enter on the first step, stay on
/// every later step, exit on the step they part. They go to every live component of both objects that
/// overrides the hook and whose TriggerTags accepts the other object's tag, the lower-registered
/// collider's side first, pairs in registration order. A pair whose objects have no such component
/// on either side is not tracked at all (neither tested nor counted); when a tag or a new handler
/// makes it wanted while the shapes touch, it begins with enter, as if they had just met.
/// When a collider is disabled, or its object deactivated or removed, its contacts end at once: exit
/// goes to the other side, and also to the collider's own object if that stays active (a disabled
/// trigger tells its owner the player is gone). An object being removed never receives an event, and a
/// side receives exit only if it received enter.
class Physics final : public Subsystem {
 public:
  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// Gravity applied to bodies that use it.
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  /// Touching trigger pairs that moved less, relative to each other, than a margin proven at their
  /// last exact test keep their answer; off, every moving pair is tested exactly (for checks).
  bool proveContacts = true;
  /// Pairs that no handler's TriggerTags wants are not tracked and events reach only the handlers that
  /// want the other's tag; off, every pair is tracked and every handler called (for checks).
  bool filterTriggers = true;
  /// Queries skip work that cannot change their answers: the character sweep answers a cast
  /// repeated with the same shapes and poses from its recent casts, and a ray's broadphase walk
  /// passes over branches beyond its nearest hit so far; off, every query does all of it through
  /// Bullet's own calls (for checks).
  bool spareQueries = true;
  /// Sees every trigger hook just before a component receives it (for checks and tools).
  using DeliveryObserver = std::function<void(Hook, Component& receiver, Collider& other)>;
  DeliveryObserver deliveryObserver;

  int Order() const override { return 100; }
  void FixedStep(float fixedDeltaTime) override;

  // --- queries (layer 2 is always skipped by ray casts) ---
  /// Nearest hit along a ray; false when nothing is hit. A collider containing the origin is not hit.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
               unsigned layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);
  /// Whether a ray hits anything.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               unsigned layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);
  /// Every hit along a ray (one per collider), nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                     unsigned layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);
  /// Colliders touching a sphere, in registration order.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, unsigned layerMask = Layers::AllMask,
                                       bool includeTriggers = true);
  /// Whether any collider touches a sphere.
  bool CheckSphere(Vector3 center, float radius, unsigned layerMask = Layers::AllMask,
                   bool includeTriggers = true);
  /// Colliders touching an oriented box (half extents), in registration order.
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::identity(),
                                    unsigned layerMask = Layers::AllMask, bool includeTriggers = true);

  // --- layers ---
  /// Stops (or restarts) contacts and trigger events between two layers.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// Whether two layers ignore each other.
  bool GetIgnoreLayerCollision(int a, int b) const;

  /// Brings every collider and kinematic body up to date with its transform now.
  void SyncTransforms();

  /// Enabled colliders, in registration order.
  std::vector<Collider*> Colliders() const;
  /// Number of overlapping pairs with a trigger as of the last step.
  std::size_t TriggerPairCount() const;
  /// Colliders brought up to date by the syncs so far. Only colliders that changed since their last
  /// sync are visited: moved (their object or an ancestor), given a new layer, tag, trigger flag,
  /// centre or shape value, a component added to or removed from their object, or newly enabled.
  std::uint64_t ColliderVisits() const;
  /// Work the queries spared so far (with spareQueries).
  struct QuerySavings {
    std::uint64_t casts = 0;        // character casts against boxes asked for
    std::uint64_t keptCasts = 0;    // of them answered from the recent casts
    std::uint64_t rayBranches = 0;  // broadphase branches rays passed over beyond their nearest hit
  };
  QuerySavings Savings() const;
  /// The underlying Bullet query world (btCollisionWorld*), for benchmarks that compare against it.
  void* NativeQueryWorld() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterJoint;
  friend class CharacterController;

  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* b);
  void Unregister(Rigidbody* b);
  void Register(CharacterJoint* j);
  void Unregister(CharacterJoint* j);
  unsigned MoveController(CharacterController& cc, Vector3 motion);
  // SyncTransforms; with pollListeners, also tags and trigger handlers (once a step).
  void Sync(bool pollListeners);
  // The rigid bodies and joints brought up to date before the dynamics step; true when some body
  // is simulated.
  bool PrepareBodies();

  Engine& engine_;
  std::unique_ptr<detail::PhysicsWorld> w_;
};

}  // namespace platform
