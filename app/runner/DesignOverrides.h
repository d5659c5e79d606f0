#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace runner {

/// One --set NAME=VALUE: a designer value of the maps changed by name for a run's games.
struct DesignSetting {
  std::string name;
  double value = 0.0;
};

/// Reads "NAME=VALUE". The name's family fixes the value's kind and range: "price.*" a whole number
/// of points from 0 to 1000000, "spawn.time" and "spawn.random" seconds from 0 to 600,
/// "spawn.first_quota" a whole number from 1 to 10000. Nothing, with the reason in error, otherwise.
std::optional<DesignSetting> ParseDesignSetting(const std::string& text, std::string& error);

/// A designer value of the scene now, under the name --set knows it by.
struct DesignValue {
  std::string name;
  double value = 0.0;
  /// What it is, in a few words.
  std::string what;
};

/// Every value of the loaded scene that --set can change, in scene order, one entry a name (a pair
/// of doors sold together is one name).
std::vector<DesignValue> DesignValues(platform::Engine& engine);

/// Writes the settings into the scene just loaded (before its start step reads them). Returns the
/// names that match nothing in this scene.
std::vector<std::string> ApplyDesignSettings(platform::Engine& engine, const std::vector<DesignSetting>& settings);

/// The names of the settings that match nothing on any of the maps (each loaded in an engine of
/// its own); empty when every name is known somewhere.
std::vector<std::string> UnknownDesignNames(const std::vector<std::string>& maps,
                                            const std::vector<DesignSetting>& settings);

/// The --set help text: every name with its value on each of the maps.
std::string DesignHelp(const std::vector<std::string>& maps);

/// Keeps the settings across scene loads (on an object kept across them) and applies them on each
/// load, before the scene starts. A map (a scene with a spawner) where a name matches nothing
/// leaves the reason in error.
class DesignOverrides : public platform::Behaviour {
 public:
  std::vector<DesignSetting> settings;
  /// Empty until a map did not know a setting's name.
  std::string error;

  void Awake() override;
  void OnEnable() override;

 private:
  void SceneLoaded(const std::string& scene);
  bool subscribed_ = false;
};

}  // namespace runner
