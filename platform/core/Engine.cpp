/*
 * Owns the game objects, drives their components' lifecycle and runs the frame loop. Creation and
 * copying take effect at once, while Destroy only queues its target for FlushRemovals, at the end
 * of a frame or before a scene load. While building_ is above zero, hooks are held back until a
 * copied tree or a scene is complete; Activate then runs them. Hook lists and the start queue hold
 * raw pointers, so RemoveNow purges them before it frees anything. Frame ties these together:
 * clock, posted calls, fixed steps, updates, timers, drawing, removals and last a requested scene
 * load.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// Lists a parent before its children; CopyObjectTree relies on this when it derives each active
// flag from the parent's.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform.Children()) CollectSubtree(c->gameObject, out);
}

// Lists every weak reference copy-constructed while a template's components are copied.
struct RefCapture final : detail::CloneCapture {
  std::unordered_set<detail::RefBase*> refs;
  void Captured(detail::RefBase* r) override { refs.insert(r); }
  void Forget(detail::RefBase* r) override { refs.erase(r); }
};

}  // namespace

Engine::Engine(EngineConfig config) : random(config.seed), config_(config) {
  // Game code reads and changes the step length here; Frame copies it back into the clock
  // configuration before each advance.
  time.fixedDeltaTime = config_.clock.fixedStep;
}

Engine::~Engine() {
  tearingDown_ = true;
  // Components leave while the subsystems they unregister from still exist.
  std::vector<GameObject*> roots;
  // Roots are enough, templates among them, since RemoveNow gathers what lies below.
  for (const auto& go : objects_)
    if (!go->transform.Parent()) roots.push_back(go.get());
  std::vector<Component*> none;
  RemoveNow(roots, none);
  objects_.clear();
  ordered_.clear();
  // Services go in reverse order of adding, so a later one can still use an earlier one while it
  // shuts down. The slot is cleared first, so it does not point at a service being destroyed.
  while (!services_.empty()) {
    serviceBySlot_[services_.back().slot] = nullptr;
    services_.pop_back();
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, Transform* parent, bool asTemplate) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name = std::move(name);
  go->engine = this;
  go->transform.gameObject = go;
  // Whatever is created below a template becomes part of it, even when asTemplate is false.
  go->template_ = asTemplate || (parent && parent->gameObject->template_);
  if (parent) {
    go->transform.parent_ = parent;
    parent->children_.push_back(&go->transform);
    WatchedShapeChanged(parent->gameObject);
    go->transform.MarkDirty();
  }
  // A template is not active in the hierarchy, which keeps the hooks of its components from
  // running.
  go->activeInHierarchy_ = !go->template_ && (!parent || parent->gameObject->activeInHierarchy_);
  objects_.push_back(std::move(owned));
  ++objectsVersion_;
  return go;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

GameObject* Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

// Copies one object and recurses into its children, adding each source and its copy to map so that
// references can be redirected afterwards. Runs with building_ raised, so attaching a component
// here does not wake it.
GameObject* Engine::CopyTree(const GameObject& src, const Vector3* position, const Quaternion* rotation,
                             Transform* parent, std::vector<std::pair<const Object*, Object*>>& map) {
  GameObject* go = NewObject(src.name, parent, false);
  go->tag_ = src.tag_;
  go->layer_ = src.layer_;
  go->activeSelf_ = src.activeSelf_;
  go->transform.localPosition_ = src.transform.localPosition_;
  go->transform.localRotation_ = src.transform.localRotation_;
  go->transform.localScale_ = src.transform.localScale_;
  go->transform.MarkDirty();
  // A placement given by the caller overrides the copied local values, so it is applied after
  // them. Children are passed null and keep their local values.
  if (position) go->transform.SetPosition(*position);
  if (rotation) go->transform.SetRotation(*rotation);
  map.emplace_back(&src, go);
  for (const auto& c : src.components_) {
    // A component without a clone function is reported and left out; the rest of the tree is still
    // copied.
    if (!c->clone_) {
      log.Error("component on '" + src.name + "' cannot be copied (its type is not copy-constructible)");
      continue;
    }
    Component* copy = c->clone_(*c);
    // Handing on the hook mask and clone function lets the copy be copied in its turn.
    go->Attach(copy, c->hooks_, c->clone_);
    map.emplace_back(c.get(), copy);
  }
  // Children may be added while copying (never by plain copies), so walk a snapshot.
  std::vector<Transform*> kids = src.transform.children_;
  for (Transform* child : kids) CopyTree(*child->gameObject, nullptr, nullptr, &go->transform, map);
  return go;
}

// Copies a tree in four stages: duplicate, redirect references, settle active flags, run hooks.
// The second result is the copy of wanted, or null when wanted is null or was not copied.
std::pair<GameObject*, Object*> Engine::CopyObjectTree(const GameObject& original, const Vector3* position,
                                                      const Quaternion* rotation, Transform* parent,
                                                      const Object* wanted) {
  std::vector<std::pair<const Object*, Object*>> map;
  RefCapture capture;
  detail::CloneCapture* previous = detail::CloneCapture::current;
  // Hooks wait until every reference of the copy is remapped.
  ++building_;
  detail::CloneCapture::current = &capture;
  GameObject* root = CopyTree(original, position, rotation, parent, map);
  // The previous capture is put back rather than cleared, so a copy made inside another one leaves
  // the outer capture working.
  detail::CloneCapture::current = previous;
  root->name += "(Clone)";
  std::unordered_map<const Object*, Object*> lookup(map.begin(), map.end());
  for (detail::RefBase* r : capture.refs) {
    auto it = lookup.find(r->Target());
    // A reference to something inside the original tree now points at its counterpart in the copy;
    // one to an outside object keeps its target.
    if (it != lookup.end()) r->Bind(it->second);
  }
  --building_;

  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  for (GameObject* go : tree) {
    Transform* p = go->transform.parent_;
    // NewObject set this flag before activeSelf_ was copied, so it is worked out again here,
    // parents first.
    go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
  }
  // Inside an outer build the hooks are left to that build, which activates the objects once it is
  // complete.
  if (!building_) {
    for (GameObject* go : tree) {
      if (!go->activeInHierarchy_) continue;
      // The size is read again on each turn because a hook may add components to the object.
      for (std::size_t k = 0; k < go->components_.size(); ++k) Activate(go->components_[k].get());
    }
  }
  auto it = wanted ? lookup.find(wanted) : lookup.end();
  return {root, it != lookup.end() ? it->second : nullptr};
}

Component* Engine::CopyComponentTree(const Component& original, const Vector3* position,
                                     const Quaternion* rotation, Transform* parent) {
  // The cast holds because a component's entry in the map is its own copy; the result is null if
  // that component could not be copied.
  return static_cast<Component*>(CopyObjectTree(*original.gameObject, position, rotation, parent, &original).second);
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return CopyObjectTree(original, &position, &rotation, parent, nullptr).first;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  return CopyObjectTree(original, nullptr, nullptr, parent, nullptr).first;
}

// Queues the target and leaves it alive, so it goes on receiving hooks until FlushRemovals.
// Repeated requests for an object stop at destroying_; repeats for a component are filtered out
// when the queue is flushed.
void Engine::Destroy(Object* target) {
  if (!target) return;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    if (go->destroying_) return;
    go->destroying_ = true;
    destroyObjects_.emplace_back(go);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    destroyComponents_.emplace_back(c);
  }
}

void Engine::Destroy(Object* target, float seconds) {
  if (!target) return;
  if (seconds <= 0.0f) {
    Destroy(target);
    return;
  }
  // Counts in scaled game time from the current frame: 2.5 seconds asked for at time 10 fall due
  // at 12.5, and later in real time if the game is slowed. The weak reference lets the target go
  // earlier by other means.
  delayed_.push_back({clock_.time + seconds, Ref<Object>(target)});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  // The mark goes on the root because a scene load looks for it on roots alone and then removes
  // whole trees.
  if (object) object->transform.Root()->gameObject->keepOnLoad_ = true;
}

// Returns the first match in creation order. Inactive objects and templates are passed over.
GameObject* Engine::Find(std::string_view name) const {
  for (const auto& go : objects_)
    if (go->activeInHierarchy_ && go->name == name) return go.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (go->activeInHierarchy_ && go->tag_ == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if ((includeInactive || go->activeInHierarchy_) && go->tag_ == tag) out.push_back(go.get());
  return out;
}

// Unlike the searches by name or tag for one object, this includes inactive objects; templates are
// left out.
std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (!go->template_) out.push_back(go.get());
  return out;
}

std::size_t Engine::LiveObjectCount() const {
  std::size_t n = 0;
  for (const auto& go : objects_)
    if (!go->template_) ++n;
  return n;
}

// ---------------------------------------------------------------- lifecycle

void Engine::WatchedShapeChanged(const GameObject* go) {
  if (go->treeWatched_) ++watchedShape_;
}

void Engine::WatchedStateChanged(GameObject* go) {
  // The counter rises before it is stored, so the object changed last carries the highest stamp.
  if (go->treeWatched_) go->watchedStateStamp_ = ++watchedState_;
}

// Lists the component under the per-frame hooks it overrides, so RunHook does not visit components
// with empty ones.
void Engine::ComponentAttached(Component* c) {
  for (Hook h : {Hook::Update, Hook::FixedUpdate, Hook::LateUpdate})
    if (c->Overrides(h)) hookLists_[static_cast<int>(h)].push_back(c);
  if (!building_ && c->gameObject->activeInHierarchy_) Activate(c);
}

// Brings a component as far through Awake and OnEnable as its state allows. Calling it again is
// harmless: awoken_ and live_ keep either hook from being repeated.
void Engine::Activate(Component* c) {
  GameObject* go = c->gameObject;
  if (c->destroying_ || !go->activeInHierarchy_) return;
  if (!c->awoken_) {
    // Set before the call, so an Awake that enables its own component does not enter Awake again.
    c->awoken_ = true;
    if (c->Overrides(Hook::Awake)) c->Awake();
  }
  // Conditions are tested again because Awake may have disabled the component or deactivated its
  // object.
  if (!c->live_ && c->enabled_ && go->activeInHierarchy_ && !c->destroying_) {
    c->live_ = true;
    WatchedStateChanged(go);
    if (c->Overrides(Hook::OnEnable)) c->OnEnable();
    QueueStart(c);
  }
}

void Engine::Deactivate(Component* c) {
  if (!c->live_) return;
  // Cleared before the hook, so a Deactivate reached from within OnDisable returns at once.
  c->live_ = false;
  WatchedStateChanged(c->gameObject);
  if (c->Overrides(Hook::OnDisable)) c->OnDisable();
}

void Engine::ComponentEnabledChanged(Component* c) {
  // Before Awake the flag is merely recorded; Activate reads it when the object first becomes
  // active.
  if (building_ || !c->awoken_) return;
  if (c->enabled_) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

void Engine::RefreshActivity(GameObject* root) {
  std::vector<GameObject*> changed;
  // First settle the flags of the whole subtree, so hooks see a consistent hierarchy.
  auto settle = [&](auto& self, GameObject* go) -> void {
    Transform* p = go->transform.parent_;
    bool now = !go->template_ && go->activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
    // Children depend on this flag alone for what lies above them, so when it stays the same the
    // whole branch can be skipped.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    WatchedStateChanged(go);
    changed.push_back(go);
    for (Transform* child : go->transform.children_) self(self, child->gameObject);
  };
  settle(settle, root);
  if (building_) return;
  for (GameObject* go : changed) {
    auto& comps = go->components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      // The flag is read afresh for each component, since an earlier hook may have switched the
      // object back.
      if (go->activeInHierarchy_) {
        Activate(c);
      } else {
        Deactivate(c);
        // Deactivating an object ends its routines; disabling a single component goes through
        // ComponentEnabledChanged and leaves them running.
        CancelRoutinesOf(c);
      }
    }
  }
}

void Engine::QueueStart(Component* c) {
  // The queued flag keeps a component that is enabled, disabled and enabled again before the next
  // flush from entering the list twice.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.push_back(c);
}

void Engine::FlushStarts() {
  if (pendingStart_.empty()) return;
  // Index loop: a Start may create objects whose components join the queue.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    c->startQueued_ = false;
    // A component disabled since it was queued is dropped without starting; Activate queues it
    // again when it next goes live.
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    if (c->Overrides(Hook::Start)) c->Start();
  }
  pendingStart_.clear();
}

void Engine::RunHook(Hook h) {
  auto& list = hookLists_[static_cast<int>(h)];
  // The count is taken up front, so components added by a hook wait for the next pass. Indexing
  // stays valid if the list reallocates while they are added.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Objects queued for removal still pass this test, as they stay live until RemoveNow.
    if (!c->live_ || !c->started_) continue;
    switch (h) {
      case Hook::Update: c->Update(); break;
      case Hook::FixedUpdate: c->FixedUpdate(); break;
      case Hook::LateUpdate: c->LateUpdate(); break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------- routines and removal

void Engine::StartRoutine(Component* owner, float seconds, std::function<void()> fn, RoutineWait wait) {
  if (!owner || !owner->gameObject->activeInHierarchy_) return;
  // This count lets CancelRoutinesOf return at once for components that have no routine waiting.
  ++owner->routines_;
  routines_.push_back({now_ + std::max(0.0f, seconds), routineSeq_++, Ref<Component>(owner), std::move(fn), wait});
}

void Engine::CancelRoutinesOf(Component* c) {
  if (c->routines_ == 0) return;
  for (Routine& r : routines_)
    if (r.owner.get() == c) r.fn = nullptr;
  // RunRoutines may be walking dueNow_ at this moment, so its entries lose their function but stay
  // in place; routines_ can be compacted right away.
  for (Routine& r : dueNow_)
    if (r.owner.get() == c) r.fn = nullptr;
  c->routines_ = 0;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.fn; }),
                  routines_.end());
}

void Engine::StopRoutines(Component* owner) {
  if (owner) CancelRoutinesOf(owner);
}

// Moves the due routines of one wait kind into dueNow_ and runs them there. Routines started by a
// callback join routines_ and wait for a later call, so one that restarts itself with no delay
// cannot loop forever.
void Engine::RunRoutines(RoutineWait wait, double now) {
  if (routines_.empty()) return;
  auto isDue = [&](const Routine& r) { return r.wait == wait && TimerReached(now, r.due); };
  if (std::none_of(routines_.begin(), routines_.end(), isDue)) return;
  std::vector<Routine> keep;
  dueNow_.clear();
  for (Routine& r : routines_) (isDue(r) ? dueNow_ : keep).push_back(std::move(r));
  routines_ = std::move(keep);
  // Earlier due times go first and ties follow start order: (due 2.0, seq 7), (2.0, 3) and (1.5,
  // 9) run as 9, 3, 7.
  std::sort(dueNow_.begin(), dueNow_.end(),
            [](const Routine& a, const Routine& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (std::size_t i = 0; i < dueNow_.size(); ++i) {
    Component* owner = dueNow_[i].owner.get();
    if (!dueNow_[i].fn || !owner) continue;
    --owner->routines_;
    // Moved out before the call, so a callback that stops its owner's routines does not destroy
    // the function being executed.
    std::function<void()> fn = std::move(dueNow_[i].fn);
    dueNow_[i].fn = nullptr;
    if (!owner->destroying_) fn();
  }
  dueNow_.clear();
}

void Engine::RunDelayedRemovals(double now) {
  // Most frames nothing is due: look before copying the list (entries of removed objects wait).
  if (std::none_of(delayed_.begin(), delayed_.end(), [now](const DelayedRemoval& d) { return TimerReached(now, d.due); }))
    return;
  std::vector<DelayedRemoval> keep;
  std::vector<Object*> due;
  for (DelayedRemoval& d : delayed_) {
    if (!d.target) continue;
    if (TimerReached(now, d.due)) {
      due.push_back(d.target.get());
    } else {
      keep.push_back(std::move(d));
    }
  }
  delayed_ = std::move(keep);
  // Destroy merely queues them, so they still take part in animation, LateUpdate and drawing this
  // frame.
  for (Object* o : due) Destroy(o);
}

// Removes whole trees and single components in phases: mark, disable, destroy hooks, purge lists,
// free. Memory is released after the last hook, so a hook can still reach the other objects being
// removed.
void Engine::RemoveNow(std::vector<GameObject*>& roots, std::vector<Component*>& components) {
  std::vector<GameObject*> all;
  for (GameObject* r : roots) CollectSubtree(r, all);
  std::vector<Component*> comps;
  for (GameObject* go : all) {
    go->destroying_ = true;
    WatchedShapeChanged(go);
    for (auto& c : go->components_) comps.push_back(c.get());
  }
  for (Component* c : components)
    if (!c->destroying_) comps.push_back(c);
  // All are marked before the first hook runs, because Activate refuses marked components and so
  // no hook can bring one back to life.
  for (Component* c : comps) c->destroying_ = true;

  for (Component* c : comps) Deactivate(c);
  for (Component* c : comps)
    if (c->awoken_ && c->Overrides(Hook::OnDestroy)) c->OnDestroy();
  for (Component* c : comps) {
    // Done after the hooks, so routines started from OnDisable or OnDestroy are cancelled too.
    if (c->routines_) CancelRoutinesOf(c);
    c->live_ = false;
  }

  std::unordered_set<const Component*> dead(comps.begin(), comps.end());
  auto isDead = [&](Component* c) { return dead.count(c) != 0; };
  // A pointer left in these lists would be followed by the next RunHook or FlushStarts after the
  // component is freed.
  for (auto& list : hookLists_) list.erase(std::remove_if(list.begin(), list.end(), isDead), list.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isDead), pendingStart_.end());

  // Components removed on their own leave their (surviving) objects now.
  for (Component* c : components) {
    GameObject* go = c->gameObject;
    // Components of a dying object are freed along with it.
    if (go->destroying_) continue;
    auto& v = go->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            v.end());
    go->ComponentsChanged();
  }

  if (all.empty()) return;
  for (GameObject* r : roots) {
    Transform* p = r->transform.parent_;
    // Just the top of each tree has to be unlinked, and only from a parent that survives;
    // otherwise that parent's child list would point at freed memory.
    if (p && !p->gameObject->destroying_) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &r->transform), sib.end());
      WatchedShapeChanged(p->gameObject);
    }
  }
  // Children before parents, so no object outlives the parent its transform points at by accident.
  std::unordered_set<const GameObject*> gone(all.begin(), all.end());
  std::vector<std::unique_ptr<GameObject>> doomed;
  // A stable partition keeps the survivors in creation order, which the searches and the waking
  // order of a scene load depend on.
  auto keepIt = std::stable_partition(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& g) { return gone.count(g.get()) == 0; });
  // Moving the doomed objects out first means objects_ lists survivors alone by the time
  // destructors run.
  for (auto it = keepIt; it != objects_.end(); ++it) doomed.push_back(std::move(*it));
  objects_.erase(keepIt, objects_.end());
  ++objectsVersion_;
  while (!doomed.empty()) doomed.pop_back();
}

void Engine::FlushRemovals() {
  // OnDisable and OnDestroy may ask for more removals, so the queues are drained again, up to 16
  // times; anything left waits for the next flush.
  for (int pass = 0; pass < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++pass) {
    std::vector<GameObject*> roots;
    for (auto& r : destroyObjects_)
      if (GameObject* go = r.get()) roots.push_back(go);
    std::vector<Component*> comps;
    for (auto& r : destroyComponents_)
      if (Component* c = r.get())
        if (!c->destroying_ && std::find(comps.begin(), comps.end(), c) == comps.end()) comps.push_back(c);
    // Emptied before the hooks run, so requests they make are gathered for the next pass.
    destroyObjects_.clear();
    destroyComponents_.clear();
    // Objects below another removed root go with it.
    std::vector<GameObject*> top;
    for (GameObject* go : roots) {
      bool under = false;
      for (Transform* p = go->transform.parent_; p && !under; p = p->parent_)
        under = std::find(roots.begin(), roots.end(), p->gameObject) != roots.end();
      // With a parent and its child both queued, the parent alone is kept here and takes the child
      // along.
      if (!under) top.push_back(go);
    }
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [&](Component* c) {
                                 for (GameObject* r : top)
                                   if (c->gameObject->transform.IsChildOf(&r->transform)) return true;
                                 return false;
                               }),
                comps.end());
    RemoveNow(top, comps);
  }
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadScene(std::string_view name) {
  if (!scenes.Find(name)) {
    log.Error("scene '" + std::string(name) + "' is not registered");
    return false;
  }
  if (inFrame_) {
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
  } else {
    PerformSceneLoad(std::string(name));
  }
  return true;
}

void Engine::OnSceneLoaded(Component* listener, std::function<void(const std::string&)> fn) {
  if (listener) sceneListeners_.push_back({Ref<Component>(listener), std::move(fn)});
}

void Engine::PerformSceneLoad(const std::string& name) {
  const SceneRegistry::Builder* build = scenes.Find(name);
  if (!build) return;
  // Removals already asked for are carried out first, so a kept object that was destroyed does not
  // reach the new scene.
  FlushRemovals();
  std::vector<GameObject*> roots;
  for (const auto& go : objects_)
    if (!go->transform.parent_ && !go->keepOnLoad_) roots.push_back(go.get());
  std::vector<Component*> none;
  RemoveNow(roots, none);
  for (Subsystem* s : Subsystems()) s->SceneUnloaded();

  // The game clock restarts with the scene; kept objects' timers move with it.
  double old = clock_.time;
  // Shifting by the old time preserves what remains: a routine due at 12 when the clock shows 10
  // becomes due at 2 after the restart.
  for (Routine& r : routines_) r.due -= old;
  for (DelayedRemoval& d : delayed_) d.due -= old;
  RestartGameClock(clock_);
  now_ = 0.0;
  time.time = 0.0;
  time.fixedTime = 0.0;

  sceneName_ = name;
  SceneRegistry::Builder builder = *build;  // the builder may register scenes
  // Hooks wait until the builder returns, so the first Awake already finds the whole scene in
  // place.
  ++building_;
  builder(*this);
  --building_;
  // Awake and enable every active object, in creation order.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i].get();
    if (!go->activeInHierarchy_) continue;
    // Kept objects come through here as well, but Activate leaves components that are already
    // awake and live as they are.
    for (std::size_t k = 0; k < go->components_.size(); ++k) Activate(go->components_[k].get());
  }
  sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                       [](const Listener& l) { return !l.owner; }),
                        sceneListeners_.end());
  // Walking a copy lets a listener register others during the call; those are first told about the
  // next load.
  std::vector<Listener> listeners = sceneListeners_;
  for (const Listener& l : listeners)
    if (l.owner) l.fn(name);
}

// ---------------------------------------------------------------- loop

void Engine::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::SetClockFields(float delta, bool fixed) {
  time.deltaTime = delta;
  time.time = now_;
  // Within a fixed step both times show that step's own time; outside one, fixedTime is the time
  // of the last step taken.
  time.fixedTime = fixed ? now_ : clock_.fixedTime;
  time.inFixedTimeStep = fixed;
}

void Engine::Frame(double wallDelta) {
  inFrame_ = true;
  config_.clock.fixedStep = time.fixedDeltaTime;
  // Suspension feeds the clock a scale of 0: game time stands still and no time is added for fixed
  // steps, while unscaled time and the Update hooks carry on.
  ClockTick tick = AdvanceClock(clock_, wallDelta, Suspended() ? 0.0f : time.timeScale, config_.clock);
  time.unscaledDeltaTime = tick.unscaledDeltaTime;
  time.unscaledTime = clock_.unscaledTime;
  ++time.frameCount;

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    // The swap keeps the lock short and lets the calls run outside it, so a posted function can
    // Post again; that call runs next frame.
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();
  for (Subsystem* s : Subsystems()) s->BeginFrame(tick.unscaledDeltaTime);

  const double step = config_.clock.fixedStep;
  for (int i = 0; i < tick.fixedSteps; ++i) {
    // Each step gets its own time rather than the frame's. With a step of 0.02, origin 0, two
    // steps due and firstStep 6, the steps run at 0.12 and 0.14.
    now_ = StepTime(clock_, tick.firstStep + i);
    SetClockFields(static_cast<float>(step), true);
    FlushStarts();
    RunHook(Hook::FixedUpdate);
    for (Subsystem* s : Subsystems()) s->FixedStep(static_cast<float>(step));
    RunRoutines(RoutineWait::AfterFixedStep, now_);
  }

  now_ = clock_.time;
  SetClockFields(tick.deltaTime, false);
  // Components created during the fixed steps, or in a frame that had none, get their Start before
  // their first Update.
  FlushStarts();
  RunHook(Hook::Update);
  for (Subsystem* s : Subsystems()) s->Update(tick.deltaTime);
  RunRoutines(RoutineWait::AfterUpdate, now_);
  RunDelayedRemovals(now_);
  for (Subsystem* s : Subsystems()) s->Animate(tick.deltaTime);
  FlushStarts();
  RunHook(Hook::LateUpdate);
  for (Subsystem* s : Subsystems()) s->LateUpdate(tick.deltaTime);
  if (draw) draw();
  for (Subsystem* s : Subsystems()) s->EndFrame(tick.unscaledDeltaTime);
  // Removal comes after drawing and EndFrame, so pointers taken earlier in the frame stay valid
  // throughout it.
  FlushRemovals();
  inFrame_ = false;
  // A scene change asked for during the frame happens here, when none of its hooks, routines or
  // subsystem calls is still running.
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    PerformSceneLoad(pendingScene_);
  }
}

void Engine::Suspend(Suspension why, bool on) {
  const unsigned bit = static_cast<unsigned>(why);
  // Reasons are kept as separate bits, so lifting one leaves the others in force.
  suspensions_ = on ? suspensions_ | bit : suspensions_ & ~bit;
}

void Engine::Run(double seconds, double frameDelta) {
  if (frameDelta <= 0.0) return;
  // Rounds to the nearest whole number of frames: 1 second at 0.3 gives 3.83 after adding the
  // half, hence 3 frames.
  long frames = static_cast<long>(seconds / frameDelta + 0.5);
  for (long i = 0; i < frames && !quitRequested_; ++i) Frame(frameDelta);
}

std::size_t Engine::NewServiceSlot() {
  static std::atomic<std::size_t> next{0};
  // Slots are shared by all engines of the process. Relaxed order is enough because the number
  // just has to be unique.
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Registers a service three ways: by slot for look-up, in services_ for ownership and reverse
// teardown, and in ordered_ for the frame's calls.
void Engine::AddService(std::size_t slot, std::unique_ptr<Subsystem> s) {
  Subsystem* raw = s.get();
  if (serviceBySlot_.size() <= slot) serviceBySlot_.resize(slot + 1, nullptr);
  serviceBySlot_[slot] = raw;
  services_.push_back({slot, std::move(s)});
  // The upper bound places a service after those of equal Order, so ties run in the order they
  // were added.
  auto pos = std::upper_bound(ordered_.begin(), ordered_.end(), raw,
                              [](const Subsystem* a, const Subsystem* b) { return a->Order() < b->Order(); });
  ordered_.insert(pos, raw);
}

}  // namespace platform
