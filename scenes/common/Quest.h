#pragma once
#include <array>
#include <vector>

#include "platform/core/Engine.h"

class DoNotTouch;
class FindRocks;
class GrabSphere;
class PutTheRock;
class PutTheSphere;
class messageGift;

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace scenes {

struct PlayerRig;

/// Where a map puts the ritual's pieces. Every position is a floor point (the piece stands on it).
struct QuestDesign {
  /// The four rocks, anywhere on the map.
  std::array<platform::Vector3, 4> rocks;
  /// The guarded sphere's plinth.
  platform::Vector3 sphere;
  /// Half the width of the guard's square volume around the sphere (the warning shows inside).
  float guardHalf = 3.5f;
  /// The ritual site: the pedestal, and the four slots around it.
  platform::Vector3 pedestal;
  std::array<platform::Vector3, 4> slots;
  /// The gift.
  platform::Vector3 gift;
};

/// What the quest builder made, for the scene checker, the tests and the bot.
struct QuestObjects {
  std::array<FindRocks*, 4> rocks{};
  GrabSphere* sphere = nullptr;
  DoNotTouch* guard = nullptr;
  std::array<PutTheRock*, 4> slots{};
  PutTheSphere* pedestal = nullptr;
  messageGift* gift = nullptr;
  /// The sphere's model (what the guard watches).
  platform::GameObject* sphereModel = nullptr;
  /// HUD: the quest message, each slot's prompt and the pedestal's (every piece keeps its own, so
  /// leaving one never hides another's), the rock counter and its icon, the guard's warning.
  platform::Text* message = nullptr;
  std::array<platform::Text*, 4> slotPrompts{};
  platform::Text* pedestalPrompt = nullptr;
  platform::Text* counter = nullptr;
  platform::Image* rockIcon = nullptr;
  platform::Text* warning = nullptr;
  /// Every quest button, hidden until a piece offers it.
  std::vector<platform::Button*> buttons;
};

/// Places the whole ritual side quest (four rocks, the guarded sphere, four slots, the pedestal with
/// its "RitualAnimation", the gift) at the designer's positions, with models, sounds, HUD texts and
/// buttons on the rig's canvas (E presses them on the desktop). extraSpawner is the component whose
/// "Spawn" the guard calls; it may be wired later.
QuestObjects BuildQuest(platform::Engine& engine, PlayerRig& rig, const QuestDesign& design,
                        platform::Component* extraSpawner);

}  // namespace scenes
