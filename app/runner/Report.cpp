#include "app/runner/Report.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/common/LogFlag.h"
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
#include "weapons/weaponIndex.h"
#include "zombies/Enemy.h"
#include "zombies/InstaKill.h"
#include "zombies/MaxAmmo.h"
#include "zombies/NuclearBomb.h"
#include "zombies/Spawneador.h"

extern char** environ;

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

// The kind of a zombie is its template's name: the clone carries it with "(Clone)" behind.
std::string KindOf(const Enemy& e) {
  std::string n = e.gameObject->name;
  const std::string tag = "(Clone)";
  while (n.size() >= tag.size() && n.compare(n.size() - tag.size(), tag.size(), tag) == 0)
    n.erase(n.size() - tag.size());
  return Field(n);
}

Spawneador* FindSpawner(Engine& engine) {
  GameObject* go = engine.Find("Spawner");
  return go ? go->GetComponent<Spawneador>() : nullptr;
}

const char* PurchaseKinds[] = {"weapon", "ammo", "box", "upgrade", "perk", "grenades", "door"};

std::vector<int> PurchaseVector(const Purchases& p) {
  return {p.weapon, p.ammo, p.box, p.upgrade, p.perk, p.grenades, p.door};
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
    if (c->isTrigger || !c->IsEnabled() || c->AttachedRigidbody()) continue;
    const Bounds b = c->Bounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    f << "O," << Num(lo.x) << "," << Num(lo.z) << "," << Num(hi.x) << "," << Num(hi.z) << "," << Num(lo.y) << ","
      << Num(hi.y) << "\n";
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
  if (!o.difficulty.empty()) engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = o.difficulty;
  engine.LoadScene(o.scene);
  Ref<Player> player = engine.FindObjectOfType<Player>(true);
  if (!player) {
    err << "error: scene '" << o.scene << "' has no player\n";
    return 2;
  }
  std::ofstream f(o.reportGame);
  if (!f) {
    err << "error: cannot write '" << o.reportGame << "'\n";
    return 2;
  }
  WriteMapRecords(engine, f);

  Bot bot(engine, o.seed);
  // The report follows the whole game, the side quest included.
  bot.quest = true;

  const double delta = 1.0 / o.fps;
  const long frames = static_cast<long>(std::llround(o.seconds * o.fps));
  double sim = 0.0, nextProgress = kProgressEvery;
  std::vector<RoundRecord> rounds;
  std::map<const void*, bool> zombieDead;  // zombies in play, by object, and whether seen dead
  std::map<const void*, bool> powerTaken;  // power-ups in play, and whether seen taken
  std::map<std::string, int> powerUps;
  std::map<std::string, int> spentByKind;
  int lastHealth = player->vida, lastPoints = player->points, lastTotal = player->totalPoints, lastHeadshots = 0;
  std::vector<int> lastBought(7, 0);
  int damageTaken = 0, chance = 0, advert = 0, deaths = 0;
  bool wasDead = false, advertBefore = false, lost = false;
  double deadFor = 0.0;
  Vector3 deathAt{};
  bool diedSomewhere = false;
  std::string questStage = "none";
  std::string difficulty = o.difficulty;
  GameSnapshot last = Snapshot(engine);
  std::vector<std::string> deathLines;

  auto beginRound = [&](Spawneador& sp) {
    RoundRecord r;
    r.round = sp.ronda;
    r.start = sim;
    if (sp.lowEnemy) r.healthLow = sp.lowEnemy->vida;
    if (sp.mediumEnemy) r.healthMedium = sp.mediumEnemy->vida;
    if (sp.fastEnemy) r.healthFast = sp.fastEnemy->vida;
    if (sp.Giant) r.healthGiant = sp.Giant->vida;
    rounds.push_back(r);
  };

  for (long frame = 1; frame <= frames && !engine.QuitRequested(); ++frame) {
    bot.Act();
    engine.Frame(delta);
    sim += delta;
    if (engine.ActiveSceneName() != o.scene) {
      lost = true;  // the death camera took the game back to the menu
      break;
    }
    // The record as it stands on the map: the death camera's return to the menu takes it away.
    last = Snapshot(engine);
    Spawneador* sp = FindSpawner(engine);
    if (sp && (rounds.empty() || sp->ronda != rounds.back().round)) {
      if (!rounds.empty()) rounds.back().cleared = sim - rounds.back().start;
      beginRound(*sp);
    }
    if (sp) difficulty = sp->levelMode == Spawneador::Easy ? "Easy" : sp->levelMode == Spawneador::Medium ? "Medium" : "Hard";
    RoundRecord* round = rounds.empty() ? nullptr : &rounds.back();

    // Damage, points and purchases since the last frame.
    if (player->vida < lastHealth) {
      damageTaken += lastHealth - player->vida;
      if (round) round->damageTaken += lastHealth - player->vida;
    }
    lastHealth = player->vida;
    const int earned = player->totalPoints - lastTotal;
    if (round) round->earned += std::max(0, earned);
    const int spent = earned - (player->points - lastPoints);
    if (const PurchaseCount* c = player->gameObject->GetComponent<PurchaseCount>()) {
      const std::vector<int> now = PurchaseVector({c->weapon, c->ammo, c->box, c->upgrade, c->perk, c->grenades, c->door});
      std::string kind = "other";
      for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] > lastBought[i]) {
          kind = PurchaseKinds[i];
          break;
        }
      if (spent > 0) spentByKind[kind] += spent;
      lastBought = now;
    } else if (spent > 0) {
      spentByKind["other"] += spent;
    }
    lastPoints = player->points;
    lastTotal = player->totalPoints;
    if (round) {
      round->headshots += player->headshots - lastHeadshots;
      if (player->weapon)
        if (Shooter* held = player->weapon->Active()) round->gun = Field(held->gameObject->name);
    }
    lastHeadshots = player->headshots;

    // Kills by kind: a zombie seen alive and now dead. Objects gone are forgotten, so a new one
    // at the same address starts afresh.
    std::map<const void*, bool> zombiesNow;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>(true)) {
      if (e->principal) continue;
      auto it = zombieDead.find(e);
      const bool before = it != zombieDead.end() && it->second;
      if (e->d && !before && round) {
        ++round->killsByKind[KindOf(*e)];
        ++round->kills;
      }
      zombiesNow[e] = e->d;
    }
    zombieDead.swap(zombiesNow);

    // Power-ups: taken when they switch their trigger off (the insta-kill also marks itself).
    std::map<const void*, bool> powersNow;
    auto seePower = [&](Component* p, const char* name, bool taken) {
      auto it = powerTaken.find(p);
      if (taken && !(it != powerTaken.end() && it->second)) ++powerUps[name];
      powersNow[p] = taken;
    };
    auto zoneOff = [](Component* p) {
      const Collider* c = p->GetComponent<Collider>();
      return c && !c->IsEnabled();
    };
    for (InstaKill* p : engine.FindObjectsOfType<InstaKill>(true)) seePower(p, "instakill", p->activated || zoneOff(p));
    for (MaxAmmo* p : engine.FindObjectsOfType<MaxAmmo>(true)) seePower(p, "maxammo", zoneOff(p));
    for (NuclearBomb* p : engine.FindObjectsOfType<NuclearBomb>(true)) seePower(p, "nuke", zoneOff(p));
    powerTaken.swap(powersNow);

    // Deaths and revivals, as the runner counts them.
    const bool dead = player->murio;
    if (dead && !wasDead) {
      ++deaths;
      advertBefore = player->revivedWithAd;
      deathAt = player->gameObject->transform.Position();
      diedSomewhere = true;
      deathLines.push_back(std::to_string(rounds.empty() ? 0 : rounds.back().round) + "," + Num(deathAt.x) + "," +
                           Num(deathAt.z));
      questStage = QuestStage(engine);
    }
    if (wasDead && !dead) {
      if (player->revivedWithAd && !advertBefore) ++advert;
      else ++chance;
    }
    wasDead = dead;
    deadFor = dead ? deadFor + delta : 0.0;
    if (deadFor >= kPermanentDeathSeconds) {
      lost = true;
      break;
    }
    if (sim + 0.5 * delta >= nextProgress) {
      out << "t " << Num(sim) << "\n";
      out.flush();
      nextProgress += kProgressEvery;
    }
  }
  if (!lost) questStage = QuestStage(engine);
  const GameSnapshot& s = last;

  // G,round,seconds,lost,deathX,deathZ,deaths,kills,headshots,share,knifeKills,damage,chance,advert,
  //   earned,points,quest,bought x7,spent x8,powerups x3
  const std::string base = Field(o.scene) + "," + Field(difficulty) + "," + std::to_string(o.seed);
  f << "G," << base << "," << (rounds.empty() ? 0 : rounds.back().round) << "," << Num(sim) << "," << (lost ? 1 : 0) << ","
    << (diedSomewhere ? Num(deathAt.x) : "") << "," << (diedSomewhere ? Num(deathAt.z) : "") << "," << deaths << ","
    << s.kills << "," << s.headshots << "," << Num(s.kills > 0 ? static_cast<double>(s.headshots) / s.kills : 0.0) << ","
    << s.knifeKills << "," << damageTaken << "," << chance << "," << advert << ","
    << s.totalPoints << "," << s.points << "," << Field(questStage);
  for (int n : PurchaseVector(s.purchases)) f << "," << n;
  for (const char* k : PurchaseKinds) f << "," << spentByKind[k];
  f << "," << spentByKind["other"];
  for (const char* k : {"instakill", "maxammo", "nuke"}) f << "," << powerUps[k];
  f << "\n";
  // D,round,x,z,final: every death, the last one final when the game was lost.
  for (std::size_t i = 0; i < deathLines.size(); ++i)
    f << "D," << base << "," << deathLines[i] << "," << (lost && i + 1 == deathLines.size() ? 1 : 0) << "\n";
  for (const RoundRecord& r : rounds) {
    f << "R," << base << "," << r.round << "," << Num(r.start) << "," << (r.cleared < 0 ? "" : Num(r.cleared)) << ","
      << r.kills << "," << r.headshots << "," << r.damageTaken << "," << r.earned << "," << r.gun << "," << Num(r.healthLow)
      << "," << Num(r.healthMedium) << "," << Num(r.healthFast) << "," << Num(r.healthGiant) << "\n";
    for (const auto& [kind, n] : r.killsByKind) f << "K," << base << "," << r.round << "," << kind << "," << n << "\n";
  }
  f.flush();
  if (!f) {
    err << "error: cannot write '" << o.reportGame << "'\n";
    return 2;
  }
  return 0;
}

namespace {

struct Job {
  std::string map, difficulty;
  std::uint64_t seed = 0;
  std::string part;
  pid_t pid = -1;
  int pipe = -1;
  std::string buffer;
  double sim = 0.0;
  bool done = false;
  /// The simulated seconds the game ran (a lost game stops early).
  double played = 0.0;
};

bool MakeDirs(const std::string& path) {
  std::string at;
  std::stringstream in(path);
  std::string piece;
  if (!path.empty() && path[0] == '/') at = "/";
  while (std::getline(in, piece, '/')) {
    if (piece.empty()) continue;
    at += piece + "/";
    if (mkdir(at.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

bool Spawn(Job& job, const Options& o, const std::string& program) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> args = {program, "--report-game", job.part, "--scene", job.map, "--difficulty", job.difficulty,
                                   "--seed", std::to_string(job.seed), "--seconds", Num(o.seconds), "--fps", Num(o.fps),
                                   "--log", o.log};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const std::string errPath = job.part + ".err";
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawn(&job.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  job.pipe = fds[0];
  return true;
}

}  // namespace

int RunReport(const Options& o, const std::string& program, std::ostream& err) {
  const std::string dir = o.reportDir;
  const std::string parts = dir + "/parts";
  if (!MakeDirs(dir) || !MakeDirs(parts)) {
    err << "error: --report: cannot create the directory '" << dir << "'\n";
    return 2;
  }
  struct Output {
    const char* name;
    const char* header;
    char tag;
    std::ofstream file;
  };
  Output outputs[] = {
      {"games.csv",
       "map,difficulty,seed,round_reached,seconds,lost,death_x,death_z,deaths,kills,headshots,headshot_share,knife_kills,"
       "damage_taken,revivals_chance,revivals_advert,points_earned,points_left,quest,bought_weapon,bought_ammo,bought_box,"
       "bought_upgrade,bought_perk,bought_grenades,bought_door,spent_weapon,spent_ammo,spent_box,spent_upgrade,spent_perk,"
       "spent_grenades,spent_door,spent_other,powerup_instakill,powerup_maxammo,powerup_nuke",
       'G', {}},
      {"rounds.csv",
       "map,difficulty,seed,round,start,clear_seconds,kills,headshots,damage_taken,points_earned,gun,health_low,"
       "health_medium,health_fast,health_giant",
       'R', {}},
      {"kills.csv", "map,difficulty,seed,round,kind,kills", 'K', {}},
      {"deaths.csv", "map,difficulty,seed,round,x,z,final", 'D', {}},
      {"prices.csv", "map,kind,station,cost", 'P', {}},
      {"guns.csv", "map,gun,dps", 'W', {}},
      {"outline.csv", "map,x0,z0,x1,z1,y0,y1", 'O', {}},
  };
  for (Output& out : outputs) {
    out.file.open(dir + "/" + out.name);
    out.file << out.header << "\n";
    if (!out.file) {
      err << "error: --report: cannot write '" << dir << "/" << out.name << "'\n";
      return 2;
    }
  }

  std::vector<Job> jobs;
  for (const char* map : kReportMaps) {
    if (!o.scene.empty() && o.scene != map) continue;
    for (const char* difficulty : kReportDifficulties) {
      if (!o.difficulty.empty() && o.difficulty != difficulty) continue;
      for (int g = 0; g < o.games; ++g) {
        Job j;
        j.map = map;
        j.difficulty = difficulty;
        j.seed = o.seed + static_cast<std::uint64_t>(g);
        j.part = parts + "/" + j.map + "_" + j.difficulty + "_" + std::to_string(j.seed) + ".txt";
        jobs.push_back(j);
      }
    }
  }
  const std::size_t workers = std::max(1u, std::thread::hardware_concurrency());
  const bool terminal = isatty(2) != 0;
  const double totalSim = o.seconds * static_cast<double>(jobs.size());
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallNow = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(); };
  std::size_t next = 0, running = 0, finished = 0;
  int failures = 0;
  double lastLine = -1e9;
  std::map<std::string, bool> mapWritten;  // prices, guns and outline come from a map's first game

  auto progress = [&](bool force) {
    if (!o.progress) return;  // --quiet
    // Work done counts a finished game whole (a lost one ends early); the time shown is what ran.
    double sim = 0.0, ran = 0.0;
    for (const Job& j : jobs) {
      sim += j.done ? o.seconds : j.sim;
      ran += j.done ? j.played : j.sim;
    }
    const double wall = wallNow();
    if (!terminal && !force && wall - lastLine < 10.0) return;
    lastLine = wall;
    const double share = totalSim > 0 ? sim / totalSim : 1.0;
    const int width = 30;
    const int filled = static_cast<int>(share * width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar += std::string(static_cast<std::size_t>(width - filled), '.');
    const std::string eta = sim > 0 ? Clock(wall * (totalSim - sim) / sim) : "?";
    err << (terminal ? "\r" : "") << "[" << bar << "] games " << finished << "/" << jobs.size() << ", simulated "
        << Clock(ran) << " (at most " << Clock(totalSim) << "), elapsed " << Clock(wall) << ", ETA " << eta
        << (terminal ? "   " : "\n");
    err.flush();
  };

  auto collect = [&](Job& j, int status) {
    j.done = true;
    ++finished;
    --running;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failures;
      std::ifstream why(j.part + ".err");
      std::stringstream text;
      text << why.rdbuf();
      err << (terminal ? "\n" : "") << "error: game " << j.map << " " << j.difficulty << " seed " << j.seed
          << " failed: " << text.str() << "\n";
      return;
    }
    std::ifstream in(j.part);
    const bool firstOfMap = !mapWritten[j.map];
    mapWritten[j.map] = true;
    for (std::string line; std::getline(in, line);) {
      if (line.size() < 2) continue;
      for (Output& out : outputs) {
        if (line[0] != out.tag) continue;
        const bool perMap = out.tag == 'P' || out.tag == 'W' || out.tag == 'O';
        if (perMap && !firstOfMap) break;
        // G,map,difficulty,seed,round,seconds,...
        if (out.tag == 'G') {
          std::stringstream fields(line);
          std::string v;
          for (int k = 0; k < 6 && std::getline(fields, v, ','); ++k) {
          }
          j.played = std::atof(v.c_str());
        }
        out.file << (perMap ? j.map + "," : "") << line.substr(2) << "\n";
        break;
      }
    }
    std::remove(j.part.c_str());
    std::remove((j.part + ".err").c_str());
  };

  while (finished < jobs.size()) {
    while (running < workers && next < jobs.size()) {
      Job& j = jobs[next++];
      if (!Spawn(j, o, program)) {
        err << "error: cannot start a game process ('" << program << "')\n";
        j.done = true;
        ++finished;
        ++failures;
        continue;
      }
      ++running;
    }
    std::vector<pollfd> fds;
    std::vector<Job*> owners;
    for (Job& j : jobs)
      if (j.pipe >= 0) {
        fds.push_back({j.pipe, POLLIN, 0});
        owners.push_back(&j);
      }
    if (fds.empty()) break;
    poll(fds.data(), fds.size(), 1000);
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Job& j = *owners[i];
      char buf[512];
      const ssize_t n = read(j.pipe, buf, sizeof buf);
      if (n > 0) {
        j.buffer.append(buf, static_cast<std::size_t>(n));
        for (std::size_t at; (at = j.buffer.find('\n')) != std::string::npos;) {
          const std::string line = j.buffer.substr(0, at);
          j.buffer.erase(0, at + 1);
          if (line.rfind("t ", 0) == 0) j.sim = std::atof(line.c_str() + 2);
        }
        continue;
      }
      close(j.pipe);
      j.pipe = -1;
      int status = 0;
      waitpid(j.pid, &status, 0);
      collect(j, status);
    }
    progress(false);
  }
  progress(true);
  if (terminal && o.progress) err << "\n";
  rmdir(parts.c_str());
  for (Output& out : outputs) {
    out.file.flush();
    if (!out.file) {
      err << "error: --report: cannot write '" << dir << "/" << out.name << "'\n";
      return 2;
    }
  }
  err << "report: " << jobs.size() - static_cast<std::size_t>(failures) << " of " << jobs.size() << " games in "
      << Clock(wallNow()) << " (wall), CSV in " << dir << "\n";
  return failures > 0 ? 1 : 0;
}

}  // namespace runner
