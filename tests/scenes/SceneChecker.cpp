#include "tests/scenes/SceneChecker.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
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
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace testing_support {

namespace {

class Report {
 public:
  explicit Report(std::vector<std::string>& out) : out_(out) {}
  // One designer reference: the object, the component and field named, so the line says where to look.
  template <class R>
  void Need(const GameObject& go, const char* field, const R& ref) {
    if (!ref) out_.push_back(go.name + ": " + field + " is empty");
  }

 private:
  std::vector<std::string>& out_;
};

void CheckReferences(Engine& e, std::vector<std::string>& out) {
  Report r(out);
  for (GameObject* go : e.AllObjects()) {
    for (Player* c : go->GetComponents<Player>()) {
      r.Need(*go, "Player.fps", c->fps);
      r.Need(*go, "Player.fps2", c->fps2);
      r.Need(*go, "Player.weapon", c->weapon);
      r.Need(*go, "Player.vt", c->vt);
      r.Need(*go, "Player.tp", c->tp);
      r.Need(*go, "Player.transform", c->transform);
    }
    for (WeaponController* c : go->GetComponents<WeaponController>()) {
      r.Need(*go, "WeaponController.arma1", c->arma1);
      r.Need(*go, "WeaponController.arma2", c->arma2);
    }
    for (Shooter* c : go->GetComponents<Shooter>()) {
      r.Need(*go, "Shooter.balasTexto", c->balasTexto);
      r.Need(*go, "Shooter.balasTextoReserva", c->balasTextoReserva);
      r.Need(*go, "Shooter.weaponController", c->weaponController);
      r.Need(*go, "Shooter.fpc", c->fpc);
      r.Need(*go, "Shooter.fps", c->fps);
      r.Need(*go, "Shooter.rd", c->rd);
      r.Need(*go, "Shooter.CamaraDelArma", c->CamaraDelArma);
      r.Need(*go, "Shooter.cameraFOV", c->cameraFOV);
    }
    for (FirstPersonController2* c : go->GetComponents<FirstPersonController2>())
      r.Need(*go, "FirstPersonController2.cameraTransform", c->cameraTransform);
    for (RunDetect* c : go->GetComponents<RunDetect>()) r.Need(*go, "RunDetect.headBob", c->headBob);
    for (HeadBob* c : go->GetComponents<HeadBob>()) r.Need(*go, "HeadBob.playerCamera", c->playerCamera);
    for (Spawneador* c : go->GetComponents<Spawneador>()) {
      r.Need(*go, "Spawneador.lowEnemy", c->lowEnemy);
      r.Need(*go, "Spawneador.mediumEnemy", c->mediumEnemy);
      r.Need(*go, "Spawneador.fastEnemy", c->fastEnemy);
      r.Need(*go, "Spawneador.SpawnParticle", c->SpawnParticle);
      r.Need(*go, "Spawneador.rt", c->rt);
      r.Need(*go, "Spawneador.zrt", c->zrt);
      r.Need(*go, "Spawneador.asc", c->asc);
      r.Need(*go, "Spawneador.start", c->start);
      r.Need(*go, "Spawneador.end", c->end);
      if (c->sp.empty()) out.push_back(go->name + ": Spawneador.sp has no spawn points");
      for (const auto& point : c->sp) r.Need(*go, "Spawneador.sp[]", point);
      for (const auto& gate : c->spawnActivator) r.Need(*go, "Spawneador.spawnActivator[]", gate);
    }
    for (SpawnActivator* c : go->GetComponents<SpawnActivator>()) {
      if (c->spawnPoint.empty()) out.push_back(go->name + ": SpawnActivator.spawnPoint is empty");
      for (const auto& point : c->spawnPoint) r.Need(*go, "SpawnActivator.spawnPoint[]", point);
    }
    // The stations: what they sell, their prompt and the button the player presses.
    for (BuyWeapon* c : go->GetComponents<BuyWeapon>()) {
      r.Need(*go, "BuyWeapon.weaponObject", c->weaponObject);
      r.Need(*go, "BuyWeapon.sr", c->sr);
      r.Need(*go, "BuyWeapon.buy", c->buy);
      r.Need(*go, "BuyWeapon.buyButton", c->buyButton);
      r.Need(*go, "BuyWeapon.clip", c->clip);
    }
    for (BuyWeapon_Old* c : go->GetComponents<BuyWeapon_Old>()) {
      r.Need(*go, "BuyWeapon_Old.weaponObject", c->weaponObject);
      r.Need(*go, "BuyWeapon_Old.sr", c->sr);
      r.Need(*go, "BuyWeapon_Old.pl", c->pl);
      r.Need(*go, "BuyWeapon_Old.wp", c->wp);
      r.Need(*go, "BuyWeapon_Old.buy", c->buy);
    }
    for (BoxController* c : go->GetComponents<BoxController>()) {
      r.Need(*go, "BoxController.text", c->text);
      r.Need(*go, "BoxController.wp", c->wp);
      r.Need(*go, "BoxController.buy", c->buy);
      r.Need(*go, "BoxController.takeWeapon", c->takeWeapon);
      r.Need(*go, "BoxController.ac", c->ac);
      if (c->armas.empty() || c->armas.size() != c->armasAConseguir.size() || c->armas.size() != c->shooters.size())
        out.push_back(go->name + ": BoxController lists empty or of different lengths");
    }
    for (BuildWeapon* c : go->GetComponents<BuildWeapon>()) {
      r.Need(*go, "BuildWeapon.papText", c->papText);
      r.Need(*go, "BuildWeapon.buildButton", c->buildButton);
      r.Need(*go, "BuildWeapon.takeButton", c->takeButton);
      if (c->weaponModels.empty()) out.push_back(go->name + ": BuildWeapon.weaponModels is empty");
    }
    for (BebidasXD* c : go->GetComponents<BebidasXD>()) {
      r.Need(*go, "BebidasXD.text", c->text);
      r.Need(*go, "BebidasXD.infoText", c->infoText);
      r.Need(*go, "BebidasXD.buyButton", c->buyButton);
      r.Need(*go, "BebidasXD.PerkArm", c->PerkArm);
      r.Need(*go, "BebidasXD.toSetMaterial", c->toSetMaterial);
      if (c->buyButton && c->buyButton->onClick.empty()) out.push_back(go->name + ": BebidasXD.buyButton buys nothing");
    }
    for (BuyExplosive* c : go->GetComponents<BuyExplosive>()) {
      r.Need(*go, "BuyExplosive.buy", c->buy);
      r.Need(*go, "BuyExplosive.pl", c->pl);
      r.Need(*go, "BuyExplosive.gs", c->gs);
      r.Need(*go, "BuyExplosive.weaponObject", c->weaponObject);
      r.Need(*go, "BuyExplosive.buyButton", c->buyButton);
    }
    for (puerta* c : go->GetComponents<puerta>()) {
      r.Need(*go, "puerta.text", c->text);
      r.Need(*go, "puerta.anim", c->anim);
      r.Need(*go, "puerta.buyButton", c->buyButton);
      r.Need(*go, "puerta.clip", c->clip);
    }
    // Every zombie copies the main zombie's links when it starts, so they must all be set there.
    for (Enemy* c : go->GetComponents<Enemy>()) {
      r.Need(*go, "Enemy.objetivo", c->objetivo);
      r.Need(*go, "Enemy.player", c->player);
      r.Need(*go, "Enemy.pl", c->pl);
      r.Need(*go, "Enemy.spawner", c->spawner);
      r.Need(*go, "Enemy.s", c->s);
      r.Need(*go, "Enemy.IA", c->IA);
      r.Need(*go, "Enemy.bodyGet", c->bodyGet);
      r.Need(*go, "Enemy.ZombieAnimator", c->ZombieAnimator);
    }
  }
  // A playable map has the objects the game looks up by name.
  if (e.FindWithTag("Player")) {
    if (!e.Find("Canvas")) out.push_back("no object \"Canvas\"");
    GameObject* spawner = e.Find("Spawner");
    if (!spawner || !spawner->GetComponent<Spawneador>()) out.push_back("no object \"Spawner\" with a Spawneador");
    GameObject* main = e.Find("Zombie_Fixed");
    if (!main || !main->GetComponent<Enemy>() || !main->GetComponent<Enemy>()->principal)
      out.push_back("no main zombie \"Zombie_Fixed\"");
  }
}

void CheckAnimation(Engine& e, std::vector<std::string>& out) {
  for (GameObject* go : e.AllObjects()) {
    for (Animator* a : go->GetComponents<Animator>()) {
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

}  // namespace

std::vector<std::string> CheckScene(Engine& e) {
  std::vector<std::string> out;
  for (const LogLine& line : e.log.Captured())
    if (line.level == LogLevel::Error) out.push_back("log: " + line.text);
  for (const std::string& b : CheckBindings(e)) out.push_back("binding: " + b);
  CheckAnimation(e, out);
  CheckReferences(e, out);
  return out;
}

}  // namespace testing_support
