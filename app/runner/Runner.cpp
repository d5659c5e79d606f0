#include "app/runner/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/common/LogFlag.h"
#include "app/runner/DesignOverrides.h"
#include "app/runner/GameState.h"
#include "app/runner/RecordingFile.h"
#include "flow/DataCatcherController.h"
#include "platform/app/Application.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/input/Input.h"
#include "player/Bot.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "scenes/render_showcase/RenderShowcase.h"
#include "scenes/runner_arena/RunnerArena.h"

using namespace platform;

namespace runner {

namespace {

// How long a dead player may wait for a revival before the runner calls the death permanent, when
// the game has not left the map by itself (its death camera returns to the menu after 24 s of game
// time, which runs at half speed while the revival offer is open).
constexpr double kPermanentDeathSeconds = 60.0;

std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Totals of the games a run has finished (a restart starts a new game with a fresh record).
struct FinishedGames {
  int kills = 0;
  int headshots = 0;
  int knifeKills = 0;
  int grenadesThrown = 0;
  int totalPoints = 0;
  Purchases purchases;
};

}  // namespace

std::string ToJson(const RunResult& r) {
  std::string j = "{";
  j += "\"scene\":" + Quoted(r.scene);
  j += ",\"map\":" + Quoted(r.map);
  j += ",\"difficulty\":" + Quoted(r.difficulty);
  j += ",\"seed\":" + std::to_string(r.seed);
  j += ",\"simSeconds\":" + Fixed(r.simSeconds, 2);
  j += ",\"wallSeconds\":" + Fixed(r.wallSeconds, 3);
  j += ",\"round\":" + std::to_string(r.round);
  j += ",\"kills\":" + std::to_string(r.kills);
  j += ",\"headshots\":" + std::to_string(r.headshots);
  j += ",\"knifeKills\":" + std::to_string(r.knifeKills);
  j += ",\"grenadesThrown\":" + std::to_string(r.grenadesThrown);
  j += ",\"points\":" + std::to_string(r.points);
  j += ",\"totalPoints\":" + std::to_string(r.totalPoints);
  j += ",\"deaths\":" + std::to_string(r.deaths);
  j += ",\"revivals\":{\"chance\":" + std::to_string(r.chanceRevivals) + ",\"advert\":" +
       std::to_string(r.advertRevivals) + "}";
  j += ",\"zombiesAlive\":" + std::to_string(r.zombiesAlive);
  j += ",\"liveObjects\":" + std::to_string(r.liveObjects);
  j += ",\"peakLiveObjects\":" + std::to_string(r.peakLiveObjects);
  const Purchases& b = r.purchases;
  j += ",\"purchases\":{\"weapon\":" + std::to_string(b.weapon) + ",\"ammo\":" + std::to_string(b.ammo) +
       ",\"box\":" + std::to_string(b.box) + ",\"upgrade\":" + std::to_string(b.upgrade) +
       ",\"perk\":" + std::to_string(b.perk) + ",\"grenades\":" + std::to_string(b.grenades) +
       ",\"door\":" + std::to_string(b.door) + "}";
  j += ",\"quest\":" + Quoted(r.quest);
  j += ",\"stateHash\":" + Quoted(HashText(r.stateHash));
  return j + "}";
}

int Run(const Options& o, std::ostream& out, std::ostream& err, RunResult* resultOut) {
  EngineConfig config;
  config.seed = o.seed;
  Engine engine(config);
  app::ApplyLogLevel(engine.log, o.log);
  scenes::RegisterAll(engine);
  scenes::RegisterRunnerArena(engine);
  // The desktop's test yard, so its recordings replay here too.
  scenes::RegisterRenderShowcase(engine);

  const std::string scene = o.scene.empty() ? std::string(scenes::kRunnerDefaultScene) : o.scene;
  if (!engine.scenes.Find(scene)) {
    std::string known;
    for (const std::string& n : engine.scenes.Names()) known += " " + n;
    err << "error: unknown scene '" << scene << "' (known:" << known << ")\n";
    return 2;
  }

  std::optional<Recording> replay;
  if (!o.replayPath.empty()) {
    std::string why;
    replay = ReadRecording(o.replayPath, why);
    if (!replay) {
      err << "error: cannot replay: " << why << "\n";
      return 2;
    }
  }
  // From the menu the bot picks the map and the difficulty with the menu's own controls, and the
  // menu's carrier takes them to the map. Straight into a map, the difficulty reaches the spawner
  // the way the menu's choice does: through a carrier; without one the scene's own holds, as in the
  // desktop game (whose recordings must replay here alike).
  const bool fromMenu = scene == scenes::kFirstScene;
  const std::string wantedMap = o.map.empty() ? std::string("UFPS_SkyCity") : o.map;
  if (fromMenu && o.bot && !engine.scenes.Find(wantedMap)) {
    err << "error: map '" << wantedMap << "' is not part of this build\n";
    return 2;
  }
  if (!fromMenu && !o.difficulty.empty()) {
    GameObject* carrierObject = engine.CreateGameObject("adios");
    carrierObject->AddComponent<DataCatcherController>()->levelString = o.difficulty;
  }

  // No network either way: our offline adverts, or the same service failing every load.
  if (o.ads == "fail") engine.Service<Adverts>().Use<OfflineAdService>().failEveryLoad = true;

  // --set values reach every map the run loads, before its start step reads them.
  Ref<DesignOverrides> overrides;
  if (!o.designSettings.empty()) {
    overrides = engine.CreateGameObject("DesignOverrides")->AddComponent<DesignOverrides>();
    overrides->settings = o.designSettings;
  }
  auto overrideError = [&] {
    if (!overrides || overrides->error.empty()) return false;
    err << "error: " << overrides->error << "\n";
    return true;
  };

  Input& input = engine.Service<Input>();
  if (replay) input.Play(replay->script);
  if (!o.recordPath.empty()) input.StartRecording();
  engine.LoadScene(scene);
  if (overrideError()) return 2;
  // Only a recorded session, or the bot from the menu, may drive a scene without a player.
  if (!replay && !(fromMenu && o.bot) && !engine.FindObjectOfType<Player>(true)) {
    err << "error: scene '" << scene << "' has no player; the runner plays a map (such as '"
        << scenes::kRunnerDefaultScene << "' or 'RunnerArena'), or replays a recording\n";
    return 2;
  }
  // Opened before the first frame, so an unwritable place fails before anything is played.
  RecordingWriter recordFile;
  if (!o.recordPath.empty()) {
    std::string why;
    if (!recordFile.Open(o.recordPath, why)) {
      err << "error: " << why << "\n";
      return 2;
    }
  }

  std::unique_ptr<Bot> bot;
  if (o.bot) {
    bot = std::make_unique<Bot>(engine, o.seed);
    bot->quest = o.quest;
    bot->menuMap = wantedMap;
    bot->menuDifficulty = o.difficulty;
  }
  // The map being played: the scene asked for, or from the menu the map it led to.
  std::string played = fromMenu ? std::string() : scene;

  const double frameDelta = 1.0 / o.fps;
  const long frames = replay ? replay->end.frames : static_cast<long>(std::llround(o.seconds * o.fps));
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallNow = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(); };

  RunResult r;
  r.scene = scene;
  r.seed = o.seed;
  FinishedGames finished;
  Ref<Player> player;
  bool wasDead = false;
  bool advertBeforeDeath = false;
  double deadFor = 0.0;
  GameSnapshot atDeath;
  std::string questAtDeath = "none";
  double sim = 0.0;
  double nextProgress = 60.0;
  double lastProgressWall = 0.0, lastProgressSim = 0.0;

  long ran = 0;
  std::size_t nextView = 0;
  auto& application = engine.Service<Application>();
  for (long f = 1; f <= frames && !engine.QuitRequested(); ++f) {
    // A desktop session's view (window size, captured mouse) as it stood in this frame.
    if (replay)
      for (const auto& views = replay->script.Views(); nextView < views.size() && views[nextView].frame <= f; ++nextView) {
        application.screen = {views[nextView].width, views[nextView].height, views[nextView].dpi};
        input.cursorLocked = views[nextView].cursorLocked;
      }
    // A replay runs every frame with the delta it was recorded with (one per frame, checked on reading).
    const double delta = replay ? replay->script.FrameDeltas()[static_cast<std::size_t>(f - 1)].delta : frameDelta;
    if (bot) bot->Act();
    if (recordFile.IsOpen()) input.NoteWallDelta(delta);
    engine.Frame(delta);
    if (overrideError()) return 2;
    ++ran;
    sim += delta;
    r.peakLiveObjects = std::max(r.peakLiveObjects, engine.LiveObjectCount());

    if (played.empty() && engine.ActiveSceneName() != scene) played = engine.ActiveSceneName();
    if (played.empty()) continue;  // still in the menu

    // The player record is looked up once per game; the dead player's object is hidden.
    if (!player) player = engine.FindObjectOfType<Player>(true);
    const bool dead = player && player->murio;
    if (dead && !wasDead) {
      ++r.deaths;
      // The record as it stood at the death: the death camera may take the game off the map later.
      atDeath = Snapshot(engine);
      questAtDeath = QuestStage(engine);
      advertBeforeDeath = player->revivedWithAd;
    }
    // Back on his feet in the same game: a revival, by advert when this death set the advert flag.
    if (wasDead && player && !player->murio) {
      if (player->revivedWithAd && !advertBeforeDeath) ++r.advertRevivals;
      else ++r.chanceRevivals;
    }
    wasDead = dead;
    deadFor = dead ? deadFor + delta : 0.0;
    // The game ends when it leaves the map by itself (the death camera's return to the menu) or when
    // the dead player has waited long enough; a restart starts a fresh game on the same map.
    const bool gameOver = engine.ActiveSceneName() != played || deadFor >= kPermanentDeathSeconds;
    if (gameOver) {
      // A replay runs to the recorded end: a desktop session goes on from the menu after a game.
      if (!o.restartOnDeath && replay) continue;
      if (!o.restartOnDeath) break;
      const GameSnapshot s = engine.ActiveSceneName() == played ? Snapshot(engine) : atDeath;
      finished.kills += s.kills;
      finished.headshots += s.headshots;
      finished.knifeKills += s.knifeKills;
      finished.grenadesThrown += s.grenadesThrown;
      finished.totalPoints += s.totalPoints;
      finished.purchases += s.purchases;
      engine.LoadScene(scene);
      if (fromMenu) played.clear();
      player = nullptr;
      if (bot) bot->Reset();
      wasDead = false;
      deadFor = 0.0;
    }

    // Half a frame of slack: a long sum of frame deltas drifts off the exact minute.
    if (o.progress && sim + 0.5 * frameDelta >= nextProgress) {
      const double wall = wallNow();
      const double rate = wall > lastProgressWall ? (sim - lastProgressSim) / (wall - lastProgressWall) : 0.0;
      GameSnapshot now = Snapshot(engine);
      err << "[" << Fixed(sim, 0) << " s] round " << now.round << ", zombies alive " << now.zombiesAlive << ", kills "
          << finished.kills + now.kills << ", deaths " << r.deaths << ", live objects " << engine.LiveObjectCount()
          << ", " << Fixed(rate, 1) << " sim s per wall s\n";
      err.flush();
      lastProgressWall = wall;
      lastProgressSim = sim;
      nextProgress += 60.0;
    }
  }

  GameSnapshot s = Snapshot(engine);
  const bool onMap = !played.empty() && engine.ActiveSceneName() == played;
  if (!onMap && !(replay && s.hasPlayer)) s = atDeath;
  r.map = played;
  r.difficulty = !s.difficulty.empty() ? s.difficulty : o.difficulty;
  r.simSeconds = sim;
  r.wallSeconds = wallNow();
  r.round = s.round;
  r.kills = finished.kills + s.kills;
  r.headshots = finished.headshots + s.headshots;
  r.knifeKills = finished.knifeKills + s.knifeKills;
  r.grenadesThrown = finished.grenadesThrown + s.grenadesThrown;
  r.points = s.points;
  r.totalPoints = finished.totalPoints + s.totalPoints;
  r.zombiesAlive = s.zombiesAlive;
  r.purchases = finished.purchases;
  r.purchases += s.purchases;
  r.liveObjects = engine.LiveObjectCount();
  r.stateHash = StateHash(engine);
  r.quest = onMap ? QuestStage(engine) : questAtDeath;

  if (recordFile.IsOpen()) {
    Options settings = o;
    settings.scene = scene;
    std::string why;
    if (!recordFile.Finish(SettingsArguments(settings), input.Recording(), {ran, r.stateHash}, why)) {
      err << "error: " << why << "\n";
      return 2;
    }
  }

  out << ToJson(r) << "\n";
  out.flush();
  if (resultOut) *resultOut = r;
  // A replay must end where its recording did: anything else is an edited file or a changed game.
  if (replay && ran != replay->end.frames) {
    err << "error: the replay stopped at frame " << ran << " of " << replay->end.frames << " (the game quit)\n";
    return 1;
  }
  if (replay && r.stateHash != replay->end.stateHash) {
    err << "error: the replay ended in state " << HashText(r.stateHash) << ", the recording in "
        << HashText(replay->end.stateHash) << " (the file was edited or the game has changed)\n";
    return 1;
  }
  return 0;
}

}  // namespace runner
