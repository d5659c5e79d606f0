#include "weapons/Shooter.h"

#include "platform/render/Camera.h"

using namespace platform;

// The hit settlement of both rays arrives with the zombies; until then they only cast.
void Shooter::PenetrarRayos(Vector3 origin, Vector3 direction) {
  RaycastHit hit;
  engine->Service<Physics>().Raycast(origin, direction, hit, 100.0f);
}

void Shooter::ShotgunPellet() {
  const float spread = aim ? dispersionApuntado : dispersionDeCadera;
  x = engine->random.Range(-spread, spread);
  y = engine->random.Range(-spread, spread);
  Vector3 origin = CamaraDelArma ? CamaraDelArma->transform->Position() : Vector3{};
  engine->Service<Physics>().Raycast(origin, ShotDirection(), rayHit);
}
