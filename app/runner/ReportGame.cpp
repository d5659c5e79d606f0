#include "app/runner/ReportGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <vector>

#include "app/common/LogFlag.h"
#include "app/runner/DesignOverrides.h"
#include "app/runner/GameState.h"
#include "flow/DataCatcherController.h"
#include "platform/physics/Collider.h"
#include "bot/Bot.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/PurchaseCount.h"
#include "shop/puerta.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/InstaKill.h"
#include "zombies/MaxAmmo.h"
#include "zombies/NuclearBomb.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace runner {

namespace {

// As in the runner: a dead player who is not revived within this time has lost the game.
constexpr double kPermanentDeathSeconds = 60.0;
// How often a game tells the report how far it has come.
constexpr double kProgressEvery = 30.0;

std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// A name fit for a CSV field: no commas, quotes or line breaks.
std::string Field(std::string s) {
  for (char& c : s)
    if (c == ',' || c == '"' || c == '\n' || c == '\r') c = ' ';
  return s.empty() ? "-" : s;
}

// A clone carries its template's name with "(Clone)" behind.
std::string TemplateName(const GameObject& go) {
  std::string n = go.name;
  const std::string tag = "(Clone)";
  while (n.size() >= tag.size() && n.compare(n.size() - tag.size(), tag.size(), tag) == 0)
    n.erase(n.size() - tag.size());
  return n;
}

Spawneador* FindSpawner(Engine& engine) {
  GameObject* go = engine.Find("Spawner");
  return go ? go->GetComponent<Spawneador>() : nullptr;
}

const char* const kPurchaseKinds[] = {"weapon", "ammo", "box", "upgrade", "perk", "grenades", "door"};

std::vector<int> PurchaseVector(const Purchases& p) {
  return {p.weapon, p.ammo, p.box, p.upgrade, p.perk, p.grenades, p.door};
}

void WriteMapRecords(Engine& engine, std::ostream& f) {
  for (BuyWeapon* b : engine.FindObjectsOfType<BuyWeapon>(true))
    f << "P,weapon," << Field(b->gameObject->name) << "," << b->weaponCost << "\n";
  for (BuyWeapon_Old* b : engine.FindObjectsOfType<BuyWeapon_Old>(true))
    f << "P,weapon," << Field(b->gameObject->name) << "," << b->weaponCost << "\n";
  for (puerta* d : engine.FindObjectsOfType<puerta>(true))
    f << "P,door," << Field(d->gameObject->name) << "," << d->costo << "\n";
  for (BebidasXD* d : engine.FindObjectsOfType<BebidasXD>(true))
    f << "P,perk," << Field(d->gameObject->name) << "," << d->cost << "\n";
  for (BoxController* b : engine.FindObjectsOfType<BoxController>(true))
    f << "P,box," << Field(b->gameObject->name) << "," << b->weaponCost << "\n";
  for (BuildWeapon* b : engine.FindObjectsOfType<BuildWeapon>(true))
    f << "P,upgrade," << Field(b->gameObject->name) << "," << BuildWeapon::kCost << "\n";
  for (BuyExplosive* b : engine.FindObjectsOfType<BuyExplosive>(true))
    f << "P,grenades," << Field(b->gameObject->name) << "," << b->GrenadeCost << "\n";
  // Every gun design the player can hold, once by name.
  std::map<std::string, double> dps;
  for (Shooter* s : engine.FindObjectsOfType<Shooter>(true)) {
    if (s->fireRate <= 0.0f) continue;
    const double pellets = std::max(1, s->ShotGunPerdigons);
    dps.emplace(Field(s->gameObject->name), s->damage * pellets / s->fireRate);
  }
  for (const auto& [name, v] : dps) f << "W," << name << "," << Num(v) << "\n";
  // The map from above: solid colliders without a body of their own.
  for (Collider* c : engine.FindObjectsOfType<Collider>(false)) {
    if (c->IsTrigger() || !c->IsEnabled() || c->AttachedRigidbody()) continue;
    const Bounds b = c->Bounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    f << "O," << Num(lo.x) << "," << Num(lo.z) << "," << Num(hi.x) << "," << Num(hi.z) << "," << Num(lo.y) << ","
      << Num(hi.y) << "\n";
  }
}

// What one round of a game came to.
struct RoundRecord {
  int round = 0;
  double start = 0.0;
  double cleared = -1.0;  // seconds to clear it; -1 when the game ended inside it
  float healthLow = 0, healthMedium = 0, healthFast = 0, healthGiant = 0;
  std::string gun = "-";
  int damageTaken = 0;
  int earned = 0;
  int headshots = 0;
  int kills = 0;
  std::map<std::string, int> killsByKind;
};

// Watches one game frame by frame and writes what it came to.
class GameRecorder {
 public:
  GameRecorder(Engine& engine, Player& player) : engine_(engine), player_(player) {}

  /// After each frame; false once the game is lost.
  bool Observe(double sim, double delta);
  /// The game's records (G, D, R and K lines) for a game of map, difficulty asked and seed.
  void Write(std::ostream& f, const std::string& map, const std::string& difficulty, std::uint64_t seed, double sim);
  /// The game left the map (the death camera's return to the menu).
  void LeftMap() { lost_ = true; }

 private:
  void TrackRound(double sim);
  void TrackPoints();
  void TrackKills();
  void TrackPowerUps();
  bool TrackDeath(double delta);
  std::string KindOf(const Enemy& e) const;

  Engine& engine_;
  Player& player_;
  std::vector<RoundRecord> rounds_;
  std::map<const void*, bool> zombieDead_;  // zombies in play, by object, and whether seen dead
  std::map<const void*, bool> powerTaken_;  // power-ups in play, and whether seen taken
  std::map<std::string, int> powerUps_;
  std::map<std::string, int> spentByKind_;
  std::map<std::string, std::string> kindNames_;  // template name -> the name a player gives the kind
  bool started_ = false;
  int startPoints_ = 0, bonus_ = 0;
  int lastHealth_ = 0, lastPoints_ = 0, lastTotal_ = 0, lastHeadshots_ = 0;
  std::vector<int> lastBought_ = std::vector<int>(7, 0);
  int damageTaken_ = 0, chance_ = 0, advert_ = 0, deaths_ = 0;
  bool wasDead_ = false, advertBefore_ = false, lost_ = false;
  double deadFor_ = 0.0;
  Vector3 deathAt_{};
  bool diedSomewhere_ = false;
  std::string questStage_ = "none";
  std::string difficulty_;
  GameSnapshot last_;
  std::vector<std::string> deathLines_;
};

bool GameRecorder::Observe(double sim, double delta) {
  // The record as it stands on the map: the death camera's return to the menu takes it away.
  last_ = Snapshot(engine_);
  if (!started_) {
    // The start step has copied the starting points into the points earned: they are neither
    // earned nor spent.
    started_ = true;
    startPoints_ = player_.points;
    lastHealth_ = player_.vida;
    lastPoints_ = player_.points;
    lastTotal_ = player_.totalPoints;
    lastHeadshots_ = player_.headshots;
  }
  TrackRound(sim);
  TrackPoints();
  TrackKills();
  TrackPowerUps();
  return TrackDeath(delta);
}

void GameRecorder::TrackRound(double sim) {
  Spawneador* sp = FindSpawner(engine_);
  if (!sp) return;
  if (kindNames_.empty()) {
    const std::pair<Enemy*, const char*> kinds[] = {
        {sp->lowEnemy.get(), "walker"}, {sp->fastEnemy.get(), "runner"}, {sp->mediumEnemy.get(), "brute"},
        {sp->Giant.get(), "giant"}};
    for (const auto& [e, word] : kinds)
      if (e) kindNames_.emplace(TemplateName(*e->gameObject), word);
  }
  difficulty_ = sp->levelMode == Spawneador::Easy ? "Easy" : sp->levelMode == Spawneador::Medium ? "Medium" : "Hard";
  if (!rounds_.empty() && sp->ronda == rounds_.back().round) return;
  if (!rounds_.empty()) rounds_.back().cleared = sim - rounds_.back().start;
  RoundRecord r;
  r.round = sp->ronda;
  r.start = sim;
  if (sp->lowEnemy) r.healthLow = sp->lowEnemy->vida;
  if (sp->mediumEnemy) r.healthMedium = sp->mediumEnemy->vida;
  if (sp->fastEnemy) r.healthFast = sp->fastEnemy->vida;
  if (sp->Giant) r.healthGiant = sp->Giant->vida;
  rounds_.push_back(r);
}

// Points earned, spent (by the purchase counter that moved) and given (the bomb's 400, the quest's
// gift: spendable points that were not earned) since the last frame.
void GameRecorder::TrackPoints() {
  RoundRecord* round = rounds_.empty() ? nullptr : &rounds_.back();
  if (player_.vida < lastHealth_) {
    damageTaken_ += lastHealth_ - player_.vida;
    if (round) round->damageTaken += lastHealth_ - player_.vida;
  }
  lastHealth_ = player_.vida;
  const int earned = player_.totalPoints - lastTotal_;
  if (round) round->earned += std::max(0, earned);
  const int spent = earned - (player_.points - lastPoints_);
  if (spent < 0) bonus_ -= spent;
  std::string kind = "other";
  if (const PurchaseCount* c = player_.gameObject->GetComponent<PurchaseCount>()) {
    const std::vector<int> now = PurchaseVector({c->weapon, c->ammo, c->box, c->upgrade, c->perk, c->grenades, c->door});
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] > lastBought_[i]) {
        kind = kPurchaseKinds[i];
        break;
      }
    lastBought_ = now;
  }
  if (spent > 0) spentByKind_[kind] += spent;
  lastPoints_ = player_.points;
  lastTotal_ = player_.totalPoints;
  if (round) {
    round->headshots += player_.headshots - lastHeadshots_;
    if (player_.weapon)
      if (Shooter* held = player_.weapon->Active()) round->gun = Field(held->gameObject->name);
  }
  lastHeadshots_ = player_.headshots;
}

std::string GameRecorder::KindOf(const Enemy& e) const {
  const std::string n = TemplateName(*e.gameObject);
  const auto it = kindNames_.find(n);
  return Field(it != kindNames_.end() ? it->second : n);
}

// Kills by kind: a zombie seen alive and now dead. Objects gone are forgotten, so a new one at the
// same address starts afresh.
void GameRecorder::TrackKills() {
  RoundRecord* round = rounds_.empty() ? nullptr : &rounds_.back();
  std::map<const void*, bool> zombiesNow;
  for (Enemy* e : engine_.FindObjectsOfType<Enemy>(true)) {
    if (e->principal) continue;
    auto it = zombieDead_.find(e);
    const bool before = it != zombieDead_.end() && it->second;
    if (e->d && !before && round) {
      ++round->killsByKind[KindOf(*e)];
      ++round->kills;
    }
    zombiesNow[e] = e->d;
  }
  zombieDead_.swap(zombiesNow);
}

// Power-ups: taken when they switch their trigger off (the insta-kill also marks itself).
void GameRecorder::TrackPowerUps() {
  std::map<const void*, bool> powersNow;
  auto seePower = [&](Component* p, const char* name, bool taken) {
    auto it = powerTaken_.find(p);
    if (taken && !(it != powerTaken_.end() && it->second)) ++powerUps_[name];
    powersNow[p] = taken;
  };
  auto zoneOff = [](Component* p) {
    const Collider* c = p->GetComponent<Collider>();
    return c && !c->IsEnabled();
  };
  for (InstaKill* p : engine_.FindObjectsOfType<InstaKill>(true)) seePower(p, "instakill", p->activated || zoneOff(p));
  for (MaxAmmo* p : engine_.FindObjectsOfType<MaxAmmo>(true)) seePower(p, "maxammo", zoneOff(p));
  for (NuclearBomb* p : engine_.FindObjectsOfType<NuclearBomb>(true)) seePower(p, "nuke", zoneOff(p));
  powerTaken_.swap(powersNow);
}

// Deaths and revivals, as the runner counts them. False once the dead player has waited too long.
bool GameRecorder::TrackDeath(double delta) {
  const bool dead = player_.murio;
  if (dead && !wasDead_) {
    ++deaths_;
    advertBefore_ = player_.revivedWithAd;
    deathAt_ = player_.gameObject->transform.Position();
    diedSomewhere_ = true;
    deathLines_.push_back(std::to_string(rounds_.empty() ? 0 : rounds_.back().round) + "," + Num(deathAt_.x) + "," +
                          Num(deathAt_.z));
    questStage_ = QuestStage(engine_);
  }
  if (wasDead_ && !dead) {
    if (player_.revivedWithAd && !advertBefore_) ++advert_;
    else ++chance_;
  }
  wasDead_ = dead;
  deadFor_ = dead ? deadFor_ + delta : 0.0;
  if (deadFor_ >= kPermanentDeathSeconds) lost_ = true;
  return !lost_;
}

void GameRecorder::Write(std::ostream& f, const std::string& map, const std::string& difficulty, std::uint64_t seed,
                         double sim) {
  if (!lost_) questStage_ = QuestStage(engine_);
  if (difficulty_.empty()) difficulty_ = difficulty;
  const GameSnapshot& s = last_;
  // The longest a round ran without ending: the last one too, while the game was in it.
  double longest = 0.0;
  for (const RoundRecord& r : rounds_) longest = std::max(longest, r.cleared < 0 ? sim - r.start : r.cleared);

  // G,round,seconds,lost,deathX,deathZ,deaths,kills,headshots,share,knifeKills,damage,chance,advert,
  //   earned,points,quest,bought x7,spent x8,powerups x3,start points,bonus points,longest round
  const std::string base = Field(map) + "," + Field(difficulty_) + "," + std::to_string(seed);
  f << "G," << base << "," << (rounds_.empty() ? 0 : rounds_.back().round) << "," << Num(sim) << "," << (lost_ ? 1 : 0)
    << "," << (diedSomewhere_ ? Num(deathAt_.x) : "") << "," << (diedSomewhere_ ? Num(deathAt_.z) : "") << ","
    << deaths_ << "," << s.kills << "," << s.headshots << ","
    << Num(s.kills > 0 ? static_cast<double>(s.headshots) / s.kills : 0.0) << "," << s.knifeKills << ","
    << damageTaken_ << "," << chance_ << "," << advert_ << "," << s.totalPoints - startPoints_ << "," << s.points << ","
    << Field(questStage_);
  for (int n : PurchaseVector(s.purchases)) f << "," << n;
  for (const char* k : kPurchaseKinds) f << "," << spentByKind_[k];
  f << "," << spentByKind_["other"];
  for (const char* k : {"instakill", "maxammo", "nuke"}) f << "," << powerUps_[k];
  f << "," << startPoints_ << "," << bonus_ << "," << Num(longest) << "\n";
  // D,round,x,z,final: every death, the last one final when the game was lost.
  for (std::size_t i = 0; i < deathLines_.size(); ++i)
    f << "D," << base << "," << deathLines_[i] << "," << (lost_ && i + 1 == deathLines_.size() ? 1 : 0) << "\n";
  for (const RoundRecord& r : rounds_) {
    f << "R," << base << "," << r.round << "," << Num(r.start) << "," << (r.cleared < 0 ? "" : Num(r.cleared)) << ","
      << r.kills << "," << r.headshots << "," << r.damageTaken << "," << r.earned << "," << r.gun << ","
      << Num(r.healthLow) << "," << Num(r.healthMedium) << "," << Num(r.healthFast) << "," << Num(r.healthGiant)
      << "\n";
    for (const auto& [kind, n] : r.killsByKind) f << "K," << base << "," << r.round << "," << kind << "," << n << "\n";
  }
}

}  // namespace

int PlayReportGame(const Options& o, std::ostream& out, std::ostream& err) {
  EngineConfig config;
  config.seed = o.seed;
  Engine engine(config);
  app::ApplyLogLevel(engine.log, o.log);
  scenes::RegisterAll(engine);
  if (!engine.scenes.Find(o.scene)) {
    err << "error: map '" << o.scene << "' is not part of this build\n";
    return 2;
  }
  if (!o.difficulty.empty())
    engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = o.difficulty;
  engine.LoadScene(o.scene);
  Ref<Player> player = engine.FindObjectOfType<Player>(true);
  if (!player) {
    err << "error: scene '" << o.scene << "' has no player\n";
    return 2;
  }
  // The report checked every name against the maps it plays; a name of the other map is not here.
  ApplyDesignSettings(engine, o.designSettings);
  std::ofstream f(o.reportGame);
  if (!f) {
    err << "error: cannot write '" << o.reportGame << "'\n";
    return 2;
  }
  WriteMapRecords(engine, f);

  Bot bot(engine, o.seed);
  // The report follows the whole game, the side quest included.
  bot.quest = true;
  GameRecorder recorder(engine, *player);
  const double delta = 1.0 / o.fps;
  const long frames = static_cast<long>(std::llround(o.seconds * o.fps));
  double sim = 0.0, nextProgress = kProgressEvery;
  for (long frame = 1; frame <= frames && !engine.QuitRequested(); ++frame) {
    bot.Act();
    engine.Frame(delta);
    sim += delta;
    if (engine.ActiveSceneName() != o.scene) {
      recorder.LeftMap();
      break;
    }
    if (!recorder.Observe(sim, delta)) break;
    if (sim + 0.5 * delta >= nextProgress) {
      out << "t " << Num(sim) << "\n";
      out.flush();
      nextProgress += kProgressEvery;
    }
  }
  recorder.Write(f, o.scene, o.difficulty, o.seed, sim);
  f.flush();
  if (!f) {
    err << "error: cannot write '" << o.reportGame << "'\n";
    return 2;
  }
  return 0;
}

}  // namespace runner
