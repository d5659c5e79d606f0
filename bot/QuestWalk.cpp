#include "bot/QuestWalk.h"

#include <cmath>

#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "quest/FindRocks.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "quest/messageGift.h"

using namespace platform;

void QuestWalk::Reset() {
  path_.clear();
  replan_ = 0.0f;
  blocked_ = false;
  has_ = false;
  chosenFrame_ = -1000;
}

bool QuestWalk::Target(Vector3 from, long frame, Vector3& target, const char*& button) {
  // What a player sees: rocks and the sphere lying about, the rock counter on the HUD, empty slots,
  // the sphere in the pedestal's bowl or not.
  // A new look round every half second; in between the bot keeps to what it chose.
  if (frame < chosenFrame_ + 30) {
    if (!has_) return false;
    target = chosen_;
    button = button_.c_str();
    return true;
  }
  chosenFrame_ = frame;
  has_ = false;
  NavMesh& nav = engine_.Service<NavMesh>();
  // Only what the feet can get to counts: a closed door keeps what is behind it out of reach. A
  // piece on a plinth is reached at the plinth.
  auto reachable = [&](Vector3 p) {
    NavMeshPath path;
    if (!nav.CalculatePath(from, p, path) || path.corners.empty()) return false;
    const Vector3 end = path.corners.back();
    return Vector3{end.x - p.x, 0.0f, end.z - p.z}.magnitude() < 1.6f && std::fabs(end.y - p.y) < 1.2f;
  };
  float best = 1e30f;
  auto nearest = [&](Vector3 p, const Ref<Button>& b) {
    const float d = Vector3::Distance(from, p);
    if (!b || d >= best || !reachable(p)) return;
    best = d;
    chosen_ = p;
    button_ = b->gameObject->name;
    has_ = true;
  };
  auto chosen = [&] {
    if (!has_) return false;
    target = chosen_;
    button = button_.c_str();
    return true;
  };
  const std::vector<FindRocks*> rocks = stations_.Rocks();
  const std::vector<PutTheRock*> slots = stations_.Slots();
  GrabSphere* sphere = stations_.Sphere();
  PutTheSphere* pedestal = stations_.Pedestal();
  messageGift* gift = stations_.Gift();
  // A rock or the sphere behind an unbought door makes buying doors the first errand.
  blocked_ = false;
  for (FindRocks* r : rocks)
    if (r->gameObject->ActiveInHierarchy() && r->rock && r->rock->ActiveSelf() &&
        !reachable(r->gameObject->transform.Position()))
      blocked_ = true;
  if (sphere && sphere->gameObject->ActiveInHierarchy() && sphere->sphere && sphere->sphere->ActiveSelf() &&
      !reachable(sphere->sphere->transform.Position()))
    blocked_ = true;
  for (FindRocks* r : rocks)
    if (r->gameObject->ActiveInHierarchy() && r->rock && r->rock->ActiveSelf())
      nearest(r->gameObject->transform.Position(), r->GrabButton);
  if (has_) return chosen();
  if (sphere && sphere->gameObject->ActiveInHierarchy() && sphere->sphere && sphere->sphere->ActiveSelf()) {
    nearest(sphere->sphere->transform.Position(), sphere->GrabButton);
    if (has_) return chosen();
  }
  bool carrying = false;
  for (FindRocks* r : rocks)
    if (r->ct && r->ct->gameObject->ActiveInHierarchy()) carrying = true;
  if (carrying) {
    for (PutTheRock* s : slots)
      if (s->putRock && !s->putRock->ActiveSelf()) nearest(s->gameObject->transform.Position(), s->PutButton);
    if (has_) return chosen();
  }
  if (pedestal && !pedestal->ritual && pedestal->putRock) {
    nearest(pedestal->gameObject->transform.Position(),
            pedestal->putRock->ActiveSelf() ? pedestal->RitualButton : pedestal->PutButton);
    if (has_) return chosen();
  }
  if (gift && gift->col && gift->col->IsEnabled()) nearest(gift->gameObject->transform.Position(), gift->button);
  return chosen();
}

Vector3 QuestWalk::Direction(Vector3 from, Vector3 target) {
  const float dt = engine_.time.unscaledDeltaTime > 0.0f ? engine_.time.unscaledDeltaTime : 1.0f / 60.0f;
  replan_ -= dt;
  if (replan_ <= 0.0f || Vector3::Distance(target, goal_) > 0.1f) {
    replan_ = 0.5f;
    goal_ = target;
    path_.clear();
    NavMeshPath path;
    if (engine_.Service<NavMesh>().CalculatePath(from, target, path)) path_ = path.corners;
  }
  // Corners already reached drop off; the last one is where the walk ends.
  while (!path_.empty()) {
    const Vector3 c = path_.front();
    if (Vector3{c.x - from.x, 0.0f, c.z - from.z}.magnitude() > 0.45f) break;
    path_.erase(path_.begin());
  }
  if (path_.empty()) return {};
  const Vector3 d{path_.front().x - from.x, 0.0f, path_.front().z - from.z};
  return d.normalized();
}
