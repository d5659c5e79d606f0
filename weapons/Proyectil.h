#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

/// A self-moving projectile: flies along its own forward axis and removes itself when the path it
/// travelled in a frame meets any collider.
class Proyectil : public platform::Behaviour {
 public:
  platform::Vector3 posicionAnterior{};

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void MoverProyectilAdelante();
  void VerificarColision();
  void DestruirProyectil();
  /// Turns an effect to the hit surface's normal; nothing uses it.
  void RotarEfectoColision(platform::Vector3 normal);
};
