#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace platform {

/// When a timed routine resumes.
enum class RoutineWait {
  AfterUpdate,     ///< after the frame's updates, once its game time has passed
  AfterFixedStep,  ///< after the physics step of the first fixed step at or past its time
};

/// What holds the whole game still from outside it, as a phone stops an app that something covers.
enum class Suspension : unsigned {
  Advert = 1u << 0,       ///< a full-screen advert is on the screen
  Background = 1u << 1,   ///< the window or page is out of sight
  LostDisplay = 1u << 2,  ///< the drawing context is gone until it is restored
};

/// Engine construction settings.
struct EngineConfig {
  std::uint64_t seed = 1;
  ClockConfig clock{};
};

/// The scene, the loop and the clock. One frame, in order:
///  1. posted callbacks, subsystems' BeginFrame;
///  2. each fixed step: pending Starts, every FixedUpdate, subsystems' FixedStep (physics and
///     trigger events), routines waiting for the step;
///  3. pending Starts, every Update, subsystems' Update;
///  4. timed routines and delayed removals that are due;
///  5. subsystems' Animate (animation events);
///  6. pending Starts, every LateUpdate, subsystems' LateUpdate;
///  7. the front end's draw callback, subsystems' EndFrame;
///  8. end-of-frame removals, then a requested scene load.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time time;
  Random random;
  Log log;
  SceneRegistry scenes;
  /// Set by the front end; called once per frame between LateUpdate and the end-of-frame removals.
  std::function<void()> draw;

  // --- objects ---
  /// Creates an active, empty object (under parent if given).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  /// Creates a template object: kept outside the scene, never run, only copied.
  GameObject* CreateTemplate(std::string name);
  /// Copies an object tree at a world pose; internal references are remapped to the copies.
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  /// Copies an object tree keeping the original's local pose (under parent if given).
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// Copies the tree of a component's object and returns the matching component of the copy.
  template <class T>
  T* Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return static_cast<T*>(CopyComponentTree(original, &position, &rotation, parent));
  }
  /// Removes an object (with its children) or a component at the end of the frame.
  void Destroy(Object* target);
  /// Removes it after that many seconds of game time; the earliest request wins.
  void Destroy(Object* target, float seconds);
  /// Keeps a root object when another scene is loaded.
  void DontDestroyOnLoad(GameObject* object);

  // --- look-ups (active scene objects only) ---
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  /// Every object with the tag; with includeInactive the inactive ones and templates too.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
  /// First component of type T in the scene.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  /// Every component of type T in the scene, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Every scene object (templates excluded), in creation order.
  std::vector<GameObject*> AllObjects() const;
  /// Scene objects alive now (templates excluded).
  std::size_t LiveObjectCount() const;
  /// Changes whenever an object (or template) is made, removed or given another tag, so a
  /// component may keep what it found among the objects until then.
  std::uint64_t ObjectsVersion() const { return objectsVersion_; }
  /// Change whenever an object marked with GameObject::WatchTree changes shape (a component added or
  /// removed, a child added or removed, its parent, its removal) or state (its activity, a component
  /// starting or stopping being active and enabled), so a facility that keeps a copy of such trees
  /// checks two numbers instead of walking them.
  std::uint64_t WatchedShapeVersion() const { return watchedShape_; }
  std::uint64_t WatchedStateVersion() const { return watchedState_; }

  // --- scenes ---
  /// Loads a registered scene: at once outside a frame, at the end of the frame inside one.
  /// Returns false (and logs an error) for an unknown name.
  bool LoadScene(std::string_view name);
  const std::string& ActiveSceneName() const { return sceneName_; }
  /// Calls fn with the scene name after each load, once awake/enable ran and before any Start.
  void OnSceneLoaded(Component* listener, std::function<void(const std::string&)> fn);

  // --- timed routines ---
  /// Runs fn after seconds of game time unless owner is removed or its object deactivated first.
  void StartRoutine(Component* owner, float seconds, std::function<void()> fn,
                    RoutineWait wait = RoutineWait::AfterUpdate);
  /// Cancels every routine of owner.
  void StopRoutines(Component* owner);

  /// Queues a callback to run on the game thread at the start of the next frame (thread-safe).
  void Post(std::function<void()> fn);

  // --- loop ---
  /// Runs one frame of wallDelta seconds.
  void Frame(double wallDelta);
  /// Headless driver: runs frames of frameDelta until seconds of wall time have been fed.
  void Run(double seconds, double frameDelta = 1.0 / 60.0);
  /// Asks the front end to stop.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  /// Holds or lets go of the game for a reason: while any reason holds, game time stands (zero
  /// frame time, no fixed steps; the game's own timeScale is left as it is) and the sound mix
  /// stands with it. Frames, input, the UI and unscaled time go on.
  void Suspend(Suspension why, bool on);
  /// Whether any reason holds the game, or that one does.
  bool Suspended() const { return suspensions_ != 0; }
  bool SuspendedBy(Suspension why) const { return (suspensions_ & static_cast<unsigned>(why)) != 0; }
  const ClockConfig& Clock() const { return config_.clock; }

  // --- subsystems ---
  /// The subsystem of type S, made on first use with S(Engine&).
  template <class S>
  S& Service();
  /// The subsystem of type S if it exists.
  template <class S>
  S* FindService() const;

 private:
  friend class GameObject;
  friend class Component;

  struct Routine {
    double due;
    std::uint64_t seq;
    Ref<Component> owner;
    std::function<void()> fn;
    RoutineWait wait;
  };
  struct DelayedRemoval {
    double due;
    Ref<Object> target;
  };
  struct Listener {
    Ref<Component> owner;
    std::function<void(const std::string&)> fn;
  };

  GameObject* NewObject(std::string name, Transform* parent, bool asTemplate);
  std::pair<GameObject*, Object*> CopyObjectTree(const GameObject& original, const Vector3* position,
                                                 const Quaternion* rotation, Transform* parent,
                                                 const Object* wanted);
  Component* CopyComponentTree(const Component& original, const Vector3* position, const Quaternion* rotation,
                               Transform* parent);
  GameObject* CopyTree(const GameObject& original, const Vector3* position, const Quaternion* rotation,
                       Transform* parent, std::vector<std::pair<const Object*, Object*>>& map);

  void ComponentAttached(Component* c);
  void WatchedShapeChanged(const GameObject* go);
  void WatchedStateChanged(GameObject* go);
  void RefreshActivity(GameObject* go);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void ComponentEnabledChanged(Component* c);
  void QueueStart(Component* c);
  void FlushStarts();
  void RunHook(Hook h);
  void RunRoutines(RoutineWait wait, double now);
  void RunDelayedRemovals(double now);
  void FlushRemovals();
  void RemoveNow(std::vector<GameObject*>& roots, std::vector<Component*>& components);
  void PerformSceneLoad(const std::string& name);
  void CancelRoutinesOf(Component* c);
  void SetClockFields(float delta, bool fixed);

  EngineConfig config_;
  ClockState clock_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t objectsVersion_ = 0;
  std::uint64_t watchedShape_ = 0;
  std::uint64_t watchedState_ = 0;
  std::vector<Component*> hookLists_[static_cast<int>(Hook::Count)];
  std::vector<Component*> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<DelayedRemoval> delayed_;
  std::vector<Routine> routines_;
  std::vector<Routine> dueNow_;
  double now_ = 0.0;
  std::uint64_t routineSeq_ = 0;
  std::vector<Listener> sceneListeners_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  int building_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  unsigned suspensions_ = 0;
  bool tearingDown_ = false;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;

  struct ServiceEntry {
    std::size_t slot;
    std::unique_ptr<Subsystem> service;
  };
  std::vector<ServiceEntry> services_;
  // Indexed by each type's slot: a look-up is one load, with no type comparison.
  std::vector<Subsystem*> serviceBySlot_;
  std::vector<Subsystem*> ordered_;
  void AddService(std::size_t slot, std::unique_ptr<Subsystem> s);
  static std::size_t NewServiceSlot();
  /// A number of its own for each subsystem type, the same for every engine.
  template <class S>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NewServiceSlot();
    return slot;
  }
  // A copy to loop over: a hook may create a facility, which joins from the next phase.
  std::vector<Subsystem*> Subsystems() const { return ordered_; }
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const auto& go : objects_) {
    if (go->template_) continue;
    if (!includeInactive && !go->activeInHierarchy_) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& go : objects_) {
    if (go->template_) continue;
    if (!includeInactive && !go->activeInHierarchy_) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class S>
S& Engine::Service() {
  if (S* s = FindService<S>()) return *s;
  auto owned = std::make_unique<S>(*this);
  S* raw = owned.get();
  AddService(ServiceSlot<S>(), std::move(owned));
  return *raw;
}

template <class S>
S* Engine::FindService() const {
  const std::size_t slot = ServiceSlot<S>();
  return slot < serviceBySlot_.size() ? static_cast<S*>(serviceBySlot_[slot]) : nullptr;
}

}  // namespace platform
