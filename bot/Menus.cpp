#include "bot/Menus.h"

#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

using namespace platform;

void Menus::Reset() {
  mapChosen_ = false;
  wait_ = 0;
}

void Menus::Tap(Vector2 at) {
  hands_.Down(hands_.tap, at);
  wait_ = Hands::kTapFrames;
}

bool Menus::PlayMenu() {
  GameObject* menu = menu_.Get();
  if (!menu) return false;
  // A tap is a press held for a moment, then lifted; the screen gets a few frames to answer it.
  if (hands_.tap.down) {
    if (--wait_ > 0) return true;
    hands_.Up(hands_.tap);
    wait_ = Hands::kTapFrames + 2;
    return true;
  }
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  Vector2 at;
  if (!engine_.Find("LevelsPanel")) {
    mapChosen_ = false;
    if (hands_.ButtonCentre("PlayMenuButton", at)) Tap(at);
    return true;
  }
  // The dropdown is read as its caption shows it and set by tapping it open, then the row.
  if (!difficulty.empty())
    if (GameObject* go = engine_.Find("LevelDropdown"))
      if (auto* dd = go->GetComponent<Dropdown>()) {
        const std::string shown = dd->captionText ? dd->captionText->text : "";
        if (shown != difficulty) {
          if (!dd->IsExpanded()) {
            if (hands_.ButtonCentre("LevelDropdown", at)) Tap(at);
            return true;
          }
          for (int i = 0; i < static_cast<int>(dd->options.size()); ++i)
            if (dd->options[static_cast<std::size_t>(i)].text == difficulty) {
              Tap(dd->OptionRect(i).center());
              return true;
            }
          return true;  // no such row: the choice stays as it is
        }
      }
  if (!mapChosen_ || !engine_.Find("PlayButton")) {
    if (hands_.ButtonCentre(map == "Map_v2" ? "HangarButton" : "SkyCityButton", at)) Tap(at);
    mapChosen_ = true;
    return true;
  }
  if (hands_.ButtonCentre("PlayButton", at)) Tap(at);
  return true;
}

bool Menus::DealWithAdvert() {
  GameObject* card = advert_.Get();
  if (!card) return false;
  // The card covers the controls: let go of everything but the finger that closes it.
  hands_.LetGo();
  Transform* close = card->transform.Find("Close");
  if (close && close->gameObject->ActiveInHierarchy()) hands_.TapControl(*close->gameObject);
  else hands_.Up(hands_.tap);
  return true;
}

void Menus::WhileDead() {
  hands_.LetGo();
  GameObject* accept = engine_.Find("AdReviveButton");
  if (accept) {
    if (!hands_.tap.down) ++offersAccepted_;
    hands_.TapControl(*accept);
  } else {
    hands_.Up(hands_.tap);
  }
}
