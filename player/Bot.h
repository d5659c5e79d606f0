#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class Collider;
class Input;
class Transform;
class UIRect;
}  // namespace platform
class Shooter;

/// An automatic player for headless runs. It plays only through the controls a player has: one
/// finger on the look pad (the right half of the screen), one on the move joystick, and taps and
/// holds on the HUD buttons, all fed through platform Input before each frame. It sees a zombie
/// when a ray from the player's camera toward a zombie's object (tagged "TargetFollow") first
/// meets a hit collider, that zombie's or one in front of it, and never reads the zombies' records. Of the player's own
/// state it reads what the HUD and the hand show: which gun is held and its rounds.
/// With quest set it also does the ritual side quest when no zombie is near: it walks over the
/// navigation surface to the rocks and the sphere it can see in the world, then to the empty slots
/// and the pedestal, and presses the quest button each piece shows.
/// It lives outside the scene (no object, no engine random draws), so it changes nothing a replay
/// of its input would not change.
class Bot {
 public:
  /// How far the bot looks for zombies, metres.
  float sightRange = 60.0f;
  /// Zombies this close are noticed outside the view too (a player hears them), metres.
  float hearingRange = 6.0f;
  /// Closer than this the bot backs away while it shoots, metres.
  float retreatDistance = 6.0f;
  /// Zombies farther than this are shot down the sights (the aim button), metres.
  float aimBeyond = 12.0f;
  /// A zombie this close (metres from the eye to its middle) gets the knife.
  float knifeReach = 1.6f;
  /// A grenade goes into a crowd of at least this many zombies in sight...
  int grenadeCrowd = 2;
  /// ...whose nearest is between these distances (the blast also hurts the thrower).
  float grenadeMin = 6.0f;
  float grenadeMax = 14.0f;
  /// Fastest turn per frame the bot's finger gives, degrees.
  float maxTurnPerFrame = 7.0f;
  /// Errands (doors, ammunition, a gun, perks) wait while a zombie is in sight closer than this.
  float errandSafeDistance = 11.0f;
  /// A gun whose reserve falls under this share of full wants ammunition from its wall.
  float lowAmmoShare = 0.35f;
  /// Do the ritual side quest between the fights.
  bool quest = false;

  /// The map the bot picks in the main menu: "UFPS_SkyCity" or "Map_v2".
  std::string menuMap = "UFPS_SkyCity";
  /// The difficulty it picks in the menu's dropdown ("Easy", "Medium", "Hard"); empty leaves the
  /// dropdown alone.
  std::string menuDifficulty;

  Bot(platform::Engine& engine, std::uint64_t seed);

  /// Feeds this frame's touches; call once before every Engine::Frame.
  void Act();
  /// Forgets every finger (after a scene load took the HUD away).
  void Reset();

  /// Zombies confirmed in sight by the last look, which stops once no farther one could be nearer.
  int VisibleZombies() const { return visible_; }
  /// Fire presses made so far.
  long FirePresses() const { return firePresses_; }
  /// Revival offers accepted so far (taps on the offer's advert button).
  int OffersAccepted() const { return offersAccepted_; }
  /// Shop buttons tapped so far.
  long ShopTaps() const { return shopTaps_; }

 private:
  struct Finger {
    int id = 0;
    bool down = false;
    platform::Vector2 position;
  };
  struct Sight {
    bool seen = false;
    platform::Vector3 aim;
    float distance = 0.0f;
  };

  void Down(Finger& f, platform::Vector2 at);
  void MoveTo(Finger& f, platform::Vector2 at);
  void Up(Finger& f);
  Sight Look(const platform::Transform& camera, float aspect);
  void Steer(float yawDeg, float pitchDeg);
  bool Blocked(const platform::Transform& body, platform::Vector3 direction, float distance) const;
  bool ButtonCentre(const char* name, platform::Vector2& out) const;
  /// In the main menu: one step of the way to the chosen map through its buttons and dropdown.
  /// Returns false when no menu is shown.
  bool PlayMenu();
  void Tap(platform::Vector2 at);
  bool FreeForLook(platform::Vector2 p) const;
  /// Taps an on-screen control with the tap finger: down on one frame, up on the next.
  void TapControl(const platform::GameObject& control);
  /// A shown advert card: tap its close control once it is there. True while a card is up.
  bool DealWithAdvert();
  /// The nearest untaken power-up in sight (nothing between the eye and it), or null.
  platform::GameObject* PowerUpInSight(platform::Vector3 eye) const;
  /// Zombies in sight (a ray from the eye meets a zombie) within radius of a point.
  int CrowdAround(platform::Vector3 eye, platform::Vector3 point, float radius) const;
  float NextRandom();
  /// Picks the next errand: a station to walk to and the button to tap there.
  void ChooseErrand(platform::GameObject& body);
  /// Steering toward the errand's station along the navigation surface; false when there is none.
  bool ErrandHeading(const platform::Transform& body, float dt, float& yawErr, bool& arrived);

  struct Errand {
    platform::Ref<platform::GameObject> station;
    platform::Ref<platform::GameObject> button;
    platform::Vector3 standAt;
    bool active = false;
  };
  /// The next quest piece to walk to (false when there is none left); its button's name.
  bool QuestTarget(platform::Vector3 from, platform::Vector3& target, const char*& button);
  /// The direction to walk toward a target over the navigation surface (zero when there).
  platform::Vector3 PathDirection(platform::Vector3 from, platform::Vector3 target);

  platform::Engine& engine_;
  std::uint32_t rng_;
  Finger look_{11, false, {}}, stick_{12, false, {}}, fire_{13, false, {}}, tap_{14, false, {}};
  platform::Vector2 lookHome_;
  bool lookReady_ = false;
  int tapHeld_ = 0, tapRest_ = 0;
  int fireHeld_ = 0, fireRest_ = 0;
  platform::Ref<Shooter> firedGun_;  // the gun in hand when the fire finger went down
  int visible_ = 0;
  long firePresses_ = 0;
  int offersAccepted_ = 0;
  // A power-up the bot walks to while no zombie is in sight.
  platform::Ref<platform::GameObject> pickup_;
  long frame_ = 0;
  // Memory of the last zombie seen, so a lost target is searched where it was.
  platform::Vector3 lastSeen_;
  platform::Ref<platform::Collider> seenCollider_;
  // The zombies' objects, gathered afresh every so often (a glance round the room), not each look.
  std::vector<platform::Ref<platform::GameObject>> targets_;
  long targetsFrame_ = -1000;
  platform::Ref<platform::GameObject> body_, camera_;
  platform::Ref<platform::UIRect> stickRect_;
  float lostFor_ = 1e9f;
  float scanSign_ = 1.0f;
  float scanTimer_ = 0.0f;
  float strafeSign_ = 1.0f;
  float strafeTimer_ = 0.0f;
  platform::Vector3 lastPosition_;
  float stuckFor_ = 0.0f;
  float turnAway_ = 0.0f;
  bool switchedToAuto_ = false;
  // The errand under way, its path and how long it has gone without getting closer.
  Errand errand_;
  std::vector<platform::Vector3> path_;
  float repathIn_ = 0.0f, errandStuck_ = 0.0f, errandBest_ = 1e9f, errandCooldown_ = 0.0f, errandAge_ = 0.0f;
  long shopTaps_ = 0;
  std::string errandButton_;
  // The last frame the errand was walked (a fight in between restarts its progress check).
  long errandFrame_ = -1000;
  // The quest walk: the path followed and when it was planned.
  std::vector<platform::Vector3> questPath_;
  platform::Vector3 questGoal_;
  float questReplan_ = 0.0f;
  bool questWalking_ = false;
  // The piece chosen at the last look round, its button's name, and when.
  bool questHas_ = false;
  // Some rock or the sphere lies out of reach (behind a door not bought yet).
  bool questBlocked_ = false;
  platform::Vector3 questChosen_;
  std::string questButton_;
  long questChosenFrame_ = -1000;
  // A grenade throw under way: the throw control was pressed this long ago (seconds).
  bool thrown_ = false;
  float sinceThrow_ = 0.0f;
  // The menu: the map button has been tapped; frames to wait for the screen to answer a tap.
  bool mapChosen_ = false;
  int menuWait_ = 0;
};
