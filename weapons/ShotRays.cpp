/*
 * Casts the rays of single shots and shotgun pellets and applies the result: damage, zone flags,
 * impact effects and pushes. The struck object's tag chooses the outcome, and on a zombie a sphere
 * collider counts as the head. PenetrarRayos casts again from just past each object it can pass
 * and carries reduced damage onward, while ShotgunPellet ends at its first hit. Both write the
 * lost health and the zone flag before they call Settle.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/GetDamage.h"

using namespace platform;

namespace {

// A head hit costs 1.7 times the damage in hand, and the two factors below cut what is carried on:
// from 100, one body leaves 80 and a second leaves 64.
constexpr float kHeadFactor = 1.7f;
constexpr float kAfterBody = 0.8f;
constexpr float kAfterHead = 0.85f;
constexpr float kFirstReach = 100.0f;
constexpr float kReachBehindZombie = 3.5f;
constexpr float kStepPast = 0.01f;
// These divide the world position of the hit point, so the larger number gives the weaker push: at
// x = 60 a single shot sets -3 and a pellet -1.
constexpr float kSphereShove = -20.0f;
constexpr float kSphereShovePellet = -60.0f;

bool IsHead(const Collider* c) { return c->Shape() == ColliderShape::Sphere; }

// Decals sit on the surface facing back along the ray.
Quaternion Facing(const RaycastHit& hit) { return Quaternion::LookRotation(-hit.normal); }

void Settle(Enemy& zombie) {
  if (zombie.bodyGet) zombie.bodyGet->Tuvak();
}

}  // namespace

void Shooter::PenetrarRayos(Vector3 origin, Vector3 direction) {
  Physics& physics = engine->Service<Physics>();
  float nextDamage = damage;
  float reach = kFirstReach;
  // True until an object tagged Enemy is hit. Marks on walls, glass and spheres, and the push on
  // spheres, need it.
  bool clean = true;
  bool afterHead = false;
  const Vector3 unit = direction.normalized();
  // Moves the next origin off the surface just hit, which the next cast could otherwise meet
  // again. Its length follows the caller's vector, since direction is not normalized here.
  const Vector3 step = direction * kStepPast;

  while (reach > 0.0f) {
    RaycastHit hit;
    if (!physics.Raycast(origin, unit, hit, reach)) return;
    const float remaining = reach - hit.distance;
    if (remaining <= 0.0f) return;
    GameObject& struck = *hit.collider->gameObject;

    if (struck.CompareTag("Enemy")) {
      // The limit starts afresh behind each zombie, however far the shot has already come.
      reach = kReachBehindZombie;
      Enemy* zombie = struck.GetComponentInParent<Enemy>();
      // A tagged object with no Enemy above it costs no damage, but still ends the clean state and
      // shortens the reach.
      if (!zombie) {
        clean = false;
      } else {
        if (enemyImpact) engine->Instantiate(*enemyImpact, hit.point, struck.transform.Rotation());
        if (IsHead(hit.collider)) {
          zombie->vida -= kHeadFactor * nextDamage;
          zombie->chead = true;
          Settle(*zombie);
          clean = false;
          afterHead = true;
          nextDamage *= kAfterHead;
        } else {
          // The body behind a head is normally the same zombie's: the ray stops without damage.
          if (afterHead) return;
          zombie->vida -= nextDamage;
          zombie->cbody = true;
          Settle(*zombie);
          clean = false;
          afterHead = false;
          nextDamage *= kAfterBody;
        }
      }
    } else if (struck.CompareTag("Enviroment")) {
      if (clean && hole) engine->Instantiate(*hole, hit.point, Facing(hit));
      return;
    } else if (struck.CompareTag("glass")) {
      if (clean && glassHole) engine->Instantiate(*glassHole, hit.point, Facing(hit), &struck.transform);
      return;
    } else if (struck.CompareTag("Ragdoll")) {
      if (enemyImpact) engine->Instantiate(*enemyImpact, hit.point, Facing(hit));
      return;
    } else if (struck.CompareTag("Sphere")) {
      if (clean) {
        if (Rigidbody* body = struck.GetComponent<Rigidbody>()) body->velocity = hit.point / kSphereShove;
        if (hole) engine->Instantiate(*hole, hit.point, Facing(hit), &struck.transform);
      }
      return;
    } else {
      // Before any zombie the reach shrinks by the distance covered, so a hit at 30 leaves 70.
      // After one, each object passed gives a fresh 3.5.
      reach = clean ? remaining : kReachBehindZombie;
    }
    origin = hit.point + step;
  }
}

void Shooter::ShotgunPellet() {
  const float spread = aim ? dispersionApuntado : dispersionDeCadera;
  x = engine->random.Range(-spread, spread);
  y = engine->random.Range(-spread, spread);
  const Vector3 origin = CamaraDelArma ? CamaraDelArma->transform->Position() : Vector3{};
  // No reach is passed, unlike in a single shot. The hit goes into the shared rayHit, so each
  // pellet overwrites the one before.
  if (!engine->Service<Physics>().Raycast(origin, ShotDirection().normalized(), rayHit)) return;
  GameObject& struck = *rayHit.collider->gameObject;

  if (struck.CompareTag("Enviroment")) {
    if (hole) engine->Instantiate(*hole, rayHit.point, Facing(rayHit));
  } else if (struck.CompareTag("Enemy")) {
    en = struck.GetComponentInParent<Enemy>();
    // Leaves before the impact effect when no Enemy is found above the struck object.
    if (!en) return;
    if (IsHead(rayHit.collider)) {
      en->chead = true;
      // Each pellet deals the whole damage value, not a share of it: with damage 10 a head pellet
      // costs 17.
      en->vida -= kHeadFactor * damage;
      Settle(*en);
      engine->log.Info("Perdigon en la cabeza");
    } else {
      en->cbody = true;
      en->vida -= damage;
      Settle(*en);
    }
    if (enemyImpact) engine->Instantiate(*enemyImpact, rayHit.point, struck.transform.Rotation());
  } else if (struck.CompareTag("glass")) {
    if (glassHole) engine->Instantiate(*glassHole, rayHit.point, Facing(rayHit), &struck.transform);
  } else if (struck.CompareTag("Sphere")) {
    if (Rigidbody* body = struck.GetComponent<Rigidbody>()) body->velocity = rayHit.point / kSphereShovePellet;
    if (hole) engine->Instantiate(*hole, rayHit.point, Facing(rayHit), &struck.transform);
  } else if (struck.CompareTag("Ragdoll")) {
    if (enemyImpact) engine->Instantiate(*enemyImpact, rayHit.point, Facing(rayHit));
  }
}
