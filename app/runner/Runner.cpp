#include "app/runner/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/runner/GameState.h"
#include "flow/DataCatcherController.h"
#include "platform/input/Input.h"
#include "player/Bot.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "scenes/runner_arena/RunnerArena.h"

using namespace platform;

namespace runner {

namespace {

// A recording starts with this comment line, followed by the settings of the run.
constexpr const char* kSettingsTag = "# runner:";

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

LogLevel EchoLevel(const std::string& name, bool& silent) {
  silent = name == "none";
  if (name == "info") return LogLevel::Info;
  if (name == "error") return LogLevel::Error;
  return LogLevel::Warning;
}

// Totals of the games a run has finished (a restart starts a new game with a fresh record).
struct FinishedGames {
  int kills = 0;
  int headshots = 0;
  int knifeKills = 0;
  int grenadesThrown = 0;
  int totalPoints = 0;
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
  j += ",\"zombiesAlive\":" + std::to_string(r.zombiesAlive);
  j += ",\"liveObjects\":" + std::to_string(r.liveObjects);
  j += ",\"peakLiveObjects\":" + std::to_string(r.peakLiveObjects);
  j += ",\"stateHash\":" + Quoted(HashText(r.stateHash));
  return j + "}";
}

bool ReadRecordingSettings(const std::string& path, std::vector<std::string>& args, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read replay file '" + path + "'";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(kSettingsTag, 0) != 0) continue;
    std::istringstream words(line.substr(std::char_traits<char>::length(kSettingsTag)));
    std::string w;
    while (words >> w) args.push_back(w);
    return true;
  }
  error = "replay file '" + path + "' has no '" + std::string(kSettingsTag) + "' line (not a runner recording)";
  return false;
}

int Run(const Options& o, std::ostream& out, std::ostream& err, RunResult* resultOut) {
  EngineConfig config;
  config.seed = o.seed;
  Engine engine(config);
  bool silent = false;
  engine.log.echoLevel = EchoLevel(o.log, silent);
  if (silent) engine.log.sink = [](const LogLine&) {};
  scenes::RegisterAll(engine);
  scenes::RegisterRunnerArena(engine);

  const std::string scene = o.scene.empty() ? std::string(scenes::kRunnerDefaultScene) : o.scene;
  if (!engine.scenes.Find(scene)) {
    std::string known;
    for (const std::string& n : engine.scenes.Names()) known += " " + n;
    err << "error: unknown scene '" << scene << "' (known:" << known << ")\n";
    return 2;
  }

  std::optional<InputScript> replay;
  if (!o.replayPath.empty()) {
    std::string why;
    replay = InputScript::Load(o.replayPath, &why);
    if (!replay) {
      err << "error: cannot replay '" << o.replayPath << "': " << why << "\n";
      return 2;
    }
  }
  // Recorded deltas by frame (the script's own look-up is linear).
  std::vector<double> replayDeltas;
  if (replay)
    for (const InputScript::FrameDelta& d : replay->FrameDeltas()) {
      if (d.frame >= static_cast<long>(replayDeltas.size()))
        replayDeltas.resize(static_cast<std::size_t>(d.frame) + 1, -1.0);
      replayDeltas[static_cast<std::size_t>(d.frame)] = d.delta;
    }
  std::ofstream recordFile;
  if (!o.recordPath.empty()) {
    recordFile.open(o.recordPath, std::ios::trunc);
    if (!recordFile) {
      err << "error: cannot write record file '" << o.recordPath << "'\n";
      return 2;
    }
  }

  // From the menu the bot picks the map and the difficulty with the menu's own controls, and the
  // menu's carrier takes them to the map. Straight into a map, the difficulty reaches the spawner
  // the way the menu's choice does: through a carrier.
  const bool fromMenu = scene == scenes::kFirstScene;
  const std::string wantedMap = o.map.empty() ? std::string("UFPS_SkyCity") : o.map;
  if (fromMenu && o.bot && !engine.scenes.Find(wantedMap)) {
    err << "error: map '" << wantedMap << "' is not part of this build\n";
    return 2;
  }
  if (!fromMenu) {
    GameObject* carrierObject = engine.CreateGameObject("adios");
    auto* carrier = carrierObject->AddComponent<DataCatcherController>();
    carrier->levelString = o.difficulty;
  }

  Input& input = engine.Service<Input>();
  if (replay) input.Play(*replay);
  if (recordFile.is_open()) input.StartRecording();
  engine.LoadScene(scene);

  std::unique_ptr<Bot> bot;
  if (o.bot) {
    bot = std::make_unique<Bot>(engine, o.seed);
    bot->menuMap = wantedMap;
    bot->menuDifficulty = o.difficulty;
  }
  // The map being played: the scene asked for, or from the menu the map it led to.
  std::string played = fromMenu ? std::string() : scene;

  const double frameDelta = 1.0 / o.fps;
  const long frames = static_cast<long>(std::llround(o.seconds * o.fps));
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallNow = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(); };

  RunResult r;
  r.scene = scene;
  r.seed = o.seed;
  FinishedGames finished;
  Ref<Player> player;
  bool wasDead = false;
  double deadFor = 0.0;
  GameSnapshot atDeath;
  double sim = 0.0;
  double nextProgress = 60.0;
  double lastProgressWall = 0.0, lastProgressSim = 0.0;

  for (long f = 1; f <= frames && !engine.QuitRequested(); ++f) {
    // A replay runs every frame with the delta it was recorded with.
    double delta = frameDelta;
    const auto next = static_cast<std::size_t>(engine.time.frameCount + 1);
    if (next < replayDeltas.size() && replayDeltas[next] >= 0.0) delta = replayDeltas[next];
    if (bot) bot->Act();
    if (recordFile.is_open()) input.NoteWallDelta(delta);
    engine.Frame(delta);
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
    }
    wasDead = dead;
    deadFor = dead ? deadFor + delta : 0.0;
    // The game ends when it leaves the map by itself (the death camera's return to the menu) or when
    // the dead player has waited long enough; a restart starts a fresh game on the same map.
    const bool gameOver = engine.ActiveSceneName() != played || deadFor >= kPermanentDeathSeconds;
    if (gameOver) {
      if (!o.restartOnDeath) break;
      const GameSnapshot s = engine.ActiveSceneName() == played ? Snapshot(engine) : atDeath;
      finished.kills += s.kills;
      finished.headshots += s.headshots;
      finished.knifeKills += s.knifeKills;
      finished.grenadesThrown += s.grenadesThrown;
      finished.totalPoints += s.totalPoints;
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

  GameSnapshot s = !played.empty() && engine.ActiveSceneName() == played ? Snapshot(engine) : atDeath;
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
  r.liveObjects = engine.LiveObjectCount();
  r.stateHash = StateHash(engine);

  if (recordFile.is_open()) {
    Options settings = o;
    settings.scene = scene;
    recordFile << kSettingsTag;
    for (const std::string& a : SettingsArguments(settings)) recordFile << ' ' << a;
    recordFile << '\n' << input.Recording().ToText();
    recordFile.close();
    if (!recordFile) {
      err << "error: writing record file '" << o.recordPath << "' failed\n";
      return 2;
    }
  }

  out << ToJson(r) << "\n";
  out.flush();
  if (resultOut) *resultOut = r;
  return 0;
}

}  // namespace runner
