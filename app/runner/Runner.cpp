#include "app/runner/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/common/LogFlag.h"
#include "app/runner/DesignOverrides.h"
#include "app/runner/GameState.h"
#include "app/runner/RecordingFile.h"
#include "bot/Bot.h"
#include "flow/DataCatcherController.h"
#include "platform/app/Application.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/input/Input.h"
#include "player/Player.h"
#include "quest/PutTheSphere.h"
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

namespace {

// One run of the runner, phase by phase: set up from the options, play the frames (following the
// games played and restarting after a death when asked), then gather the figures and report.
class Session {
 public:
  Session(const Options& o, std::ostream& err) : o_(o), err_(err), engine_(Config(o)) {}

  /// Checks everything given from outside and loads the scene. Returns an exit status, or -1 to go on.
  int Prepare();
  /// Plays every frame of the run. Returns an exit status, or -1 to go on.
  int Play();
  /// The figures, the recording, the JSON line and the replay's end check. Returns the exit status.
  int Finish(std::ostream& out, RunResult* resultOut);

 private:
  static EngineConfig Config(const Options& o) {
    EngineConfig config;
    config.seed = o.seed;
    return config;
  }
  int Fail(const std::string& why) {
    err_ << "error: " << why << "\n";
    return 2;
  }
  enum class Next { Go, NextFrame, Stop };
  /// Follows the game in this frame: deaths, revivals, its end; a restart starts a fresh one.
  Next FollowGame(double delta);
  void Progress();

  const Options& o_;
  std::ostream& err_;
  Engine engine_;
  std::string scene_;
  bool fromMenu_ = false;
  std::optional<Recording> replay_;
  RecordingWriter recordFile_;
  std::unique_ptr<Bot> bot_;
  Ref<DesignOverrides> overrides_;
  // The map being played: the scene asked for, or from the menu the map it led to (empty while in
  // the menu); lastMap_ is the map of the latest game, for the line.
  std::string played_;
  std::string lastMap_;
  // The latest game has ended and its figures are in finished_ (a restart from the menu leaves the
  // run in the menu until the next map).
  bool lastGameCounted_ = false;
  double frameDelta_ = 0.0;
  std::chrono::steady_clock::time_point wallStart_;
  RunResult r_;
  FinishedGames finished_;
  Ref<Player> player_;
  bool wasDead_ = false;
  bool advertBeforeDeath_ = false;
  double deadFor_ = 0.0;
  GameSnapshot atDeath_;
  std::string questAtDeath_ = "none";
  double sim_ = 0.0;
  double nextProgress_ = 60.0;
  double lastProgressWall_ = 0.0, lastProgressSim_ = 0.0;
  long ran_ = 0;

  double WallNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  }
};

int Session::Prepare() {
  app::ApplyLogLevel(engine_.log, o_.log);
  scenes::RegisterAll(engine_);
  scenes::RegisterRunnerArena(engine_);
  // The desktop's test yard, so its recordings replay here too.
  scenes::RegisterRenderShowcase(engine_);

  scene_ = o_.scene.empty() ? std::string(scenes::kRunnerDefaultScene) : o_.scene;
  if (!engine_.scenes.Find(scene_)) {
    std::string known;
    for (const std::string& n : engine_.scenes.Names()) known += " " + n;
    return Fail("unknown scene '" + scene_ + "' (known:" + known + ")");
  }
  if (!o_.replayPath.empty()) {
    std::string why;
    replay_ = ReadRecording(o_.replayPath, why);
    if (!replay_) return Fail("cannot replay: " + why);
  }
  // From the menu the bot picks the map and the difficulty with the menu's own controls, and the
  // menu's carrier takes them to the map. Straight into a map, the difficulty reaches the spawner
  // the way the menu's choice does: through a carrier; without one the scene's own holds, as in the
  // desktop game (whose recordings must replay here alike).
  fromMenu_ = scene_ == scenes::kFirstScene;
  const std::string wantedMap = o_.map.empty() ? std::string("UFPS_SkyCity") : o_.map;
  if (fromMenu_ && o_.bot && !engine_.scenes.Find(wantedMap))
    return Fail("map '" + wantedMap + "' is not part of this build");
  if (!fromMenu_ && !o_.difficulty.empty()) {
    GameObject* carrierObject = engine_.CreateGameObject("adios");
    carrierObject->AddComponent<DataCatcherController>()->levelString = o_.difficulty;
  }
  // No network either way: our offline adverts, or the same service failing every load.
  if (o_.ads == "fail") engine_.Service<Adverts>().Use<OfflineAdService>().failEveryLoad = true;

  // --set values reach every map the run loads, before its start step reads them.
  if (!o_.designSettings.empty()) {
    overrides_ = engine_.CreateGameObject("DesignOverrides")->AddComponent<DesignOverrides>();
    overrides_->settings = o_.designSettings;
  }
  Input& input = engine_.Service<Input>();
  if (replay_) input.Play(replay_->script);
  if (!o_.recordPath.empty()) input.StartRecording();
  engine_.LoadScene(scene_);
  if (overrides_ && !overrides_->error.empty()) return Fail(overrides_->error);
  // Only a recorded session, or the bot from the menu, may drive a scene without a player.
  if (!replay_ && !(fromMenu_ && o_.bot) && !engine_.FindObjectOfType<Player>(true))
    return Fail("scene '" + scene_ + "' has no player; the runner plays a map (such as '" +
                std::string(scenes::kRunnerDefaultScene) + "' or 'RunnerArena'), or replays a recording");
  // The bot's quest walk needs the ritual's pedestal; a map chosen in the menu has one.
  if (o_.quest && !fromMenu_ && !engine_.FindObjectOfType<PutTheSphere>(true))
    return Fail("--quest: scene '" + scene_ + "' has no ritual quest (UFPS_SkyCity and Map_v2 have one)");
  // Opened before the first frame, so an unwritable place fails before anything is played.
  if (!o_.recordPath.empty()) {
    std::string why;
    if (!recordFile_.Open(o_.recordPath, why)) return Fail(why);
  }
  if (o_.bot) {
    bot_ = std::make_unique<Bot>(engine_, o_.seed);
    bot_->quest = o_.quest;
    bot_->ChooseInMenu(wantedMap, o_.difficulty);
  }
  played_ = lastMap_ = fromMenu_ ? std::string() : scene_;
  return -1;
}

int Session::Play() {
  frameDelta_ = 1.0 / o_.fps;
  const long frames = replay_ ? replay_->end.frames : static_cast<long>(std::llround(o_.seconds * o_.fps));
  wallStart_ = std::chrono::steady_clock::now();
  r_.scene = scene_;
  r_.seed = o_.seed;
  std::size_t nextView = 0;
  Input& input = engine_.Service<Input>();
  auto& application = engine_.Service<Application>();
  for (long f = 1; f <= frames && !engine_.QuitRequested(); ++f) {
    // A desktop session's view (window size, captured mouse) as it stood in this frame.
    if (replay_)
      for (const auto& views = replay_->script.Views(); nextView < views.size() && views[nextView].frame <= f; ++nextView) {
        application.screen = {views[nextView].width, views[nextView].height, views[nextView].dpi};
        input.cursorLocked = views[nextView].cursorLocked;
      }
    // A replay runs every frame with the delta it was recorded with (one per frame, checked on reading).
    const double delta = replay_ ? replay_->script.FrameDeltas()[static_cast<std::size_t>(f - 1)].delta : frameDelta_;
    if (bot_) bot_->Act();
    if (recordFile_.IsOpen()) input.NoteWallDelta(delta);
    engine_.Frame(delta);
    // A map the menu led to that does not know a --set name.
    if (overrides_ && !overrides_->error.empty()) return Fail(overrides_->error);
    ++ran_;
    sim_ += delta;
    r_.peakLiveObjects = std::max(r_.peakLiveObjects, engine_.LiveObjectCount());

    if (played_.empty() && engine_.ActiveSceneName() != scene_) {
      played_ = lastMap_ = engine_.ActiveSceneName();
      lastGameCounted_ = false;
    }
    if (played_.empty()) continue;  // still in the menu
    const Next next = FollowGame(delta);
    if (next == Next::Stop) break;
    if (next == Next::Go) Progress();
  }
  return -1;
}

Session::Next Session::FollowGame(double delta) {
  // The player record is looked up once per game; the dead player's object is hidden.
  if (!player_) player_ = engine_.FindObjectOfType<Player>(true);
  const bool dead = player_ && player_->murio;
  if (dead && !wasDead_) {
    ++r_.deaths;
    // The record as it stood at the death: the death camera may take the game off the map later.
    atDeath_ = Snapshot(engine_);
    questAtDeath_ = QuestStage(engine_);
    advertBeforeDeath_ = player_->revivedWithAd;
  }
  // Back on his feet in the same game: a revival, by advert when this death set the advert flag.
  if (wasDead_ && player_ && !player_->murio) {
    if (player_->revivedWithAd && !advertBeforeDeath_) ++r_.advertRevivals;
    else ++r_.chanceRevivals;
  }
  wasDead_ = dead;
  deadFor_ = dead ? deadFor_ + delta : 0.0;
  // The game ends when it leaves the map by itself (the death camera's return to the menu) or when
  // the dead player has waited long enough; a restart starts a fresh game on the same map.
  const bool gameOver = engine_.ActiveSceneName() != played_ || deadFor_ >= kPermanentDeathSeconds;
  if (!gameOver) return Next::Go;
  // A replay runs to the recorded end: a desktop session goes on from the menu after a game.
  if (!o_.restartOnDeath) return replay_ ? Next::NextFrame : Next::Stop;
  const GameSnapshot s = engine_.ActiveSceneName() == played_ ? Snapshot(engine_) : atDeath_;
  finished_.kills += s.kills;
  finished_.headshots += s.headshots;
  finished_.knifeKills += s.knifeKills;
  finished_.grenadesThrown += s.grenadesThrown;
  finished_.totalPoints += s.totalPoints;
  finished_.purchases += s.purchases;
  // The game as it ended stays the latest one until another starts.
  atDeath_ = s;
  lastGameCounted_ = true;
  // A restart is a fresh game: an advert card the last one left up (nobody closed it) would hold the
  // new game still for good.
  if (auto* offline = dynamic_cast<OfflineAdService*>(&engine_.Service<Adverts>().Service())) offline->CloseCard();
  engine_.LoadScene(scene_);
  if (fromMenu_) played_.clear();
  player_ = nullptr;
  if (bot_) bot_->Reset();
  wasDead_ = false;
  deadFor_ = 0.0;
  return Next::Go;
}

void Session::Progress() {
  // Half a frame of slack: a long sum of frame deltas drifts off the exact minute.
  if (!o_.progress || sim_ + 0.5 * frameDelta_ < nextProgress_) return;
  const double wall = WallNow();
  const double rate = wall > lastProgressWall_ ? (sim_ - lastProgressSim_) / (wall - lastProgressWall_) : 0.0;
  GameSnapshot now = Snapshot(engine_);
  err_ << "[" << Fixed(sim_, 0) << " s] round " << now.round << ", zombies alive " << now.zombiesAlive << ", kills "
       << finished_.kills + now.kills << ", deaths " << r_.deaths << ", live objects " << engine_.LiveObjectCount()
       << ", " << Fixed(rate, 1) << " sim s per wall s\n";
  err_.flush();
  lastProgressWall_ = wall;
  lastProgressSim_ = sim_;
  nextProgress_ += 60.0;
}

int Session::Finish(std::ostream& out, RunResult* resultOut) {
  GameSnapshot s = Snapshot(engine_);
  const bool onMap = !played_.empty() && engine_.ActiveSceneName() == played_;
  if (!onMap && !(replay_ && s.hasPlayer)) s = atDeath_;
  // A game the restart has already added is shown (round, points) but not added again.
  const GameSnapshot added = !onMap && lastGameCounted_ ? GameSnapshot{} : s;
  RunResult& r = r_;
  r.map = lastMap_;
  r.difficulty = !s.difficulty.empty() ? s.difficulty : o_.difficulty;
  r.simSeconds = sim_;
  r.wallSeconds = WallNow();
  r.round = s.round;
  r.kills = finished_.kills + added.kills;
  r.headshots = finished_.headshots + added.headshots;
  r.knifeKills = finished_.knifeKills + added.knifeKills;
  r.grenadesThrown = finished_.grenadesThrown + added.grenadesThrown;
  r.points = s.points;
  r.totalPoints = finished_.totalPoints + added.totalPoints;
  r.zombiesAlive = added.zombiesAlive;
  r.purchases = finished_.purchases;
  r.purchases += added.purchases;
  r.liveObjects = engine_.LiveObjectCount();
  r.stateHash = StateHash(engine_);
  r.quest = onMap ? QuestStage(engine_) : questAtDeath_;

  if (recordFile_.IsOpen()) {
    Options settings = o_;
    settings.scene = scene_;
    std::string why;
    if (!recordFile_.Finish(SettingsArguments(settings), engine_.Service<Input>().Recording(), {ran_, r.stateHash}, why))
      return Fail(why);
  }
  out << ToJson(r) << "\n";
  out.flush();
  if (resultOut) *resultOut = r;
  // A replay must end where its recording did: anything else is an edited file or a changed game.
  if (replay_ && ran_ != replay_->end.frames) {
    err_ << "error: the replay stopped at frame " << ran_ << " of " << replay_->end.frames << " (the game quit)\n";
    return 1;
  }
  if (replay_ && r.stateHash != replay_->end.stateHash) {
    err_ << "error: the replay ended in state " << HashText(r.stateHash) << ", the recording in "
         << HashText(replay_->end.stateHash) << " (the file was edited or the game has changed)\n";
    return 1;
  }
  return 0;
}

}  // namespace

int Run(const Options& o, std::ostream& out, std::ostream& err, RunResult* resultOut) {
  Session session(o, err);
  if (const int status = session.Prepare(); status >= 0) return status;
  if (const int status = session.Play(); status >= 0) return status;
  return session.Finish(out, resultOut);
}

}  // namespace runner
