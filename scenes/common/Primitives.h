#pragma once
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace scenes {

/// A drawn primitive under parent at a local position, scale and Euler rotation (degrees).
platform::GameObject* Part(platform::Engine& e, const char* name, platform::Transform* parent,
                           platform::PrimitiveType type, platform::Vector3 pos, platform::Vector3 scale,
                           const platform::MaterialPtr& material, platform::Vector3 euler = {});

}  // namespace scenes
