#include "scenes/menu/MenuScene.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "flow/DataCatcherController.h"
#include "flow/GoogleAds.h"
#include "flow/KeyListShown.h"
#include "flow/MapCard.h"
#include "flow/Menu.h"
#include "flow/activator.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScenePictures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "player/KeyHelpText.h"
#include "scenes/common/Primitives.h"
#include "scenes/menu/CreditsRoll.h"
#include "scenes/common/PadFocus.h"
#include "scenes/menu/MenuMusic.h"
#include "scenes/common/UiKit.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

namespace {

// Anchors run from 0 at the left and bottom to 1 at the right and top, so an offset given with
// this one is measured from the parent's middle.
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

// Everything the game is made of and with. Only what the game links is listed, with its licence.
const char* const kCredits =
    "ZOMBIES\n"
    "Made by the Zombies team: design, programming, levels, sound and art.\n"
    "Every shape, texture, animation and sound is made by the game itself.\n"
    "\n"
    "BUILT WITH\n"
    "Bullet Physics - zlib licence\n"
    "SDL2, Simple DirectMedia Layer - zlib licence\n"
    "stb_truetype and stb_image_write by Sean Barrett - public domain (or MIT)\n"
    "OpenGL 3.3 on the desktop (Mesa on Linux) - MIT licence\n"
    "WebGL 2 and emscripten for the web game - MIT / University of Illinois licence\n"
    "GoogleTest for the tests - BSD 3-clause licence\n"
    "Google Benchmark for the benchmarks - Apache 2.0 licence\n"
    "\n"
    "FONT\n"
    "DejaVu Sans - Bitstream Vera licence; copyright (c) 2003 Bitstream, Inc.,\n"
    "DejaVu changes in the public domain\n"
    "\n"
    "Thanks for playing!";

// The credits rise into their box over three seconds and stay.
constexpr const char* kCreditsPath = "CreditsPanel/Box/CreditsText";
constexpr float kCreditsFrom = -90.0f, kCreditsTo = -30.0f;

std::shared_ptr<AnimatorController> CreditsController() {
  auto idle = std::make_shared<AnimationClip>("CreditsIdle", 1.0f, true);
  idle->PositionKey(kCreditsPath, 0.0f, {0, kCreditsFrom, 0});
  auto roll = std::make_shared<AnimationClip>("CreditsRoll", 3.0f);
  roll->PositionKey(kCreditsPath, 0.0f, {0, kCreditsFrom, 0}).PositionKey(kCreditsPath, 3.0f, {0, kCreditsTo, 0});
  auto c = std::make_shared<AnimatorController>("Credits");
  c->AddState("idle", idle);
  c->AddState("roll", roll);
  c->AddTransition("idle", "roll", TransitionSpec::OnTrigger("showText"));
  c->AddTransition("roll", "roll", TransitionSpec::OnTrigger("showText"));
  return c;
}

// A modal panel: the object shown and hidden is a dim full-screen backdrop that takes every tap
// outside the box (so nothing behind is live), holding the opaque box its content goes in.
struct Modal {
  GameObject* panel;
  Transform* box;
};

Modal MakeModal(Engine& e, Transform* parent, const char* name, Vector2 size) {
  GameObject* panel = MakeBackdrop(e, parent, name, Color{0, 0, 0, 0.85f});
  GameObject* box = MakePanel(e, &panel->transform, "Box", kCentre, {0, 0}, size, Color{0.07f, 0.05f, 0.05f, 1.0f});
  panel->SetActive(false);
  return {panel, &box->transform};
}

Modal Page(Engine& e, Transform* parent, const char* name, const std::string& title, const std::string& body) {
  Modal m = MakeModal(e, parent, name, {1000, 600});
  MakeText(e, m.box, "Title", title, {0.5f, 1.0f}, {0, -20}, {900, 60}, 40, TextAnchor::MiddleCenter, kAccent);
  MakeText(e, m.box, "Body", body, kCentre, {0, 20}, {920, 340}, 28, TextAnchor::MiddleCenter);
  return m;
}

// The map cards: each map's scene name (what the menu loads), the name players see, a line about
// it, and where its picture is taken from.
struct MapCardDesign {
  const char* scene;
  const char* button;
  const char* op;
  const char* title;
  const char* line;
  Vector3 eye, target;
};
const MapCardDesign kMapCards[2] = {
    {"UFPS_SkyCity", "SkyCityButton", "selectSkyCity", "Sky City",
     "Rooftops in the late sun: a plaza,\na yard, a greenhouse and a high deck.", {-6.0f, 9.0f, -24.0f},
     {2.0f, 1.0f, 2.0f}},
    {"Map_v2", "HangarButton", "selectHangar", "The Hangar",
     "A plane in a great hall, a workshop,\noffices and a mezzanine above.", {0.0f, 10.5f, -14.5f},
     {0.0f, 0.5f, 6.0f}},
};
constexpr Vector2 kCardSize{520, 384};
constexpr Vector2 kPictureSize{496, 252};

// A card is a button (its scene's select operation) showing the map's picture, its name and line;
// its frame lights while it is the chosen map.
Button* MapCardButton(Engine& e, Transform* parent, Menu* m, const MapCardDesign& d, float x, bool built) {
  // The frame is a plate behind the card, a little larger, so it rings the card when lit.
  Image* frame = MakePanel(e, parent, (std::string(d.button) + "Frame").c_str(), kCentre, {x, 40},
                           {kCardSize.x + 16, kCardSize.y + 16})
                     ->GetComponent<Image>();
  frame->SetRaycastTarget(false);
  Button* b = MakeButton(e, parent, d.button, "", kCentre, {x, 40}, kCardSize, m, d.op, 30);
  b->GetComponent<Image>()->color = Color{0.16f, 0.13f, 0.13f, 1};
  auto* card = b->gameObject->AddComponent<MapCard>();
  card->sceneName = d.scene;
  card->menu = m;
  card->frame = frame;
  GameObject* pic = e.CreateGameObject("Picture", b->transform);
  Place(pic, {0.5f, 1.0f}, {0, -12}, kPictureSize);
  auto* img = pic->AddComponent<Image>();
  img->color = built ? Color::white() : Color{0.35f, 0.35f, 0.35f, 1};
  img->SetRaycastTarget(false);
  ScenePicture shot;
  shot.scene = d.scene;
  shot.eye = d.eye;
  shot.target = d.target;
  shot.width = static_cast<int>(kPictureSize.x);
  shot.height = static_cast<int>(kPictureSize.y);
  // Before the picture is made (and headless) the image shows as a dark plate.
  if (built) img->sprite = e.Service<ScenePictures>().Request(shot);
  // Under the picture: the name, then the two lines about the map, large enough to read on a phone
  // held sideways (a canvas unit is half a CSS pixel there).
  MakeText(e, b->transform, "Title", built ? d.title : std::string(d.title) + " (coming soon)", {0.5f, 0.0f},
           {0, 82}, {kCardSize.x - 20, 36}, 30, TextAnchor::MiddleCenter, kAccent);
  MakeText(e, b->transform, "Line", d.line, {0.5f, 0.0f}, {0, 26}, {kCardSize.x - 20, 52}, 23,
           TextAnchor::MiddleCenter);
  // The button's own centred label is not used on a card.
  b->transform->Find("Label")->gameObject->SetActive(false);
  b->interactable = built;
  return b;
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
  camObj->SetTag("MainCamera");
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

// Passes each address to the application, empty ones included. The list is written by hand, so a
// field added to MenuLinks is not allowed until it is named here.
void AllowLinks(Engine& e, const MenuLinks& links) {
  Application& app = e.Service<Application>();
  for (const std::string* l : {&links.paypal, &links.mercadoPago, &links.itchio, &links.youTubeChannel,
                               &links.playStore})
    app.AllowLink(*l);
}

// The title and the main column of buttons, "?" (shown with the adverts) and "Report a bug".
void MainButtons(Engine& e, Transform* mt, Menu* m, activator* link) {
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
  float y = 150.0f;
  for (const auto& b : mainButtons) {
    // A browser page cannot close itself, so it offers no Exit.
    if (std::string_view(b.op) == "Exit" && !e.Service<Application>().canQuit) continue;
    MakeButton(e, mt, b.name, b.label, kCentre, {0, y}, {380, kRowHeight}, m, b.op, 34);
    y -= kRowHeight + 8.0f;
  }
  // "Why adverts?" comes up with the adverts, 4 s in.
  Button* why = MakeButton(e, mt, "QuestionButton", "?", {1, 1}, {-30, -30}, {kRowHeight, kRowHeight}, m, "Question", 40);
  why->gameObject->SetActive(false);
  link->go = why->gameObject;
  MakeButton(e, mt, "BugButton", "Report a bug", {0, 0}, {30, 30}, {260, kRowHeight}, m, "ShowBugPanel", 26);
}

// The level choice: a card per map, the difficulty, and the play button once a map is picked.
void LevelsPanel(Engine& e, Transform* mt, Menu* m, GoogleAds* ads) {
  Modal levels = MakeModal(e, mt, "LevelsPanel", {1180, 640});
  Transform* lt = levels.box;
  MakeText(e, lt, "Title", "Choose a map", {0.5f, 1.0f}, {0, -16}, {900, 56}, 40, TextAnchor::MiddleCenter, kAccent);
  Button* cards[2] = {};
  for (int i = 0; i < 2; ++i) {
    const bool built = e.scenes.Find(kMapCards[i].scene) != nullptr;
    cards[i] = MapCardButton(e, lt, m, kMapCards[i], i == 0 ? -280.0f : 280.0f, built);
  }
  m->skyCityButton = cards[0];
  // The bottom row: back, the difficulty, and PLAY.
  MakeButton(e, lt, "BackButton", "Back", {0, 0}, {24, 24}, {200, kRowHeight}, m, "ReturnToMenu", 30);
  MakeText(e, lt, "DifficultyLabel", "Difficulty", {0.5f, 0.0f}, {-170, 24}, {200, kRowHeight}, 30,
           TextAnchor::MiddleRight);
  m->levelDropdown = MakeDropdown(e, lt, "LevelDropdown", {"Easy", "Medium", "Hard"}, {0.5f, 0.0f}, {50, 24},
                                  {220, kRowHeight});
  Button* play = MakeButton(e, lt, "PlayButton", "PLAY", {1, 0}, {-24, 24}, {300, kRowHeight}, ads,
                            "ShowInterstitialAd", 40);
  play->gameObject->SetActive(false);
  m->playButton = play;
  Text* loading = MakeText(e, lt, "LoadingText", "Loading...", {1, 0}, {-24, 24}, {300, kRowHeight}, 36,
                           TextAnchor::MiddleCenter, kAccent);
  loading->gameObject->SetActive(false);
  m->text = loading->gameObject;
  m->LevelsPanel = levels.panel;
}

// Four tutorial pages, each with its way on and back.
void TutorialPages(Engine& e, Transform* mt, Menu* m) {
  GameObject* pages[4];
  for (int i = 0; i < 4; ++i) {
    std::string name = "TutorialPanel" + std::to_string(i + 1);
    Modal page = Page(e, mt, name.c_str(), "How to play (" + std::to_string(i + 1) + "/4)", kTutorial[i]);
    pages[i] = page.panel;
    Transform* pt = page.box;
    if (i == 0) {
      // The first page lists every key and pad button as bound, in two columns under the text.
      pt->Find("Body")->gameObject->GetComponent<UIRect>()->SetAnchoredPosition({0, 150});
      pt->Find("Body")->gameObject->GetComponent<UIRect>()->SetSizeDelta({900, 90});
      // Keys mean nothing to a phone player, and the list is too small to read there: a touch
      // screen hides it, a key or a click brings it back.
      GameObject* list = e.CreateGameObject("KeyList", pt);
      list->AddComponent<UIRect>()->Stretch();
      pt->gameObject->AddComponent<KeyListShown>()->keys = list;
      for (int column = 0; column < 2; ++column) {
        Text* keys = MakeText(e, &list->transform, column == 0 ? "KeysLeft" : "KeysRight", "", kCentre,
                              {column == 0 ? -225.0f : 225.0f, -50}, {440, 230}, 20, TextAnchor::UpperLeft);
        keys->gameObject->AddComponent<KeyHelpText>()->column = column;
      }
    }
    static const char* const kGo[4] = {"TutorialP1", "TutorialP2", "TutorialP3", "TutorialP4"};
    if (i > 0) MakeButton(e, pt, "PreviousButton", "<", {0, 0}, {24, 24}, {140, kRowHeight}, m, kGo[i - 1], 34);
    if (i < 3) MakeButton(e, pt, "NextButton", ">", {1, 0}, {-24, 24}, {140, kRowHeight}, m, kGo[i + 1], 34);
    MakeButton(e, pt, "CloseButton", "Close", {0.5f, 0.0f}, {0, 24}, {220, kRowHeight}, m, "ReturnToMenu", 30);
  }
  m->TutorialPanel1 = pages[0];
  m->TutorialPanel2 = pages[1];
  m->TutorialPanel3 = pages[2];
  m->TutorialPanel4 = pages[3];
}

// The credits rise inside their box; the animator sits on the always-active holder.
void CreditsPanel(Engine& e, Transform* mt, Menu* m) {
  GameObject* creditsHolder = e.CreateGameObject("Credits", mt);
  creditsHolder->AddComponent<UIRect>()->Stretch();
  Modal credits = MakeModal(e, &creditsHolder->transform, "CreditsPanel", {1180, 680});
  Text* roll = MakeText(e, credits.box, "CreditsText", kCredits, {0.5f, 1.0f}, {0, kCreditsFrom}, {1120, 560}, 24,
                        TextAnchor::UpperCenter);
  roll->transform->SetLocalPosition({0, kCreditsFrom, 0});
  roll->gameObject->AddComponent<CreditsRoll>();
  MakeButton(e, credits.box, "BackButton", "Back", {0, 0}, {24, 24}, {200, kRowHeight}, m, "ReturnToMenu", 30);
  m->textObject = credits.panel;
  m->anim = creditsHolder->AddComponent<Animator>(CreditsController());
}

void QuestionAndBugPanels(Engine& e, Transform* mt, Menu* m) {
  Modal question = Page(e, mt, "QuestionPanel", "Why adverts?",
                        "The game is free. Adverts and donations keep it going.\n"
                        "Thank you for your support!");
  MakeButton(e, question.box, "OkButton", "OK", {0.5f, 0.0f}, {0, 24}, {220, kRowHeight}, m, "noq", 30);
  m->QuestionPanel = question.panel;

  Modal bug = Page(e, mt, "BugPanel", "Report a bug",
                   "Found something wrong? Tell us what you did and what happened\n"
                   "on the game's store page.");
  MakeButton(e, bug.box, "CloseButton", "Close", {0.5f, 0.0f}, {0, 24}, {220, kRowHeight}, m, "HideBugPanel", 30);
  m->bugPanel = bug.panel;
}

void DonatePanel(Engine& e, Transform* mt, Menu* m, const MenuLinks& links) {
  Modal donate = MakeModal(e, mt, "DonatePanel", {1000, 680});
  Transform* dt = donate.box;
  MakeText(e, dt, "Title", "Support the game", {0.5f, 1.0f}, {0, -16}, {900, 56}, 40, TextAnchor::MiddleCenter,
           kAccent);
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
  // Two columns of link buttons beside each other, so each keeps a finger's height.
  for (std::size_t i = 0; i < std::size(linkButtons); ++i) {
    const auto& b = linkButtons[i];
    const float x = i < 3 ? -220.0f : 220.0f, ly = 150.0f - static_cast<float>(i % 3) * 100.0f;
    Button* lb = MakeButton(e, dt, b.name, b.label, kCentre, {x, ly}, {400, kRowHeight}, m, b.op, 28);
    // A page this build does not have is greyed out (the button then does nothing).
    if (b.link->empty()) lb->GetComponent<Image>()->color = Color{0.3f, 0.3f, 0.3f, 0.8f};
  }
  MakeButton(e, dt, "BackButton", "Back", {0, 0}, {24, 24}, {200, kRowHeight}, m, "ReturnToMenu", 30);
  m->DonatePanel = donate.panel;
}

}  // namespace

MenuObjects BuildMenu(Engine& e, const MenuLinks& links) {
  MenuObjects out;
  Backdrop(e);
  e.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  auto* music = e.CreateGameObject("MenuMusic")->AddComponent<AudioSource>(MenuMusic());
  music->group = AudioGroup::Music;
  music->loop = true;
  music->volume = 0.6f;
  music->playOnAwake = true;

  // The carrier of the difficulty. Its text starts empty: until the dropdown is used the map keeps
  // its own difficulty.
  GameObject* adios = e.CreateGameObject("adios");
  out.carrier = adios->AddComponent<DataCatcherController>();

  // The advertising controller: the play button shows its interstitial, which also starts the
  // chosen map once the activator has linked the controller to the menu (6 s in).
  out.ad = e.CreateGameObject("ad");
  auto* ads = out.ad->AddComponent<GoogleAds>();
  auto* link = out.ad->AddComponent<activator>();
  link->ad = ads;

  Canvas* canvas = MakeCanvas(e, "MenuCanvas", 0);
  Transform* root = &canvas->gameObject->transform;
  GameObject* menuObj = e.CreateGameObject("Menu", root);
  menuObj->SetTag("Menu");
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

  MainButtons(e, mt, m, link);
  LevelsPanel(e, mt, m, ads);
  TutorialPages(e, mt, m);
  CreditsPanel(e, mt, m);
  QuestionAndBugPanels(e, mt, m);
  DonatePanel(e, mt, m, links);
  AddPadFocus(e, canvas->gameObject);
  return out;
}

// The lambda drops the returned MenuObjects and takes the default kMenuLinks. Code that needs
// either the objects or other links calls BuildMenu directly.
void RegisterMenu(Engine& engine) {
  engine.scenes.Register(kMenuScene, [](Engine& e) { BuildMenu(e); });
}

}  // namespace scenes
