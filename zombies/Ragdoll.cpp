#include "zombies/Ragdoll.h"

#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

void Ragdoll::Start() {
  rigidbodies.clear();
  for (Rigidbody* r : gameObject->GetComponentsInChildren<Rigidbody>(true)) rigidbodies.emplace_back(r);
  SetEnabled(false);
}

void Ragdoll::Update() {
  const Input& input = engine->Service<Input>();
  // T is tested last so that it wins when both keys go down in the same frame.
  if (input.GetKeyDown(KeyCode::R)) SetEnabled(true);
  if (input.GetKeyDown(KeyCode::T)) SetEnabled(false);
}

void Ragdoll::SetEnabled(bool enabled) {
  for (auto& r : rigidbodies)
    if (r) r->isKinematic = !enabled;
  if (animator) animator->SetEnabled(!enabled);
}
