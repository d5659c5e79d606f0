#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace scenes {

/// Loads another scene on its first frame: the menu's stand-in until the menu exists.
class LoadSceneOnStart : public platform::Behaviour {
 public:
  /// The scene to open.
  std::string sceneName;

  void Start() override;
};

}  // namespace scenes
