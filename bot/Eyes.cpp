#include "bot/Eyes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

// The gun's ray meets what the bot's eye meets; ragdoll limbs and the player's own body are not what
// a player looks at.
unsigned SightMask() {
  return Layers::DefaultRaycastMask & ~Layers::Mask(Layers::Ragdoll) & ~Layers::Mask(Layers::Player);
}

}  // namespace

void Eyes::Reset() {
  seen_ = nullptr;
  targets_.clear();
}

Eyes::Sight Eyes::Follow(Vector3 eye) const {
  Sight s;
  if (seen_ && seen_->IsActiveAndEnabled() && seen_->gameObject->Layer() != Layers::Ragdoll) {
    s.seen = true;
    s.aim = seen_->WorldCenter();
    s.distance = Vector3::Distance(eye, s.aim);
  }
  return s;
}

Eyes::Sight Eyes::Look(const Transform& camera, float aspect, long frame) {
  Sight best;
  visible_ = 0;
  Physics& physics = engine_.Service<Physics>();
  const Camera* cam = camera.gameObject->GetComponent<Camera>();
  const Vector3 eye = camera.Position();
  const unsigned mask = SightMask();
  // Nearest first: a zombie's colliders all lie within its height of its middle, so once that
  // bound passes the best hit so far no farther zombie can give a nearer one.
  struct Candidate {
    const GameObject* root;
    Vector3 base;
    float scale, flat, bound;
  };
  std::vector<Candidate> candidates;
  if (frame - targetsFrame_ >= kGlanceEvery || targets_.empty()) {
    targetsFrame_ = frame;
    targets_.clear();
    for (GameObject* root : engine_.FindGameObjectsWithTag("TargetFollow")) targets_.emplace_back(root);
  }
  for (const Ref<GameObject>& ref : targets_) {
    GameObject* root = ref.get();
    if (!root || !root->ActiveInHierarchy() || !root->CompareTag("TargetFollow")) continue;
    const Vector3 base = root->transform.Position();
    const float scale = root->transform.LossyScale().y;
    const float flat = Vector3{base.x - eye.x, 0.0f, base.z - eye.z}.magnitude();
    const Vector3 middle = base + Vector3{0.0f, 0.9f * scale, 0.0f};
    candidates.push_back({root, base, scale, flat, Vector3::Distance(middle, eye) - 2.0f * std::fabs(scale)});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.bound < b.bound; });
  for (const Candidate& c : candidates) {
    if (best.seen && c.bound > best.distance) break;
    // Heads are worth more but small: near ones are aimed at the head, far ones at the body.
    const float heads[] = {1.62f, 1.05f};
    const float bodies[] = {1.05f, 1.62f};
    const float* heights = c.flat < 14.0f ? heads : bodies;
    for (int k = 0; k < 2; ++k) {
      const Vector3 p = c.base + Vector3{0.0f, heights[k] * c.scale, 0.0f};
      const Vector3 d = p - eye;
      const float dist = d.magnitude();
      if (dist < 0.05f || dist > tuning_.sightRange) continue;
      if (dist > tuning_.hearingRange && cam) {
        Vector3 vp = cam->WorldToViewportPoint(p, aspect);
        if (vp.z <= 0.0f || vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f) continue;
      }
      RaycastHit hit;
      if (!physics.Raycast(eye, d / dist, hit, dist + 0.6f, mask)) continue;
      // Whatever zombie the ray meets first is in sight, this one or another in front of it.
      if (!hit.collider || !hit.collider->gameObject->CompareTag("Enemy")) continue;
      ++visible_;
      if (!best.seen || hit.distance < best.distance) {
        best.seen = true;
        seen_ = hit.collider;
        best.aim = hit.collider->WorldCenter();
        best.distance = hit.distance;
      }
      break;
    }
  }
  return best;
}

int Eyes::CrowdAround(Vector3 eye, Vector3 point, float radius) const {
  const unsigned mask = SightMask();
  Physics& physics = engine_.Service<Physics>();
  int n = 0;
  for (const Ref<GameObject>& ref : targets_) {
    const GameObject* root = ref.get();
    if (!root || !root->ActiveInHierarchy()) continue;
    const Vector3 middle = root->transform.Position() + Vector3{0.0f, 1.0f * root->transform.LossyScale().y, 0.0f};
    if (Vector3::Distance(middle, point) > radius) continue;
    const Vector3 d = middle - eye;
    const float dist = d.magnitude();
    RaycastHit hit;
    if (dist > 0.05f && physics.Raycast(eye, d / dist, hit, dist + 0.6f, mask) && hit.collider &&
        hit.collider->gameObject->CompareTag("Enemy"))
      ++n;
  }
  return n;
}

bool Eyes::Untaken(const GameObject& go) {
  const Transform* model = go.transform.Find("Model");
  return model && model->gameObject->ActiveSelf();
}

GameObject* Eyes::PowerUpInSight(Vector3 eye) const {
  // Pick-ups are copies of the three templates; the bot knows them by sight, as a player does.
  Physics& physics = engine_.Service<Physics>();
  const unsigned mask = SightMask();
  GameObject* found = nullptr;
  float best = 25.0f;
  for (GameObject* go : engine_.AllObjects()) {
    if (go->transform.Parent() || !go->ActiveInHierarchy()) continue;
    const std::string_view n = go->name;
    if (n != "InstaKill(Clone)" && n != "MaxAmmo(Clone)" && n != "NuclearBomb(Clone)") continue;
    if (!Untaken(*go)) continue;
    const Vector3 d = go->transform.Position() - eye;
    const float dist = d.magnitude();
    if (dist < 0.05f || dist >= best) continue;
    if (physics.Raycast(eye, d / dist, dist - 0.1f, mask, false)) continue;
    best = dist;
    found = go;
  }
  return found;
}

bool Eyes::Blocked(const Transform& body, Vector3 direction, float distance) const {
  const Vector3 from = body.Position() + Vector3{0.0f, 0.6f, 0.0f};
  return engine_.Service<Physics>().Raycast(from, direction.normalized(), distance, SightMask(), false);
}

float Eyes::Room(const Transform& body, Vector3 direction, float distance) const {
  const Vector3 from = body.Position() + Vector3{0.0f, 0.6f, 0.0f};
  RaycastHit hit;
  if (!engine_.Service<Physics>().Raycast(from, direction.normalized(), hit, distance, SightMask(), false)) return distance;
  // Never more than asked, which the bot's retreat counts on to skip ways that cannot win.
  return std::min(hit.distance, distance);
}
