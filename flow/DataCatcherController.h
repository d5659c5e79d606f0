#pragma once
#include <string>

#include "platform/core/Engine.h"

class Spawneador;

/// The difficulty carrier on the object "adios": the one object kept across scene loads. It hands
/// the chosen difficulty to the round spawner of every scene that has one, before the spawner starts.
class DataCatcherController : public platform::Behaviour {
 public:
  /// The loaded scene's object named "Spawner", or none.
  platform::Ref<platform::GameObject> spawner;
  /// The round spawner on spawner.
  platform::Ref<Spawneador> spawneador;
  /// The chosen difficulty's text: "Easy", "Medium" or "Hard" reach the spawner, anything else leaves it.
  std::string levelString;
  /// The one carrier that survives scene changes; none until the first carrier starts.
  static platform::Ref<DataCatcherController> instance;

  DataCatcherController() = default;
  /// A copy subscribes on its own when it is enabled.
  DataCatcherController(const DataCatcherController& o)
      : platform::Component(o), spawner(o.spawner), spawneador(o.spawneador), levelString(o.levelString) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void SceneLoaded(const std::string& scene);
  bool subscribed_ = false;
  bool listening_ = false;
};
