#include "scenes/common/Stations.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/Primitives.h"
#include "scenes/common/ShopRig.h"
#include "shop/puerta.h"
#include "zombies/navigation.h"

using namespace platform;

namespace scenes {

namespace {

// The panel stands on the floor (its middle at half its height) and sinks by `sink`.
AnimatorControllerPtr DoorController(float height, float sink) {
  const Vector3 shut{0, height * 0.5f, 0}, sunk{0, height * 0.5f - sink, 0};
  auto closed = std::make_shared<AnimationClip>("door closed", 1.0f, true);
  closed->PositionKey("Panel", 0.0f, shut);
  auto open = std::make_shared<AnimationClip>("door open", 1.2f, false);
  open->PositionKey("Panel", 0.0f, shut).PositionKey("Panel", 1.1f, sunk);
  // The panel is out of the way by now: zombies may path through.
  open->AddEvent(1.15f, "r");
  auto c = std::make_shared<AnimatorController>("door");
  c->AddState("Closed", closed);
  c->AddState("Open", open);
  c->AddTransition("Closed", "Open", TransitionSpec::OnTrigger("open"));
  return c;
}

}  // namespace

void Bind(std::vector<BoundOperation>& slot, Component* target, const char* op, Engine& e) {
  BoundOperation b = BindOperation(target, op, e.log);
  if (b.target) slot.push_back(b);
}

MaterialPtr Glow(const char* name, Color c, float glow) {
  MaterialPtr m = Material::Make(name, c);
  m->emission = {c.r * glow, c.g * glow, c.b * glow, 1};
  return m;
}

// A station's root: at a place and facing, with its trigger volume in front (where the player stands).
GameObject* StationRoot(Engine& e, const std::string& name, Vector3 at, float yaw, Vector3 volumeCenter,
                        Vector3 volumeSize) {
  GameObject* go = e.CreateGameObject(name);
  go->layer = Layers::IgnoreRaycast;  // shots pass through the volume
  go->transform.SetPosition(at);
  go->transform.SetRotation(Quaternion::Euler(0, yaw, 0));
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->center = volumeCenter;
  box->size = volumeSize;
  return go;
}

// A solid drawn part of a station: shot at and walked against like the level.
GameObject* SolidPart(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 size,
                      const MaterialPtr& m) {
  Vector3 scale = size;
  if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) scale.y *= 0.5f;
  GameObject* go = Part(e, name, parent, type, pos, scale, m);
  go->tag = "Enviroment";
  auto* box = go->AddComponent<BoxCollider>();
  if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) box->size = {1, 2, 1};
  return go;
}

AudioClipPtr DoorSound() {
  SoundSynth s = SoundSynth::Sweep(110.0f, 45.0f, 1.3f, SoundSynth::Wave::Saw, 0.6f);
  s.LowPass(700.0f);
  s.Mix(SoundSynth::Noise(1.3f, 77, 0.5f).LowPass(350.0f));
  s.Mix(SoundSynth::Tone(880.0f, 0.15f, SoundSynth::Wave::Square, 0.25f).Envelope({0.002f, 0.05f, 0.3f, 0.05f}));
  return s.Envelope({0.03f, 0.3f, 0.7f, 0.5f}).Normalize(0.7f).ToClip("door_open");
}

AudioClipPtr PurchaseSound() {
  // A till: two bright pings over a short rattle.
  SoundSynth s = SoundSynth::Tone(1318.5f, 0.09f, SoundSynth::Wave::Square, 0.5f).Envelope({0.002f, 0.04f, 0.5f, 0.03f});
  s.Append(SoundSynth::Tone(1760.0f, 0.35f, SoundSynth::Wave::Triangle, 0.7f).Envelope({0.002f, 0.1f, 0.4f, 0.2f}));
  s.Mix(SoundSynth::Noise(0.12f, 5, 0.25f).HighPass(2500.0f));
  return s.Normalize(0.6f).ToClip("purchase");
}

puerta* MakeSaleDoor(Engine& e, PlayerRig& rig, const SaleDoorDesign& d, int costo, AudioClipPtr clip) {
  static const MaterialPtr wood = [] {
    MaterialPtr m = Material::Make("door boards", {0.42f, 0.27f, 0.16f, 1}, TextureKind::Stripes, 4.0f);
    m->textureContrast = 0.25f;
    return m;
  }();
  static const MaterialPtr band = Material::Make("door bands", {0.2f, 0.2f, 0.22f, 1});
  static const MaterialPtr sign = Glow("door sign", {0.95f, 0.75f, 0.15f, 1}, 0.6f);
  GameObject* root = StationRoot(e, std::string("Door_") + d.name, d.at, d.yaw, {0, 1.2f, 0},
                                 {d.width + 0.6f, 2.4f, 4.0f});
  // Two centimetres short of the gap at either side: a panel flush with the wall's end makes a seam
  // the navigation bake cannot read one way.
  GameObject* panel = SolidPart(e, "Panel", &root->transform, PrimitiveType::Box, {0, d.height * 0.5f, 0},
                                {d.width - 0.04f, d.height, 0.3f}, wood);
  // Iron bands and a price sign on both faces, so a closed door reads as a shop from either side.
  for (float y : {0.35f, d.height - 0.35f}) Part(e, "Band", &panel->transform, PrimitiveType::Box, {0, y / d.height - 0.5f, 0}, {1.02f, 0.05f, 1.2f}, band);
  Part(e, "Sign", &panel->transform, PrimitiveType::Box, {0, 0.12f, 0}, {0.35f, 0.12f, 1.25f}, sign);
  auto* door = root->AddComponent<puerta>();
  door->costo = costo;
  door->clip = std::move(clip);
  door->text = MakeShopPrompt(e, rig, (std::string("DoorPrompt_") + d.name).c_str());
  door->buyButton = MakeShopButton(e, rig, (std::string("Shop_Door_") + d.name).c_str(), "OPEN");
  Bind(door->buyButton->onClick, door, "Action", e);
  door->anim = root->AddComponent<Animator>(DoorController(d.height, d.sink));
  // The panel's whole travel, from shut to sunk, whatever way the door faces.
  const float reach = d.width * 0.5f + 0.5f;
  const float sink = d.sink;
  // A negative sink raises the panel instead (into a high roof).
  const float low = std::min(-sink, 0.0f), high = std::max(d.height, d.height - sink) + 0.5f;
  root->AddComponent<navigation>()->area =
      Bounds::FromMinMax(d.at + Vector3{-reach, low, -reach}, d.at + Vector3{reach, high, reach});
  return door;
}

}  // namespace scenes
