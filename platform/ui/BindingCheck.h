#pragma once
#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;

/// Every UI control binding on root and below it (inactive objects and templates included) whose
/// target is missing or has no operation of that name, as "object: Control.list 'Name'" lines.
/// The scene checker fails a scene on any.
std::vector<std::string> CheckBindings(const GameObject& root);
/// The same for every root object of the scene.
std::vector<std::string> CheckBindings(const Engine& engine);

}  // namespace platform
