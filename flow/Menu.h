#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class Button;
class Dropdown;
}  // namespace platform
class DataCatcherController;

/// The main menu on the object tagged "Menu": its panels, the two map choices, the difficulty
/// dropdown, the outside links and quitting. Every public operation is an on-screen action.
class Menu : public platform::Behaviour {
 public:
  /// Plays the credits; receives the trigger "showText".
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::GameObject> textObject;
  platform::Ref<platform::GameObject> DonatePanel;
  /// Shown just before a map scene is loaded.
  platform::Ref<platform::GameObject> text;
  platform::Ref<platform::GameObject> bugPanel;
  platform::Ref<platform::GameObject> QuestionPanel;
  platform::Ref<platform::GameObject> TutorialPanel1;
  platform::Ref<platform::GameObject> TutorialPanel2;
  platform::Ref<platform::GameObject> TutorialPanel3;
  platform::Ref<platform::GameObject> TutorialPanel4;
  platform::Ref<platform::GameObject> LevelsPanel;
  /// The chosen map's scene name.
  std::string SceneName;
  /// Hidden until a map is chosen.
  platform::Ref<platform::Button> playButton;
  /// The carrier's object "adios" and the carrier; set at start.
  platform::Ref<platform::GameObject> dataInfoObject;
  platform::Ref<DataCatcherController> dataCatcher;
  platform::Ref<platform::Button> skyCityButton;
  /// The difficulty choice: "Easy", "Medium", "Hard".
  platform::Ref<platform::Dropdown> levelDropdown;

  /// The five outside links, from the game's settings; an empty one does nothing.
  std::string paypalLink, mercadoPagoLink, itchioLink, youTubeChannelLink, playStoreLink;

  void Start() override;
  void OnDestroy() override;

  void ShowLevelPanel();
  void selectSkyCity();
  void selectHangar();
  void ReadSelectedLevel();
  void OnDropdownValueChanged(platform::Dropdown* dropdown);
  void Question();
  void noq();
  void TutorialP1();
  void TutorialP2();
  void TutorialP3();
  void TutorialP4();
  void Exit();
  void Credits();
  void ReturnToMenu();
  void Donate();
  void OpenPaypalLink();
  void OpenMercadoPagoLink();
  void OpenItchioLink();
  void OpenYouTubeChannelLink();
  void OpenPlayStoreLink();
  void ShowBugPanel();
  void HideBugPanel();

  const platform::OperationTable* Operations() const override;

 private:
  void OpenLink(const std::string& link);
  void LoadMap();
};
