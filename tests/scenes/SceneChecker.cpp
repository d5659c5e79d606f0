/*
 * Collects what is wrong with a loaded scene as plain text lines, so an empty result means that no
 * check found anything. CheckScene runs one pass after another, and each appends to the same
 * vector, so one mistake does not hide the next. The reference passes visit the scene object by
 * object and write through Report, which puts the object's name in front. The reach pass comes
 * last and is the only one that changes the scene: it switches door panels off, rebuilds the
 * navigation surface, tests paths, then switches the panels on and rebuilds again.
 */
#include "tests/scenes/SceneChecker.h"

#include <algorithm>
#include <cmath>

#include "flow/GoogleAds.h"
#include "flow/PauseMenu.h"
#include "flow/activator.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/ui/BindingCheck.h"
#include "platform/ui/Button.h"
#include "player/FirstPersonController.h"
#include "player/FirstPersonController2.h"
#include "player/HeadBob.h"
#include "player/Player.h"
#include "player/RunDetect.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/puerta.h"
#include "quest/DoNotTouch.h"
#include "quest/FindRocks.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "quest/messageGift.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace testing_support {

namespace {

// Keeps only a reference to the caller's vector, so that vector must outlive the Report. Lines
// land there at once and there is nothing to flush.
class Report {
 public:
  explicit Report(std::vector<std::string>& out) : out_(out) {}
  // One designer reference: the object, the component and field named, so the line says where to look.
  template <class R>
  void Need(const GameObject& go, const char* field, const R& ref) {
    // The reference is only tested, never followed, so one template serves every kind of field
    // that converts to bool. An empty FindRocks.rock on an object named Rock1 gives "Rock1:
    // FindRocks.rock is empty".
    if (!ref) out_.push_back(go.name + ": " + field + " is empty");
  }
  void Problem(const GameObject& go, const std::string& what) { out_.push_back(go.name + ": " + what); }

 private:
  std::vector<std::string>& out_;
};

// GetComponents gives an empty list for a type the object lacks, so each loop costs nothing there
// and an object may carry any mix of these pieces. A new reference field needs its own Need line
// here, or an empty one goes unreported.
void CheckQuestReferences(const GameObject& go, Report& r) {
  for (FindRocks* c : go.GetComponents<FindRocks>()) {
    r.Need(go, "FindRocks.GrabButton", c->GrabButton);
    r.Need(go, "FindRocks.collider", c->collider);
    r.Need(go, "FindRocks.RockText", c->RockText);
    r.Need(go, "FindRocks.ct", c->ct);
    r.Need(go, "FindRocks.rock", c->rock);
    r.Need(go, "FindRocks.image", c->image);
  }
  for (GrabSphere* c : go.GetComponents<GrabSphere>()) {
    r.Need(go, "GrabSphere.GrabButton", c->GrabButton);
    r.Need(go, "GrabSphere.sphere", c->sphere);
    r.Need(go, "GrabSphere.dnt", c->dnt);
  }
  for (DoNotTouch* c : go.GetComponents<DoNotTouch>()) {
    r.Need(go, "DoNotTouch.script", c->script);
    r.Need(go, "DoNotTouch.text", c->text);
    r.Need(go, "DoNotTouch.Sphere", c->Sphere);
    r.Need(go, "DoNotTouch.spawn", c->spawn);
    // The target being set is not enough, because the operation is looked up by name. The tests
    // run in this order so that an empty spawn gives only the line above, and a target with a null
    // operation table is reported instead of being followed.
    if (c->spawn && !(c->spawn->Operations() && c->spawn->Operations()->Find("Spawn")))
      r.Problem(go, "DoNotTouch.spawn has no Spawn operation");
  }
  for (PutTheRock* c : go.GetComponents<PutTheRock>()) {
    r.Need(go, "PutTheRock.PutButton", c->PutButton);
    r.Need(go, "PutTheRock.PutText", c->PutText);
    r.Need(go, "PutTheRock.ct", c->ct);
    r.Need(go, "PutTheRock.putRock", c->putRock);
    r.Need(go, "PutTheRock.putSphere", c->putSphere);
    r.Need(go, "PutTheRock.rockImage", c->rockImage);
  }
  for (PutTheSphere* c : go.GetComponents<PutTheSphere>()) {
    r.Need(go, "PutTheSphere.PutButton", c->PutButton);
    r.Need(go, "PutTheSphere.PutText", c->PutText);
    r.Need(go, "PutTheSphere.putRock", c->putRock);
    r.Need(go, "PutTheSphere.RitualButton", c->RitualButton);
    r.Need(go, "PutTheSphere.StartAnimation", c->StartAnimation);
    // The clip is looked up by this exact name, so renaming it on the Animation gives a line even
    // though the reference is set.
    if (c->StartAnimation && !c->StartAnimation->State("RitualAnimation"))
      r.Problem(go, "PutTheSphere.StartAnimation has no clip \"RitualAnimation\"");
    // Count and content are separate faults: three slots with one of them empty give two lines,
    // one from here and one from the loop below.
    if (c->putTheRocks.size() != 4) r.Problem(go, "PutTheSphere.putTheRocks is not the four slots");
    for (const auto& slot : c->putTheRocks) r.Need(go, "PutTheSphere.putTheRocks[]", slot);
  }
  for (messageGift* c : go.GetComponents<messageGift>()) {
    r.Need(go, "messageGift.button", c->button);
    r.Need(go, "messageGift.col", c->col);
  }
}

void CheckPlayerReferences(const GameObject& go, Report& r) {
  for (Player* c : go.GetComponents<Player>()) {
    r.Need(go, "Player.fps", c->fps);
    r.Need(go, "Player.fps2", c->fps2);
    r.Need(go, "Player.weapon", c->weapon);
    r.Need(go, "Player.vt", c->vt);
    r.Need(go, "Player.tp", c->tp);
    r.Need(go, "Player.transform", c->transform);
  }
  for (WeaponController* c : go.GetComponents<WeaponController>()) {
    r.Need(go, "WeaponController.arma1", c->arma1);
    r.Need(go, "WeaponController.arma2", c->arma2);
  }
  for (Shooter* c : go.GetComponents<Shooter>()) {
    r.Need(go, "Shooter.balasTexto", c->balasTexto);
    r.Need(go, "Shooter.balasTextoReserva", c->balasTextoReserva);
    r.Need(go, "Shooter.weaponController", c->weaponController);
    r.Need(go, "Shooter.fpc", c->fpc);
    r.Need(go, "Shooter.fps", c->fps);
    r.Need(go, "Shooter.rd", c->rd);
    r.Need(go, "Shooter.CamaraDelArma", c->CamaraDelArma);
    r.Need(go, "Shooter.cameraFOV", c->cameraFOV);
  }
  for (PauseMenu* c : go.GetComponents<PauseMenu>()) {
    r.Need(go, "PauseMenu.skullAnim", c->skullAnim);
    r.Need(go, "PauseMenu.Panel", c->Panel);
    r.Need(go, "PauseMenu.OptionsPanel", c->OptionsPanel);
    r.Need(go, "PauseMenu.buttonCanvas", c->buttonCanvas);
    r.Need(go, "PauseMenu.textCanvas", c->textCanvas);
  }
  for (activator* c : go.GetComponents<activator>()) {
    r.Need(go, "activator.ad", c->ad);
    r.Need(go, "activator.go", c->go);
  }
  for (FirstPersonController2* c : go.GetComponents<FirstPersonController2>())
    r.Need(go, "FirstPersonController2.cameraTransform", c->cameraTransform);
  for (RunDetect* c : go.GetComponents<RunDetect>()) r.Need(go, "RunDetect.headBob", c->headBob);
  for (HeadBob* c : go.GetComponents<HeadBob>()) r.Need(go, "HeadBob.playerCamera", c->playerCamera);
}

void CheckRoundReferences(const GameObject& go, Report& r) {
  for (Spawneador* c : go.GetComponents<Spawneador>()) {
    r.Need(go, "Spawneador.lowEnemy", c->lowEnemy);
    r.Need(go, "Spawneador.mediumEnemy", c->mediumEnemy);
    r.Need(go, "Spawneador.fastEnemy", c->fastEnemy);
    r.Need(go, "Spawneador.SpawnParticle", c->SpawnParticle);
    r.Need(go, "Spawneador.rt", c->rt);
    r.Need(go, "Spawneador.zrt", c->zrt);
    r.Need(go, "Spawneador.asc", c->asc);
    r.Need(go, "Spawneador.start", c->start);
    r.Need(go, "Spawneador.end", c->end);
    // The loop below says nothing about an empty list, so that case needs its own line.
    if (c->sp.empty()) r.Problem(go, "Spawneador.sp has no spawn points");
    for (const auto& point : c->sp) r.Need(go, "Spawneador.sp[]", point);
    // An empty gate list is accepted, unlike an empty sp: only entries that are present but unset
    // are reported.
    for (const auto& gate : c->spawnActivator) r.Need(go, "Spawneador.spawnActivator[]", gate);
  }
  for (SpawnActivator* c : go.GetComponents<SpawnActivator>()) {
    if (c->spawnPoint.empty()) r.Problem(go, "SpawnActivator.spawnPoint is empty");
    for (const auto& point : c->spawnPoint) r.Need(go, "SpawnActivator.spawnPoint[]", point);
  }
}

// The stations: what they sell, their prompt and the button the player presses.
void CheckStationReferences(const GameObject& go, Report& r) {
  for (BuyWeapon* c : go.GetComponents<BuyWeapon>()) {
    r.Need(go, "BuyWeapon.weaponObject", c->weaponObject);
    r.Need(go, "BuyWeapon.sr", c->sr);
    r.Need(go, "BuyWeapon.buy", c->buy);
    r.Need(go, "BuyWeapon.buyButton", c->buyButton);
    r.Need(go, "BuyWeapon.clip", c->clip);
  }
  for (BuyWeapon_Old* c : go.GetComponents<BuyWeapon_Old>()) {
    r.Need(go, "BuyWeapon_Old.weaponObject", c->weaponObject);
    r.Need(go, "BuyWeapon_Old.sr", c->sr);
    r.Need(go, "BuyWeapon_Old.pl", c->pl);
    r.Need(go, "BuyWeapon_Old.wp", c->wp);
    r.Need(go, "BuyWeapon_Old.buy", c->buy);
  }
  for (BoxController* c : go.GetComponents<BoxController>()) {
    r.Need(go, "BoxController.text", c->text);
    r.Need(go, "BoxController.wp", c->wp);
    r.Need(go, "BoxController.buy", c->buy);
    r.Need(go, "BoxController.takeWeapon", c->takeWeapon);
    r.Need(go, "BoxController.ac", c->ac);
    // The three lists are read side by side by index, so entry i of each must describe the same
    // gun. Lengths 3, 3 and 2 give a line, and so do three empty lists, which equal lengths alone
    // would let through. Only the lengths are compared, not whether the entries match.
    if (c->armas.empty() || c->armas.size() != c->armasAConseguir.size() || c->armas.size() != c->shooters.size())
      r.Problem(go, "BoxController lists empty or of different lengths");
  }
  for (BuildWeapon* c : go.GetComponents<BuildWeapon>()) {
    r.Need(go, "BuildWeapon.papText", c->papText);
    r.Need(go, "BuildWeapon.buildButton", c->buildButton);
    r.Need(go, "BuildWeapon.takeButton", c->takeButton);
    if (c->weaponModels.empty()) r.Problem(go, "BuildWeapon.weaponModels is empty");
  }
  for (BebidasXD* c : go.GetComponents<BebidasXD>()) {
    r.Need(go, "BebidasXD.text", c->text);
    r.Need(go, "BebidasXD.infoText", c->infoText);
    r.Need(go, "BebidasXD.buyButton", c->buyButton);
    r.Need(go, "BebidasXD.PerkArm", c->PerkArm);
    r.Need(go, "BebidasXD.toSetMaterial", c->toSetMaterial);
    // A button that is set but has no click handler would pass the Need line above, so the handler
    // list is tested too.
    if (c->buyButton && c->buyButton->onClick.empty()) r.Problem(go, "BebidasXD.buyButton buys nothing");
  }
  for (BuyExplosive* c : go.GetComponents<BuyExplosive>()) {
    r.Need(go, "BuyExplosive.buy", c->buy);
    r.Need(go, "BuyExplosive.pl", c->pl);
    r.Need(go, "BuyExplosive.gs", c->gs);
    r.Need(go, "BuyExplosive.weaponObject", c->weaponObject);
    r.Need(go, "BuyExplosive.buyButton", c->buyButton);
  }
  for (puerta* c : go.GetComponents<puerta>()) {
    r.Need(go, "puerta.text", c->text);
    r.Need(go, "puerta.anim", c->anim);
    r.Need(go, "puerta.buyButton", c->buyButton);
    r.Need(go, "puerta.clip", c->clip);
  }
}

// Every zombie copies the main zombie's links when it starts, so they must all be set there.
void CheckZombieReferences(const GameObject& go, Report& r) {
  // Any Enemy met is checked, not just the main one, so a single link missing there can show up
  // again under the name of each zombie that copied it.
  for (Enemy* c : go.GetComponents<Enemy>()) {
    r.Need(go, "Enemy.objetivo", c->objetivo);
    r.Need(go, "Enemy.player", c->player);
    r.Need(go, "Enemy.pl", c->pl);
    r.Need(go, "Enemy.spawner", c->spawner);
    r.Need(go, "Enemy.s", c->s);
    r.Need(go, "Enemy.IA", c->IA);
    r.Need(go, "Enemy.bodyGet", c->bodyGet);
    r.Need(go, "Enemy.ZombieAnimator", c->ZombieAnimator);
  }
}

// Two kinds of check: fields on whatever components exist, then objects that must exist at all.
// The first kind cannot notice a component that is absent, which is why the second is needed.
void CheckReferences(Engine& e, std::vector<std::string>& out) {
  Report r(out);
  for (GameObject* go : e.AllObjects()) {
    CheckPlayerReferences(*go, r);
    CheckRoundReferences(*go, r);
    CheckStationReferences(*go, r);
    CheckQuestReferences(*go, r);
    CheckZombieReferences(*go, r);
  }
  // A playable map has the objects the game looks up by name.
  if (e.FindWithTag("Player")) {
    // Asked only of scenes with an object tagged Player, so a menu without one is not blamed for
    // lacking rounds or zombies.
    if (!e.Find("Canvas")) out.push_back("no object \"Canvas\"");
    GameObject* spawner = e.Find("Spawner");
    if (!spawner || !spawner->GetComponent<Spawneador>()) out.push_back("no object \"Spawner\" with a Spawneador");
    GameObject* main = e.Find("Zombie_Fixed");
    // An object of the right name is not enough: it needs an Enemy with principal switched on. Any
    // of the three failings gives the same line.
    if (!main || !main->GetComponent<Enemy>() || !main->GetComponent<Enemy>()->principal)
      out.push_back("no main zombie \"Zombie_Fixed\"");
  }
}

// The scenes that show adverts: the menu holds the controller and the activator that links it to
// the menu; each map holds the controller on "ad", where the death camera finds it, and offers the
// advert revival.
void CheckAdverts(Engine& e, std::vector<std::string>& out) {
  // The rules are chosen by exact scene name. A scene with another name gets no advert lines, so a
  // new map with adverts has to be added to the condition below.
  const std::string scene = e.ActiveSceneName();
  if (scene == "Menu") {
    if (e.FindObjectsOfType<GoogleAds>(true).empty()) out.push_back("adverts: the menu has no GoogleAds");
    if (e.FindObjectsOfType<activator>(true).empty()) out.push_back("adverts: the menu has no activator");
  } else if (scene == "UFPS_SkyCity" || scene == "Map_v2") {
    GameObject* ad = e.Find("ad");
    if (!ad || !ad->GetComponent<GoogleAds>()) out.push_back("adverts: no object \"ad\" with a GoogleAds");
    for (Player* p : e.FindObjectsOfType<Player>(true))
      if (!p->hasAdChance) out.push_back("adverts: " + p->gameObject->name + ": Player.hasAdChance is off");
  }
}

void CheckAnimation(Engine& e, std::vector<std::string>& out) {
  for (GameObject* go : e.AllObjects()) {
    for (Animator* a : go->GetComponents<Animator>()) {
      // Without a controller there is nothing to ask for problems, so one line is written and the
      // loop moves on to the object's next Animator.
      if (!a->controller) {
        out.push_back(go->name + ": Animator without a controller");
        continue;
      }
      for (const std::string& p : a->controller->Problems()) out.push_back(go->name + ": controller: " + p);
      for (const std::string& m : a->MissingEventReceivers()) out.push_back(go->name + ": no receiver for event " + m);
    }
    for (Animation* a : go->GetComponents<Animation>())
      for (const std::string& m : a->MissingEventReceivers()) out.push_back(go->name + ": no receiver for event " + m);
  }
}

// The trigger volume a quest piece answers in.
const Collider* VolumeOf(const Component& c) {
  // Solid colliders are passed over and the first trigger wins, even if it is disabled, so the
  // caller has to test that. Null means the object has no trigger at all.
  for (Collider* col : c.gameObject->GetComponents<Collider>())
    if (col->IsTrigger()) return col;
  return nullptr;
}

// With every door open, a path over the navigation surface from the player's start reaches each
// area's spawn points and a place inside each quest piece's volume where the player can stand.
void CheckReach(Engine& e, std::vector<std::string>& out) {
  GameObject* body = e.FindWithTag("Player");
  if (!body) return;
  NavMesh& nav = e.Service<NavMesh>();
  // Holds only panels that were active, so the restore at the end does not switch on one that was
  // already off. The object carrying the puerta is left out and stays active. A panel with two
  // solid colliders is listed twice, which does no harm because it is just set to the same state
  // again.
  std::vector<GameObject*> doors;
  for (GameObject* go : e.AllObjects()) {
    // A door for sale opens by sinking its solid parts: count them gone.
    if (go->GetComponent<puerta>())
      for (Collider* c : go->GetComponentsInChildren<Collider>())
        if (!c->IsTrigger() && c->gameObject != go && c->gameObject->ActiveSelf()) doors.push_back(c->gameObject);
  }
  for (GameObject* d : doors) d->SetActive(false);
  // Must follow the switching off: the surface is built from the scene as it stands, and with the
  // panels in place the areas behind doors would count as cut off.
  nav.Build();
  const Vector3 start = body->transform.Position();
  Vector3 from;
  // Snaps the start to the surface within 1 unit, and every later path begins at that point. If
  // this fails, no path can be tested, so one line replaces a false report for each target, and
  // the doors are still restored below.
  if (!nav.SamplePosition(start, from, 1.0f)) {
    out.push_back("reach: the player's start is off the navigation surface");
  } else {
    auto reaches = [&](Vector3 to) {
      NavMeshPath path;
      // Both tests are needed, since a path that stops short of its target can still be returned.
      // Only a Complete one proves that the player can get there.
      return nav.CalculatePath(from, to, path) && path.status == NavMeshPathStatus::Complete;
    };
    for (GameObject* go : e.AllObjects())
      for (SpawnActivator* gate : go->GetComponents<SpawnActivator>())
        for (const auto& point : gate->spawnPoint) {
          // An unset entry has no position to test and already has its line from
          // CheckRoundReferences.
          if (!point) continue;
          Vector3 p = point->transform.Position(), on;
          // The search takes any surface within 0.6, so the height is checked as well: a point at
          // y 0 whose nearest surface is at y 0.5 is found but refused, as 0.5 is more than 0.3.
          // The path test comes last because it needs the snapped point.
          if (!nav.SamplePosition(p, on, 0.6f) || std::fabs(on.y - p.y) > 0.3f || !reaches(on))
            out.push_back("reach: area " + go->name + ": " + point->name + " cannot be reached from the start");
        }
    auto piece = [&](const Component& c, const char* kind) {
      const Collider* vol = VolumeOf(c);
      // A piece without a trigger, or with one that is switched off or on an inactive object, is
      // skipped without a line.
      if (!vol || !vol->IsEnabled() || !c.gameObject->ActiveInHierarchy()) return;
      const Bounds b = vol->Bounds();
      // Somewhere on the floor under the volume, within the player's radius of its sides, must be
      // walkable and joined to the start (the top of a plinth inside it is not).
      const float radius = 0.35f, step = 0.25f;
      bool inside = false;
      // Tries a grid of spots and stops at the first that works. A volume 2 wide centred on x 0 is
      // probed from -1.35 in steps of 0.25 up to 1.15, so 11 positions, and at most 121 spots when
      // it is as deep as it is wide.
      for (float x = b.Min().x - radius; x <= b.Max().x + radius && !inside; x += step)
        for (float z = b.Min().z - radius; z <= b.Max().z + radius && !inside; z += step) {
          Vector3 on;
          // Probes just above the volume's bottom with a short range, so the floor is found rather
          // than a surface well above or below it.
          if (!nav.SamplePosition({x, b.Min().y + 0.1f, z}, on, 0.2f)) continue;
          // The surface must lie at least half a unit under the volume's top, so that someone
          // standing there reaches into it. A volume from y 0 to 2 accepts heights from -0.5 to
          // 1.5.
          if (on.y < b.Min().y - 0.5f || on.y > b.Max().y - 0.5f) continue;
          // A walkable spot that is not joined to the start leaves this false, and the search goes
          // on to the next spot.
          inside = reaches(on);
        }
      if (!inside)
        out.push_back(std::string("reach: ") + kind + " " + c.gameObject->name + " cannot be reached from the start");
    };
    for (GameObject* go : e.AllObjects()) {
      for (FindRocks* c : go->GetComponents<FindRocks>()) piece(*c, "rock");
      for (GrabSphere* c : go->GetComponents<GrabSphere>()) piece(*c, "sphere");
      for (PutTheRock* c : go->GetComponents<PutTheRock>()) piece(*c, "rock slot");
      for (PutTheSphere* c : go->GetComponents<PutTheSphere>()) piece(*c, "pedestal");
      for (messageGift* c : go->GetComponents<messageGift>()) piece(*c, "gift");
    }
  }
  // Puts the scene back as it was found. The panels must return before the rebuild, or the surface
  // would keep the doorways open for whatever runs next. Code added after the switching off must
  // not return early past this point.
  for (GameObject* d : doors) d->SetActive(true);
  nav.Build();
}

}  // namespace

std::vector<std::string> CheckScene(Engine& e) {
  std::vector<std::string> out;
  // Read before the other passes, so errors logged while they run are not counted against the
  // scene. Lines of other levels are ignored.
  for (const LogLine& line : e.log.Captured())
    if (line.level == LogLevel::Error) out.push_back("log: " + line.text);
  for (const std::string& b : CheckBindings(e)) out.push_back("binding: " + b);
  CheckAnimation(e, out);
  CheckReferences(e, out);
  CheckAdverts(e, out);
  CheckReach(e, out);
  return out;
}

}  // namespace testing_support
