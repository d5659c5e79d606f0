#pragma once
#include <string>

#include "bot/Hands.h"
#include "bot/KeptFind.h"
#include "platform/core/Engine.h"

/// The bot in the menus and in front of adverts: it picks the map and the difficulty in the main
/// menu with the menu's own buttons and dropdown, closes an advert card once its close control is
/// there, and takes a revival on offer after a death.
class Menus {
 public:
  Menus(platform::Engine& engine, Hands& hands)
      : engine_(engine), hands_(hands), menu_(engine, KeptFind::By::Tag, "Menu"),
        advert_(engine, KeptFind::By::Name, "AdvertCard") {}

  /// The map the bot picks in the main menu: "UFPS_SkyCity" or "Map_v2".
  std::string map = "UFPS_SkyCity";
  /// The difficulty it picks in the menu's dropdown ("Easy", "Medium", "Hard"); empty leaves the
  /// dropdown alone.
  std::string difficulty;

  /// In the main menu: one step of the way to the chosen map. False when no menu is shown.
  bool PlayMenu();
  /// A shown advert card: tap its close control once it is there. True while a card is up.
  bool DealWithAdvert();
  /// Dead or gone: every finger lets go, but a revival on offer is taken.
  void WhileDead();
  /// Revival offers accepted so far (taps on the offer's advert button).
  int OffersAccepted() const { return offersAccepted_; }
  void Reset();

 private:
  void Tap(platform::Vector2 at);

  platform::Engine& engine_;
  Hands& hands_;
  // Asked for every frame.
  KeptFind menu_;
  KeptFind advert_;
  int offersAccepted_ = 0;
  // The map button has been tapped; frames to wait for the screen to answer a tap.
  bool mapChosen_ = false;
  int wait_ = 0;
};
