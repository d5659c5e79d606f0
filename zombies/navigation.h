#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class NavMesh;
}

/// Rebuilds the navigation surface on request (a door that opened, bound by the scene).
class navigation : public platform::Behaviour {
 public:
  /// The surface rebuilt; the scene's own when left empty.
  platform::NavMesh* nvs = nullptr;

  /// Rebuilds the surface from the current scene geometry.
  void r();

  const platform::OperationTable* Operations() const override;
};
