#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace platform::testing {

/// An engine with helpers to drop colliders into the scene and step physics by hand.
struct PhysicsFixture {
  Engine engine;
  Physics& physics = engine.Service<Physics>();

  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false, int layer = 0) {
    GameObject* go = engine.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform.SetPosition(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return go;
  }
  GameObject* Sphere(const std::string& name, Vector3 pos, float radius, bool trigger = false, int layer = 0) {
    GameObject* go = engine.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform.SetPosition(pos);
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return go;
  }
  /// Runs n frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine.time.fixedDeltaTime);
  }
};

/// Records every trigger event its object receives as "Enter:Other", "Stay:Other", "Exit:Other".
class TriggerProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { Add("Enter", other); }
  void OnTriggerStay(Collider& other) override { Add("Stay", other); }
  void OnTriggerExit(Collider& other) override { Add("Exit", other); }

 private:
  void Add(const char* what, Collider& other) {
    if (log) log->push_back(gameObject->name + "." + what + ":" + other.gameObject->name);
  }
};

}  // namespace platform::testing
