#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/physics/Bounds.h"

namespace platform {
class NavMesh;
}

/// Rebuilds the navigation surface on request (a door that opened, bound by the scene).
class navigation : public platform::Behaviour {
 public:
  /// The surface rebuilt; the scene's own when left empty.
  platform::NavMesh* nvs = nullptr;
  /// The world region whose geometry the change touches (a door's old and new extent); with none
  /// set the whole surface is rebuilt.
  platform::Bounds area{};

  /// Rebuilds the surface from the current scene geometry: only the area's columns when it is set.
  void r();

  const platform::OperationTable* Operations() const override;
};
