#pragma once
#include <cstdint>
#include <string>

#include "bot/BotTuning.h"
#include "bot/Errands.h"
#include "bot/Eyes.h"
#include "bot/Fighting.h"
#include "bot/Hands.h"
#include "platform/core/KeptComponent.h"
#include "bot/Menus.h"
#include "bot/Moment.h"
#include "bot/QuestWalk.h"
#include "bot/Stations.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text.h"

class Player;
class WeaponController;

/// An automatic player for headless runs. It plays only through the controls a player has (see
/// Hands), all fed through platform Input before each frame, and sees only by rays (see Eyes). Of
/// the player's own state it reads what the HUD and the hand show: which gun is held and its rounds.
/// It fights (Fighting), runs errands to the shop's stations in the lulls (Errands), does the ritual
/// side quest when asked (QuestWalk), and finds its way through the menus and adverts (Menus).
/// It lives outside the scene (no object, no engine random draws), so it changes nothing a replay
/// of its input would not change.
class Bot {
 public:
  /// How it sees, fights and shops.
  BotTuning tuning;
  /// Do the ritual side quest between the fights.
  bool quest = false;

  Bot(platform::Engine& engine, std::uint64_t seed);

  /// The map the bot picks in the main menu ("UFPS_SkyCity" or "Map_v2") and the difficulty it
  /// picks in the menu's dropdown ("Easy", "Medium", "Hard"; empty leaves it alone).
  void ChooseInMenu(const std::string& map, const std::string& difficulty);
  /// Feeds this frame's touches; call once before every Engine::Frame.
  void Act();
  /// Forgets every finger (after a scene load took the HUD away).
  void Reset();

  /// Zombies confirmed in sight by the last look, which stops once no farther one could be nearer.
  int VisibleZombies() const { return eyes_.Visible(); }
  /// Fire presses made so far.
  long FirePresses() const { return fighting_.FirePresses(); }
  /// Revival offers accepted so far (taps on the offer's advert button).
  int OffersAccepted() const { return menus_.OffersAccepted(); }
  /// Shop buttons tapped so far.
  long ShopTaps() const { return errands_.Taps(); }

 private:
  float NextRandom();
  /// The player's body and camera, found once per game (a new scene empties them).
  void FindPlayer();
  /// The guns in hand and the nearest zombie in sight.
  void See(Moment& m, float aspect);
  /// Where the view turns: an errand's path, the zombie in sight, the quest's path, a power-up, or
  /// a sweep round the room.
  void Turn(Moment& m);
  /// The feet: back away from a near zombie, hold still to shoot a far one, walk errands, the quest
  /// and power-ups, and about when none is seen.
  platform::Vector2 Walk(const Moment& m);
  /// Backing away from a near zombie, the way with the most room.
  platform::Vector2 Retreat(const platform::Transform& body);

  platform::Engine& engine_;
  std::uint32_t rng_;
  Stations stations_;
  Hands hands_;
  Eyes eyes_;
  Fighting fighting_;
  Errands errands_;
  QuestWalk questWalk_;
  Menus menus_;
  long frame_ = 0;
  platform::Ref<platform::GameObject> body_, camera_;
  // The HUD's round number.
  platform::Ref<platform::Text> roundText_;
  platform::KeptComponent<WeaponController> weapons_;  // the body's, asked for every frame
  platform::KeptComponent<Player> player_;             // the health the HUD shows
  // A power-up the bot walks to while no zombie is in sight.
  platform::Ref<platform::GameObject> pickup_;
  // Memory of the last zombie seen, so a lost target is searched where it was.
  platform::Vector3 lastSeen_;
  float lostFor_ = 1e9f;
  // Presses at one far zombie that stays where it is, counted from stalePresses_.
  int staleShots_ = 0;
  long stalePresses_ = 0;
  float scanSign_ = 1.0f;
  float scanTimer_ = 0.0f;
  float strafeSign_ = 1.0f;
  float strafeTimer_ = 0.0f;
  platform::Vector3 lastPosition_;
  float stuckFor_ = 0.0f;
  float turnAway_ = 0.0f;
};
