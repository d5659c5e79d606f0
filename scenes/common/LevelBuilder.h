#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace scenes {

/// Places a map's level geometry under one object "Level": drawn parts, solids the player walks on
/// and shots hit (kept in a list for the map's checks), glass, and stacks of crates.
class LevelBuilder {
 public:
  LevelBuilder(platform::Engine& e, std::vector<platform::GameObject*>& solids);

  /// Level geometry: seen, shot at and walked on (tag "Enviroment"). Round shapes are 2 m tall at
  /// scale 1 and collide as their bounding box.
  platform::GameObject* Solid(const char* name, platform::Vector3 center, platform::Vector3 size,
                              const platform::MaterialPtr& m, float yaw = 0.0f,
                              platform::PrimitiveType shape = platform::PrimitiveType::Box,
                              platform::Vector3 euler = {});
  /// A glass pane: solid, tagged "glass" so the shots know it breaks, casting no shadow.
  platform::GameObject* Glass(const char* name, platform::Vector3 center, platform::Vector3 size,
                              const platform::MaterialPtr& m);
  /// A solid crate of an edge size standing on a point, turned by a yaw.
  void Crate(const platform::MaterialPtr& m, platform::Vector3 at, float size, float yaw);
  /// Two crates side by side and a smaller one on top.
  void CrateStack(const platform::MaterialPtr& m, platform::Vector3 at, float yaw);

 protected:
  /// A drawn primitive under parent; sizes are whole extents (capsules and cylinders are 2 m tall at
  /// scale 1, planes 10 m across).
  platform::GameObject* Visual(platform::Transform* parent, const char* name, platform::Vector3 center,
                               platform::Vector3 size, const platform::MaterialPtr& m, platform::PrimitiveType shape,
                               platform::Vector3 euler);

  platform::Engine& e_;
  platform::GameObject* level_ = nullptr;

 private:
  std::vector<platform::GameObject*>& solids_;
};

}  // namespace scenes
