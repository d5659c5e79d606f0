#include "flow/DataCatcherController.h"

#include "zombies/Spawneador.h"

using namespace platform;

Ref<DataCatcherController> DataCatcherController::instance;

void DataCatcherController::Awake() { engine->DontDestroyOnLoad(gameObject); }

void DataCatcherController::OnEnable() {
  listening_ = true;
  // The engine keeps a listener for as long as its owner lives, so subscribe once and let the
  // enabled state decide whether a notification is taken.
  if (subscribed_) return;
  subscribed_ = true;
  engine->OnSceneLoaded(this, [this](const std::string& scene) { SceneLoaded(scene); });
}

void DataCatcherController::OnDisable() { listening_ = false; }

void DataCatcherController::Start() {
  if (instance && instance.get() != this) {
    // The menu scene's own "adios" on a later visit: a bare object would otherwise pile up, kept
    // across loads, once per visit.
    if (gameObject->Components().size() == 1) {
      engine->Destroy(gameObject);
    } else {
      engine->Destroy(this);
    }
    return;
  }
  instance = this;
  engine->DontDestroyOnLoad(gameObject);
}

void DataCatcherController::SceneLoaded(const std::string& scene) {
  if (!listening_) return;
  engine->log.Info("Escena cargada: " + scene);
  engine->log.Info("Buscando el Spawner");
  spawner = engine->Find("Spawner");
  if (!spawner) return;
  spawneador = spawner->GetComponent<Spawneador>();
  if (!spawneador) return;
  if (levelString == "Easy") {
    spawneador->levelMode = Spawneador::Easy;
    engine->log.Info("Dificultad: Easy");
  } else if (levelString == "Medium") {
    spawneador->levelMode = Spawneador::Medium;
  } else if (levelString == "Hard") {
    spawneador->levelMode = Spawneador::Hard;
    engine->log.Info("Dificultad: Hard");
  }
}
