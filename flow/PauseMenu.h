#pragma once
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class AudioSource;
class Camera;
class PostProcessVolume;
class ReflectionProbe;
class RenderSettings;
class Slider;
class Text;
class Toggle;
struct BloomOverride;
struct MotionBlurOverride;
}  // namespace platform
class Aimbot;
class FirstPersonController2;
class FPSController;

/// The pause menu on the player's body: freezes the game, silences its sounds, lets go of held
/// on-screen buttons and shows the pause panel; the options panel changes the render settings live.
/// Nothing is stored between runs.
class PauseMenu : public platform::Behaviour {
 public:
  /// The HUD power-up icon; its "PauseAnimation" / "ResumeAnimation" operations are called by name.
  platform::Ref<platform::Component> skullAnim;
  /// Owner of the render scale (the engine's render settings when left empty).
  platform::RenderSettings* urp = nullptr;
  platform::Ref<Aimbot> aimbot;
  platform::Ref<platform::GameObject> Panel;
  platform::Ref<platform::GameObject> OptionsPanel;
  platform::Ref<platform::GameObject> textCanvas;
  platform::Ref<platform::GameObject> buttonCanvas;
  platform::Ref<platform::GameObject> graphics;
  platform::Ref<platform::GameObject> control;
  platform::Ref<platform::GameObject> lightContainer;
  std::vector<platform::Ref<platform::ReflectionProbe>> reflectionProbes;
  platform::Ref<platform::Camera> cam;
  /// Carries the bloom and motion-blur overrides; enabled only while some effect needs it.
  platform::Ref<platform::PostProcessVolume> volume;
  /// The overrides inside volume, taken at start (valid while volume lives).
  platform::BloomOverride* bloom = nullptr;
  /// The camera whose anti-aliasing mode and shadow rendering the settings write.
  platform::Ref<platform::Camera> cameraData;
  platform::MotionBlurOverride* blur = nullptr;
  platform::Ref<platform::Toggle> aat, rpb, low, norm, aimAssist, lightEnabler;
  platform::Ref<FPSController> fps;
  platform::Ref<FirstPersonController2> fps2;
  platform::Ref<platform::Slider> sfr;
  /// The render scale in percent.
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Slider> hipSen, adsSen;
  int valorInt = 0;
  /// Shown while the quality level forbids shadows or anti-aliasing (their toggles then read off).
  platform::Ref<platform::GameObject> qualityNote;
  /// Every audio source seen at the last pause and whether it was playing, in scene order.
  std::vector<std::pair<platform::Ref<platform::AudioSource>, bool>> audioSourceStates;

  PauseMenu() = default;
  /// A copy starts with no remembered sounds and no overrides of its own.
  PauseMenu(const PauseMenu& o);

  void Start() override;
  void OnEnable() override;
  /// Pauses when the window or page has gone out of sight since the last frame.
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void Pause();
  void Continue();
  void ShowOptionsPanel();
  void HideOptionsPanel();
  void ShowGraphicsSettings();
  void ShowControlSettings();
  void Sensitivity();
  void SetAimbot();
  void lowt();
  void normalt();
  void ChangeResolution();
  void ChangeAntiAliasing();
  void blo();
  void blu();
  void RealLights();
  void reflections();
  void Exit();
  /// Leaves the map for the menu: the game ends as giving up ends it (no revival), without the
  /// death camera's flight.
  void MainMenu();

  /// Whether the game is paused by this menu.
  bool IsPaused() const { return paused_; }

  const platform::OperationTable* Operations() const override;

 private:
  platform::RenderSettings& Settings();
  void PostRenderer();
  void ShowQualityLimits();
  void GuardarEstadosAudioSources();
  void PausarAudioSources();
  void RestaurarEstadosAudioSources();
  void ReanudarAudioSources();
  bool paused_ = false;
  long hiddenSeen_ = 0;
};

/// The render-scale percentage shown for a scale factor: x 100, clamped to [0, 150], rounded to the
/// nearest integer with halves to the even neighbour.
int RenderScalePercent(float scale);
