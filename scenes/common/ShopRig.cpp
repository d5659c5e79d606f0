/*
 * Equips the player for buying: the purchase counter goes on the body, the perk icons on the
 * canvas and the animated drinking arm under the weapon camera, and a ShopRig hands the pieces
 * back. Two factories make the prompt and the button that stations hang on the same canvas. Icons,
 * arm, prompts and buttons start inactive, so whoever receives them decides when they show. The
 * rig must already have its player, body, canvas and weapon camera, because they are dereferenced
 * straight away.
 */
#include "scenes/common/ShopRig.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"
#include "player/PromptKeys.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/UiKit.h"
#include "scenes/common/Primitives.h"
#include "shop/DrinkArmEvent.h"
#include "shop/PurchaseCount.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace scenes {

namespace {

using ui::Place;

// The arm comes up from below the view, tips the bottle, and drops away again; the events hand the
// guns back. Ends out of view, so nothing needs to hide it.
AnimationClipPtr DrinkClip(const char* name, bool health) {
  auto clip = std::make_shared<AnimationClip>(name, 1.6f);
  // `down` is also the local position BuildShopRig gives the arm, so the first frame does not
  // jump; change both together.
  const Vector3 down{0.12f, -0.6f, 0.35f}, up{0.06f, -0.14f, 0.32f}, sip{0.02f, -0.06f, 0.22f};
  // The empty path keys the object that carries the Animation, so the arm's parts move with it.
  // From 0.7 to 1.1 s the position holds at `sip` while the rotation tips on from -55 to -60
  // degrees.
  clip->PositionKey("", 0.0f, down).PositionKey("", 0.3f, up).PositionKey("", 0.7f, sip);
  clip->PositionKey("", 1.1f, sip).PositionKey("", 1.45f, down).PositionKey("", 1.6f, down);
  clip->RotationKey("", 0.0f, Quaternion::Euler(0, 0, 0))
      .RotationKey("", 0.7f, Quaternion::Euler(-55, 0, 10))
      .RotationKey("", 1.1f, Quaternion::Euler(-60, 0, 10))
      .RotationKey("", 1.45f, Quaternion::Euler(0, 0, 0));
  // Event times must stay within the clip's 1.6 s. "restore" comes at 1.55, after the arm is back
  // down at 1.45.
  clip->AddEvent(0.0f, "bazinga");
  if (health) clip->AddEvent(1.4f, "health");
  clip->AddEvent(1.55f, "restore");
  return clip;
}

}  // namespace

ShopRig BuildShopRig(Engine& e, PlayerRig& rig) {
  ShopRig out;
  Player* p = rig.player;
  out.purchases = rig.body->AddComponent<PurchaseCount>();

  // Perk icons in a row above the health, each a coloured disc with the drink's letter.
  struct Icon {
    const char* name;
    const char* letter;
    Color color;
  };
  // The order here is the index into Player.image, so reordering the rows would light the wrong
  // icon for a perk.
  const Icon icons[4] = {{"PerkChance", "C", {0.95f, 0.8f, 0.15f, 1}},
                         {"PerkJuggernaut", "J", {0.85f, 0.15f, 0.12f, 1}},
                         {"PerkVelocidadCola", "V", {0.2f, 0.85f, 0.3f, 1}},
                         {"PerkPowered", "P", {0.25f, 0.45f, 0.95f, 1}}};
  Transform* hud = &rig.canvas->transform;
  for (int i = 0; i < 4; ++i) {
    GameObject* go = e.CreateGameObject(icons[i].name, hud);
    // The icons start at x 40, 102, 164 and 226; a step of 62 with a width of 54 leaves gaps of 8.
    Place(go, {0, 0}, {40.0f + 62.0f * static_cast<float>(i), 110}, {54, 54});
    auto* img = go->AddComponent<Image>();
    img->sprite = "circle";
    img->color = icons[i].color;
    img->SetRaycastTarget(false);
    GameObject* l = e.CreateGameObject("Letter", &go->transform);
    l->AddComponent<UIRect>()->Stretch();
    auto* t = l->AddComponent<Text>();
    t->text = icons[i].letter;
    t->fontSize = 30;
    t->alignment = TextAnchor::MiddleCenter;
    go->SetActive(false);
    p->image[static_cast<std::size_t>(i)] = img;
  }

  // The drinking arm, on the weapon layer under the weapon camera like the guns.
  Transform* weaponCam = &rig.weaponCamera->gameObject->transform;
  GameObject* arm = e.CreateGameObject("PerkArm", weaponCam);
  arm->SetLayer(Layers::Weapon);
  arm->transform.SetLocalPosition({0.12f, -0.6f, 0.35f});
  MaterialPtr skin = Material::Make("arm skin", {0.78f, 0.58f, 0.45f, 1});
  MaterialPtr sleeve = Material::Make("arm sleeve", {0.2f, 0.24f, 0.3f, 1});
  MaterialPtr glass = Material::Make("bottle glass", {0.6f, 0.6f, 0.6f, 1});
  GameObject* forearm =
      Part(e, "Forearm", &arm->transform, PrimitiveType::Capsule, {0.05f, -0.08f, -0.05f}, {0.07f, 0.14f, 0.07f},
           sleeve, {70, 0, 0});
  GameObject* hand = Part(e, "Hand", &arm->transform, PrimitiveType::Sphere, {0, 0, 0.06f}, {0.08f, 0.07f, 0.09f}, skin);
  out.bottle = Part(e, "Bottle", &arm->transform, PrimitiveType::Cylinder, {0, 0.07f, 0.07f}, {0.05f, 0.09f, 0.05f},
                    glass);
  // Position and scale are in the bottle's own units. A cylinder is 2 units high, so the bottle's
  // top is at 1.0 and the neck spans 0.8 to 1.8, starting inside the bottle.
  GameObject* neck = Part(e, "BottleNeck", &out.bottle->transform, PrimitiveType::Cylinder, {0, 1.3f, 0},
                          {0.45f, 0.5f, 0.45f}, glass);
  for (GameObject* go : {forearm, hand, out.bottle, neck}) go->SetLayer(Layers::Weapon);
  auto* anim = arm->AddComponent<Animation>();
  anim->clips = {DrinkClip("drink", false), DrinkClip("drink_health", true)};
  anim->clip = anim->clips[0];
  out.armEvents = arm->AddComponent<DrinkArmEvent>();
  out.armEvents->player = p;
  out.armEvents->controller = rig.weapons;
  arm->SetActive(false);
  out.perkArm = arm;
  return out;
}

Text* MakeShopPrompt(Engine& e, PlayerRig& rig, const char* name, float raise) {
  GameObject* go = e.CreateGameObject(name, &rig.canvas->transform);
  go->SetTag(kPromptTag);  // the desktop names the use key in front of it
  // `raise` lifts a second line clear of the first, which sits at 272.
  Place(go, {0.5f, 0}, {0, 272 + raise}, {900, 44});
  auto* t = go->AddComponent<Text>();
  t->fontSize = 30;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color{1.0f, 0.95f, 0.75f, 1};
  t->SetRaycastTarget(false);  // never swallows a finger on the look pad
  go->SetActive(false);
  return t;
}

Button* MakeShopButton(Engine& e, PlayerRig& rig, const char* name, const char* label, float shiftX) {
  GameObject* go = e.CreateGameObject(name, &rig.canvas->transform);
  go->SetTag(kShopButtonTag);
  Place(go, {0.5f, 0}, {shiftX, 160}, {200, 100});
  auto* img = go->AddComponent<Image>();
  img->color = Color{0.95f, 0.75f, 0.2f, 0.55f};
  auto* b = go->AddComponent<Button>();
  GameObject* l = e.CreateGameObject("Label", &go->transform);
  l->AddComponent<UIRect>()->Stretch();
  auto* t = l->AddComponent<Text>();
  t->text = label;
  t->fontSize = 26;
  t->alignment = TextAnchor::MiddleCenter;
  go->SetActive(false);
  return b;
}

}  // namespace scenes
