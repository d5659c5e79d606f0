#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

/// What is wrong with the loaded scene: error lines the log kept, UI bindings to missing
/// operations, animation events nobody receives, animator set-up mistakes, and designer references
/// the game needs left empty, and places the player cannot walk to from his start with every door
/// open (an area's spawn points, a quest piece's volume). The log must have been capturing since
/// before the load.
std::vector<std::string> CheckScene(platform::Engine& engine);

}  // namespace testing_support
