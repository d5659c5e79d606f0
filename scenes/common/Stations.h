#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class puerta;

namespace scenes {

struct PlayerRig;

/// Binds a button's or event's slot to a named operation of a component (nothing on a bad name).
void Bind(std::vector<platform::BoundOperation>& slot, platform::Component* target, const char* op,
          platform::Engine& engine);

/// A plain material that glows a little in its own colour.
platform::MaterialPtr Glow(const char* name, platform::Color c, float glow);

/// A station's root: at a place and facing, with its trigger volume (where the player stands).
platform::GameObject* StationRoot(platform::Engine& engine, const std::string& name, platform::Vector3 at, float yaw,
                                  platform::Vector3 volumeCenter, platform::Vector3 volumeSize);

/// A solid drawn part of a station: shot at and walked against like the level.
platform::GameObject* SolidPart(platform::Engine& engine, const char* name, platform::Transform* parent,
                                platform::PrimitiveType type, platform::Vector3 pos, platform::Vector3 size,
                                const platform::MaterialPtr& material);

/// A door for sale: the doorway's middle at floor level, its width and height, its facing (yaw 0
/// spans x, 90 spans z) and how far the panel sinks when bought (out of every walker's way).
struct SaleDoorDesign {
  const char* name;
  platform::Vector3 at;
  float width;
  float height;
  float yaw;
  float sink;
};

/// One door: a trigger volume across the doorway with the door component, its prompt and "OPEN"
/// button, the panel that blocks it (sinking when the trigger "open" fires) and the navigation
/// rebuild of the panel's travel that the opening clip calls at its end, so zombies path through.
puerta* MakeSaleDoor(platform::Engine& engine, PlayerRig& rig, const SaleDoorDesign& design, int costo,
                     platform::AudioClipPtr clip);

/// The door sound and the purchase sound.
platform::AudioClipPtr DoorSound();
platform::AudioClipPtr PurchaseSound();

}  // namespace scenes
