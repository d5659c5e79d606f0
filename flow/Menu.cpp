/*
 * Drives the main menu: buttons call its operations by name, and most of them just switch panels.
 * Choosing a map only records SceneName and reveals the play button; ReadSelectedLevel later does
 * the loading. The difficulty takes another path, from the dropdown's listener into the carrier's
 * levelString. Start binds the carrier before it sets up the dropdown, which shows the carrier's
 * value.
 */
#include "flow/Menu.h"

#include "flow/DataCatcherController.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"

using namespace platform;

namespace {

// A panel that is not set is skipped, so the operations need no checks of their own.
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void Menu::Start() {
  // On a later visit the scene's own "adios" brings a second carrier that removes itself at its
  // start; the one that survived the trip is the one to bind to.
  DataCatcherController* carrier = DataCatcherController::instance.get();
  // With no instance registered, the scene's own "adios" object is asked for its carrier; if that
  // fails too, the menu works without one.
  if (!carrier) {
    if (GameObject* adios = engine->Find("adios")) carrier = adios->GetComponent<DataCatcherController>();
  }
  dataCatcher = carrier;
  dataInfoObject = carrier ? carrier->gameObject : nullptr;
  // The menu is played with the pointer: a desktop front end keeps the mouse free here.
  engine->Service<Application>().wantsCursor = true;
  if (levelDropdown) {
    // A later visit shows what the carrier holds, so that picking another option is a change.
    if (carrier)
      for (std::size_t i = 0; i < levelDropdown->options.size(); ++i)
        if (levelDropdown->options[i].text == carrier->levelString)
          levelDropdown->SetValueWithoutNotify(static_cast<int>(i));
    // The listener holds references instead of bare pointers, so a call after the menu or dropdown
    // has gone does nothing. It is added after the value is set above.
    Ref<Menu> self(this);
    Ref<Dropdown> dd = levelDropdown;
    levelDropdown->AddListener([self, dd](int) {
      if (self && dd) self->OnDropdownValueChanged(dd.get());
    });
  }
}

// Undoes the request made in Start, so the next scene does not inherit a free pointer.
void Menu::OnDestroy() { engine->Service<Application>().wantsCursor = false; }

void Menu::ShowLevelPanel() { Show(LevelsPanel, true); }

// The name has to match the one tested in ReadSelectedLevel, or the play button would do nothing.
void Menu::selectSkyCity() {
  SceneName = "UFPS_SkyCity";
  if (playButton) playButton->gameObject->SetActive(true);
}

void Menu::selectHangar() {
  SceneName = "Map_v2";
  if (playButton) playButton->gameObject->SetActive(true);
}

// With no map chosen SceneName is empty and nothing happens. A further map needs its name added
// here as well as its own select method. GoogleAds::ShowInterstitialAd also calls this, by name.
void Menu::ReadSelectedLevel() {
  if (SceneName == "UFPS_SkyCity" || SceneName == "Map_v2") LoadMap();
}

void Menu::LoadMap() {
  // A map that is not part of this build stays unavailable instead of failing half-way.
  if (!engine->scenes.Find(SceneName)) {
    engine->log.Info("Mapa no disponible: " + SceneName);
    return;
  }
  // Shown only after the scene was found, so an unavailable map leaves no loading notice on
  // screen.
  Show(text, true);
  engine->LoadScene(SceneName);
}

// The empty list is turned away before indexing; the dropdown's value is taken to be a valid
// index. The carrier is optional, and the choice is logged either way.
void Menu::OnDropdownValueChanged(Dropdown* dropdown) {
  if (!dropdown || dropdown->options.empty()) return;
  const std::string& chosen = dropdown->options[static_cast<std::size_t>(dropdown->Value())].text;
  if (dataCatcher) dataCatcher->levelString = chosen;
  engine->log.Info("Dificultad seleccionado: " + chosen);
}

void Menu::Question() { Show(QuestionPanel, true); }
void Menu::noq() { Show(QuestionPanel, false); }

// The tutorial pages do not close every other page, only those they are normally reached from.
// This one clears page 2 alone, so a jump here from page 3 or 4 would leave that page open.
void Menu::TutorialP1() {
  Show(TutorialPanel1, true);
  Show(TutorialPanel2, false);
}

void Menu::TutorialP2() {
  Show(TutorialPanel1, false);
  Show(TutorialPanel2, true);
  Show(TutorialPanel3, false);
}

void Menu::TutorialP3() {
  Show(TutorialPanel4, false);
  Show(TutorialPanel2, false);
  Show(TutorialPanel3, true);
}

void Menu::TutorialP4() {
  Show(TutorialPanel2, false);
  Show(TutorialPanel3, false);
  Show(TutorialPanel4, true);
}

void Menu::Exit() { engine->Service<Application>().Quit(); }

// The text object is switched on before the trigger is set on the animator.
void Menu::Credits() {
  Show(textObject, true);
  if (anim) anim->SetTrigger("showText");
}

// Closes the panels opened from the main screen, whichever is open. The chosen map and the play
// button stay as they are, and the bug panel has its own closing operation.
void Menu::ReturnToMenu() {
  Show(LevelsPanel, false);
  Show(textObject, false);
  Show(DonatePanel, false);
  Show(TutorialPanel1, false);
  Show(TutorialPanel2, false);
  Show(TutorialPanel3, false);
  Show(TutorialPanel4, false);
  noq();
  // A trigger not yet used up would otherwise start the credits animation later.
  if (anim) anim->ResetTrigger("showText");
}

void Menu::Donate() { Show(DonatePanel, true); }

void Menu::OpenLink(const std::string& link) {
  // An empty setting means the build has no such page: the button does nothing.
  if (link.empty()) return;
  engine->Service<Application>().OpenURL(link);
}

void Menu::OpenPaypalLink() { OpenLink(paypalLink); }
void Menu::OpenMercadoPagoLink() { OpenLink(mercadoPagoLink); }
void Menu::OpenItchioLink() { OpenLink(itchioLink); }
void Menu::OpenYouTubeChannelLink() { OpenLink(youTubeChannelLink); }
void Menu::OpenPlayStoreLink() { OpenLink(playStoreLink); }

void Menu::ShowBugPanel() { Show(bugPanel, true); }
void Menu::HideBugPanel() { Show(bugPanel, false); }

const OperationTable* Menu::Operations() const {
  // These names are what callers look up, so renaming an entry breaks them; GoogleAds::FindMenu
  // even recognises the menu by "ReadSelectedLevel". OnDropdownValueChanged takes an argument and
  // is reached through the listener instead.
  static const OperationTable table = OperationTable::Of<Menu>({
      {"ShowLevelPanel", &Menu::ShowLevelPanel},
      {"selectSkyCity", &Menu::selectSkyCity},
      {"selectHangar", &Menu::selectHangar},
      {"ReadSelectedLevel", &Menu::ReadSelectedLevel},
      {"Question", &Menu::Question},
      {"noq", &Menu::noq},
      {"TutorialP1", &Menu::TutorialP1},
      {"TutorialP2", &Menu::TutorialP2},
      {"TutorialP3", &Menu::TutorialP3},
      {"TutorialP4", &Menu::TutorialP4},
      {"Exit", &Menu::Exit},
      {"Credits", &Menu::Credits},
      {"ReturnToMenu", &Menu::ReturnToMenu},
      {"Donate", &Menu::Donate},
      {"OpenPaypalLink", &Menu::OpenPaypalLink},
      {"OpenMercadoPagoLink", &Menu::OpenMercadoPagoLink},
      {"OpenItchioLink", &Menu::OpenItchioLink},
      {"OpenYouTubeChannelLink", &Menu::OpenYouTubeChannelLink},
      {"OpenPlayStoreLink", &Menu::OpenPlayStoreLink},
      {"ShowBugPanel", &Menu::ShowBugPanel},
      {"HideBugPanel", &Menu::HideBugPanel},
  });
  return &table;
}
