/*
 * Moves in Update, then in LateUpdate casts a ray over the stretch just covered, so a thin
 * collider is not skipped between frames.
 */
#include "weapons/Proyectil.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {
constexpr float kSpeed = 2.0f;
}

// Without this the first ray would start at the world origin.
void Proyectil::Start() { posicionAnterior = transform->Position(); }

void Proyectil::Update() { MoverProyectilAdelante(); }

void Proyectil::LateUpdate() {
  // Has to run before the position is stored, or the path would have zero length.
  VerificarColision();
  posicionAnterior = transform->Position();
}

void Proyectil::MoverProyectilAdelante() {
  transform->SetPosition(transform->Position() + transform->Forward() * (kSpeed * engine->time.deltaTime));
}

void Proyectil::VerificarColision() {
  const Vector3 path = transform->Position() - posicionAnterior;
  const float length = path.magnitude();
  // Avoids dividing by zero when the projectile has not moved.
  const Vector3 direction = length > 0.00001f ? path / length : Vector3{};
  RaycastHit hit;
  if (!engine->Service<Physics>().Raycast(posicionAnterior, direction, hit, length)) return;
  if (hit.collider && hit.collider->gameObject->CompareTag("Enemy")) engine->log.Info("Enemigo");
  RotarEfectoColision(hit.normal);
  DestruirProyectil();
}

void Proyectil::DestruirProyectil() { engine->Destroy(gameObject); }

void Proyectil::RotarEfectoColision(Vector3 /*normal*/) {}
