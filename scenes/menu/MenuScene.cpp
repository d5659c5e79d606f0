#include "scenes/menu/MenuScene.h"

#include <memory>
#include <string>

#include "flow/DataCatcherController.h"
#include "flow/Menu.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "player/KeyHelpText.h"
#include "scenes/common/Primitives.h"
#include "scenes/menu/CreditsRoll.h"
#include "scenes/common/UiKit.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

const char* const kTutorial[4] = {
    "Move with the stick on the left and look by dragging on the right half of the screen.\n"
    "On a computer the mouse looks (click the view to take it); a game controller's right stick looks.",
    "FIRE shoots, AIM looks down the sights, R reloads and SWAP changes gun.\n"
    "KNIFE stabs what is close; GREN takes a grenade out, THROW throws it.",
    "Every hit pays points. Spend them at the wall guns, the mystery box, the upgrade\n"
    "station, the perk drinks and the doors that open new areas.",
    "Each round brings more and tougher zombies. Survive as long as you can:\n"
    "some of them drop power-ups.",
};

const char* const kCredits =
    "ZOMBIES\n\nA game by the studio\n\nDesign, code and art\nThe studio team\n\n"
    "Thanks for playing!";

// The credits rise into their panel over six seconds and stay.
std::shared_ptr<AnimatorController> CreditsController() {
  auto idle = std::make_shared<AnimationClip>("CreditsIdle", 1.0f, true);
  idle->PositionKey("CreditsPanel/CreditsText", 0.0f, {0, -120, 0});
  auto roll = std::make_shared<AnimationClip>("CreditsRoll", 6.0f);
  roll->PositionKey("CreditsPanel/CreditsText", 0.0f, {0, -120, 0}).PositionKey("CreditsPanel/CreditsText", 6.0f, {0, 20, 0});
  auto c = std::make_shared<AnimatorController>("Credits");
  c->AddState("idle", idle);
  c->AddState("roll", roll);
  c->AddTransition("idle", "roll", TransitionSpec::OnTrigger("showText"));
  c->AddTransition("roll", "roll", TransitionSpec::OnTrigger("showText"));
  return c;
}

GameObject* Page(Engine& e, Transform* parent, const char* name, const std::string& title, const std::string& body) {
  GameObject* p = MakePanel(e, parent, name, kCentre, {0, 0}, {980, 560});
  MakeText(e, &p->transform, "Title", title, {0.5f, 1.0f}, {0, -20}, {900, 60}, 40, TextAnchor::MiddleCenter, kAccent);
  MakeText(e, &p->transform, "Body", body, kCentre, {0, 10}, {900, 340}, 28, TextAnchor::MiddleCenter);
  p->SetActive(false);
  return p;
}

// Behind the buttons: a dusk street in thick red haze with figures standing in it.
void Backdrop(Engine& e) {
  RenderSettings& rs = e.Service<RenderSettings>();
  rs.fog = true;
  rs.fogMode = FogMode::ExponentialSquared;
  rs.fogDensity = 0.045f;
  rs.fogColor = {0.32f, 0.08f, 0.07f, 1};
  rs.skyColor = {0.18f, 0.04f, 0.05f, 1};
  rs.ambientLight = {0.3f, 0.22f, 0.22f, 1};
  GameObject* camObj = e.CreateGameObject("MenuCamera");
  camObj->tag = "MainCamera";
  camObj->transform.SetPosition({0, 1.6f, -6});
  camObj->transform.SetEulerAngles({4, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->farClipPlane = 120.0f;
  GameObject* sun = e.CreateGameObject("Sun");
  sun->transform.SetEulerAngles({25, 160, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.55f, 0.4f, 1};
  light->intensity = 0.8f;
  GameObject* scene = e.CreateGameObject("Backdrop");
  auto ground = Material::Make("menu ground", {0.25f, 0.22f, 0.2f, 1}, TextureKind::Noise, 0.5f);
  auto wall = Material::Make("menu wall", {0.4f, 0.3f, 0.28f, 1}, TextureKind::Bricks, 1.0f);
  auto skin = Material::Make("menu zombie", {0.35f, 0.45f, 0.3f, 1});
  auto cloth = Material::Make("menu cloth", {0.25f, 0.2f, 0.3f, 1});
  Transform* t = &scene->transform;
  Part(e, "Ground", t, PrimitiveType::Plane, {0, 0, 20}, {8, 1, 8}, ground);
  for (int side : {-1, 1})
    for (int i = 0; i < 6; ++i)
      Part(e, "House", t, PrimitiveType::Box, {side * 9.0f, 3.0f + (i % 3), 6.0f + i * 9.0f}, {6, 6.0f + 2 * (i % 3), 7},
           wall);
  // Figures at staggered distances, fading into the haze.
  const float spots[][2] = {{-2.5f, 8}, {1.8f, 11}, {-0.6f, 15}, {3.5f, 19}, {-4.0f, 23}, {0.9f, 28}, {-2.0f, 34}};
  for (const auto& sp : spots) {
    Part(e, "Body", t, PrimitiveType::Capsule, {sp[0], 1.0f, sp[1]}, {0.6f, 0.75f, 0.45f}, cloth, {8, 180, 0});
    Part(e, "Head", t, PrimitiveType::Sphere, {sp[0], 1.9f, sp[1] - 0.1f}, {0.38f, 0.42f, 0.38f}, skin);
    Part(e, "Arms", t, PrimitiveType::Box, {sp[0], 1.45f, sp[1] - 0.35f}, {0.8f, 0.14f, 0.6f}, skin);
  }
}

void AllowLinks(Engine& e, const MenuLinks& links) {
  Application& app = e.Service<Application>();
  for (const std::string* l : {&links.paypal, &links.mercadoPago, &links.itchio, &links.youTubeChannel,
                               &links.playStore})
    app.AllowLink(*l);
}

}  // namespace

MenuObjects BuildMenu(Engine& e, const MenuLinks& links) {
  MenuObjects out;
  Backdrop(e);
  e.CreateGameObject("EventSystem")->AddComponent<EventSystem>();

  // The carrier of the difficulty. Its text starts empty: until the dropdown is used the map keeps
  // its own difficulty.
  GameObject* adios = e.CreateGameObject("adios");
  out.carrier = adios->AddComponent<DataCatcherController>();

  // The advertising controller and its activator go on this object when adverts are built; the
  // play button may then be rebound to the advert's show operation.
  out.ad = e.CreateGameObject("ad");

  Canvas* canvas = MakeCanvas(e, "MenuCanvas", 0);
  Transform* root = &canvas->gameObject->transform;
  GameObject* menuObj = e.CreateGameObject("Menu", root);
  menuObj->tag = "Menu";
  menuObj->AddComponent<UIRect>()->Stretch();
  auto* m = menuObj->AddComponent<Menu>();
  out.menu = m;
  m->paypalLink = links.paypal;
  m->mercadoPagoLink = links.mercadoPago;
  m->itchioLink = links.itchio;
  m->youTubeChannelLink = links.youTubeChannel;
  m->playStoreLink = links.playStore;
  AllowLinks(e, links);
  Transform* mt = &menuObj->transform;

  MakeText(e, mt, "Title", "ZOMBIES", {0.5f, 1.0f}, {0, -30}, {900, 120}, 96, TextAnchor::MiddleCenter,
           Color{0.85f, 0.1f, 0.08f, 1});
  const struct {
    const char* name;
    const char* label;
    const char* op;
  } mainButtons[] = {
      {"PlayMenuButton", "Play", "ShowLevelPanel"}, {"TutorialButton", "Tutorial", "TutorialP1"},
      {"CreditsButton", "Credits", "Credits"},      {"DonateButton", "Donate", "Donate"},
      {"ExitButton", "Exit", "Exit"},
  };
  float y = 130.0f;
  for (const auto& b : mainButtons) {
    MakeButton(e, mt, b.name, b.label, kCentre, {0, y}, {360, 76}, m, b.op, 34);
    y -= 92.0f;
  }
  MakeButton(e, mt, "QuestionButton", "?", {1, 1}, {-30, -30}, {80, 80}, m, "Question", 40);
  MakeButton(e, mt, "BugButton", "Report a bug", {0, 0}, {30, 30}, {260, 64}, m, "ShowBugPanel", 26);

  // The level choice: two maps, the difficulty, and the play button once a map is picked.
  GameObject* levels = MakePanel(e, mt, "LevelsPanel", kCentre, {0, 0}, {980, 560});
  Transform* lt = &levels->transform;
  MakeText(e, lt, "Title", "Choose a map", {0.5f, 1.0f}, {0, -20}, {900, 60}, 40, TextAnchor::MiddleCenter, kAccent);
  m->skyCityButton = MakeButton(e, lt, "SkyCityButton", "UFPS_SkyCity", kCentre, {-220, 110}, {380, 90}, m,
                                "selectSkyCity", 30);
  const bool hangarBuilt = e.scenes.Find("Map_v2") != nullptr;
  Button* hangar = MakeButton(e, lt, "HangarButton", hangarBuilt ? "Map_v2" : "Map_v2 (coming soon)", kCentre,
                              {220, 110}, {380, 90}, m, "selectHangar", 30);
  // Until the second map is part of the build its choice is shown but cannot be taken.
  hangar->interactable = hangarBuilt;
  if (!hangarBuilt) hangar->GetComponent<Image>()->color = Color{0.3f, 0.3f, 0.3f, 0.8f};
  MakeText(e, lt, "DifficultyLabel", "Difficulty", kCentre, {-140, -20}, {260, 60}, 30, TextAnchor::MiddleRight);
  m->levelDropdown = MakeDropdown(e, lt, "LevelDropdown", {"Easy", "Medium", "Hard"}, kCentre, {110, -20}, {220, 60});
  Button* play = MakeButton(e, lt, "PlayButton", "PLAY", kCentre, {0, -140}, {300, 90}, m, "ReadSelectedLevel", 40);
  play->gameObject->SetActive(false);
  m->playButton = play;
  MakeButton(e, lt, "BackButton", "Back", {0, 0}, {24, 24}, {180, 64}, m, "ReturnToMenu", 28);
  Text* loading = MakeText(e, lt, "LoadingText", "Loading...", {0.5f, 0.0f}, {0, 30}, {500, 60}, 36,
                           TextAnchor::MiddleCenter, kAccent);
  loading->gameObject->SetActive(false);
  m->text = loading->gameObject;
  levels->SetActive(false);
  m->LevelsPanel = levels;

  // Four tutorial pages, each with its way on and back.
  GameObject* pages[4];
  for (int i = 0; i < 4; ++i) {
    std::string name = "TutorialPanel" + std::to_string(i + 1);
    pages[i] = Page(e, mt, name.c_str(), "How to play (" + std::to_string(i + 1) + "/4)", kTutorial[i]);
    Transform* pt = &pages[i]->transform;
    if (i == 0) {
      // The first page lists every key and pad button as bound, in two columns under the text.
      pt->Find("Body")->gameObject->GetComponent<UIRect>()->anchoredPosition = {0, 150};
      pt->Find("Body")->gameObject->GetComponent<UIRect>()->sizeDelta = {900, 90};
      for (int column = 0; column < 2; ++column) {
        Text* keys = MakeText(e, pt, column == 0 ? "KeysLeft" : "KeysRight", "", kCentre,
                              {column == 0 ? -225.0f : 225.0f, -50}, {440, 230}, 20, TextAnchor::UpperLeft);
        keys->gameObject->AddComponent<KeyHelpText>()->column = column;
      }
    }
    static const char* const kGo[4] = {"TutorialP1", "TutorialP2", "TutorialP3", "TutorialP4"};
    if (i > 0) MakeButton(e, pt, "PreviousButton", "<", {0, 0}, {24, 24}, {120, 64}, m, kGo[i - 1], 34);
    if (i < 3) MakeButton(e, pt, "NextButton", ">", {1, 0}, {-24, 24}, {120, 64}, m, kGo[i + 1], 34);
    MakeButton(e, pt, "CloseButton", "Close", {0.5f, 0.0f}, {0, 24}, {200, 64}, m, "ReturnToMenu", 28);
  }
  m->TutorialPanel1 = pages[0];
  m->TutorialPanel2 = pages[1];
  m->TutorialPanel3 = pages[2];
  m->TutorialPanel4 = pages[3];

  // The credits roll inside their panel; the animator sits on the always-active holder.
  GameObject* creditsHolder = e.CreateGameObject("Credits", mt);
  creditsHolder->AddComponent<UIRect>()->Stretch();
  GameObject* credits = MakePanel(e, &creditsHolder->transform, "CreditsPanel", kCentre, {0, 0}, {980, 560});
  Text* roll = MakeText(e, &credits->transform, "CreditsText", kCredits, {0.5f, 0.5f}, {0, -120}, {900, 300}, 32,
                        TextAnchor::UpperCenter);
  roll->transform->SetLocalPosition({0, -120, 0});
  roll->gameObject->AddComponent<CreditsRoll>();
  MakeButton(e, &credits->transform, "BackButton", "Back", {0, 0}, {24, 24}, {180, 64}, m, "ReturnToMenu", 28);
  credits->SetActive(false);
  m->textObject = credits;
  m->anim = creditsHolder->AddComponent<Animator>(CreditsController());

  GameObject* question = Page(e, mt, "QuestionPanel", "Why adverts?",
                              "The game is free. Adverts and donations keep it going.\n"
                              "Thank you for your support!");
  MakeButton(e, &question->transform, "OkButton", "OK", {0.5f, 0.0f}, {0, 24}, {200, 64}, m, "noq", 30);
  m->QuestionPanel = question;

  GameObject* bug = Page(e, mt, "BugPanel", "Report a bug",
                         "Found something wrong? Tell us what you did and what happened\n"
                         "on the game's store page.");
  MakeButton(e, &bug->transform, "CloseButton", "Close", {0.5f, 0.0f}, {0, 24}, {200, 64}, m, "HideBugPanel", 28);
  m->bugPanel = bug;

  GameObject* donate = Page(e, mt, "DonatePanel", "Support the game", "");
  Transform* dt = &donate->transform;
  const struct {
    const char* name;
    const char* label;
    const char* op;
    const std::string* link;
  } linkButtons[] = {
      {"PaypalButton", "PayPal", "OpenPaypalLink", &links.paypal},
      {"MercadoPagoButton", "Mercado Pago", "OpenMercadoPagoLink", &links.mercadoPago},
      {"ItchioButton", "itch.io", "OpenItchioLink", &links.itchio},
      {"YouTubeButton", "YouTube", "OpenYouTubeChannelLink", &links.youTubeChannel},
      {"PlayStoreButton", "Play Store", "OpenPlayStoreLink", &links.playStore},
  };
  float ly = 150.0f;
  for (const auto& b : linkButtons) {
    Button* lb = MakeButton(e, dt, b.name, b.label, kCentre, {0, ly}, {380, 64}, m, b.op, 28);
    // A page this build does not have is greyed out (the button then does nothing).
    if (b.link->empty()) lb->GetComponent<Image>()->color = Color{0.3f, 0.3f, 0.3f, 0.8f};
    ly -= 76.0f;
  }
  MakeButton(e, dt, "BackButton", "Back", {0, 0}, {24, 24}, {180, 64}, m, "ReturnToMenu", 28);
  m->DonatePanel = donate;
  return out;
}

void RegisterMenu(Engine& engine) {
  engine.scenes.Register(kMenuScene, [](Engine& e) { BuildMenu(e); });
}

}  // namespace scenes
