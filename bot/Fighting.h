#pragma once
#include "bot/BotTuning.h"
#include "bot/Eyes.h"
#include "bot/Hands.h"
#include "platform/core/KeptComponent.h"
#include "bot/Moment.h"
#include "platform/core/Engine.h"

class GrenadeScript;
class Shooter;
class knife;

/// The bot's fighting hands: which control to tap (reload, switch to the other gun, aim down the
/// sights, the knife for a zombie at arm's length, a grenade into a crowd), and the trigger, held
/// for an automatic gun and pulled and let go for the others.
class Fighting {
 public:
  /// A tap the bot wants this frame: the control's name and what the tap means.
  struct Want {
    const char* button = nullptr;
    bool takesAuto = false;
    bool shop = false;
  };
  /// How well the view lines up with the zombie in sight.
  struct Aim {
    bool aligned = false, roughlyAligned = false;
    bool canShoot = false, canPress = false, automaticGun = false;
  };

  Fighting(platform::Engine& engine, const BotTuning& tuning, Hands& hands, Eyes& eyes)
      : engine_(engine), tuning_(tuning), hands_(hands), eyes_(eyes) {}

  Aim Figures(const Moment& m) const;
  /// A lone zombie comes in a round where a knife blow kills it, or while both guns are empty, and
  /// the health is good: the gun holds its fire and the knife waits for it at arm's length.
  bool KnifeWait(const Moment& m);
  /// Reload an empty gun, change to the other gun when this one is dry, take the automatic gun once
  /// at the start, top up the magazine while nothing is in sight, aim for a far zombie.
  Want GunTap(const Moment& m) const;
  /// The knife for a zombie at arm's length, a grenade into a crowd; a grenade hand that is out
  /// throws once, and goes away once the throw has left the hand.
  void CloseQuarters(const Moment& m, const Aim& aim, Want& want);
  /// Lifts and lays down the fire and tap fingers. True when the wanted tap went down.
  bool Press(const Moment& m, const Aim& aim, const Want& want);

  /// Fire presses made so far.
  long FirePresses() const { return firePresses_; }
  /// Forgets the presses under way and the gun choice (a new game).
  void Reset();

 private:
  platform::Engine& engine_;
  const BotTuning& tuning_;
  Hands& hands_;
  Eyes& eyes_;
  int tapHeld_ = 0, tapRest_ = 0;
  int fireHeld_ = 0, fireRest_ = 0;
  platform::Ref<Shooter> firedGun_;  // the gun in hand when the fire finger went down
  long firePresses_ = 0;
  bool switchedToAuto_ = false;
  // A grenade throw under way: the throw control was pressed this long ago (seconds).
  bool thrown_ = false;
  // A lone zombie is waited for with the knife (seconds so far).
  bool lone_ = false;
  float waited_ = 0.0f;
  float sinceThrow_ = 0.0f;
  // The body's knife and grenades, asked for every frame.
  platform::KeptComponent<knife> blade_;
  platform::KeptComponent<GrenadeScript> nades_;
};
