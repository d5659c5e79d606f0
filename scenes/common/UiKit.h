#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

namespace platform {
class Button;
class Canvas;
class Dropdown;
class Image;
class Slider;
class Toggle;
class UIRect;
}  // namespace platform

namespace scenes::ui {

/// Menu colours shared by the main menu and the pause menu.
inline const platform::Color kPanel{0.06f, 0.05f, 0.05f, 0.97f};
inline const platform::Color kButton{0.55f, 0.08f, 0.07f, 0.95f};
inline const platform::Color kAccent{0.95f, 0.8f, 0.3f, 1.0f};

/// A screen canvas scaled by the shorter side against 1280 x 720, stretched over the screen.
platform::Canvas* MakeCanvas(platform::Engine& e, const char* name, int sortingOrder);
/// A rectangle hung from an anchor of its parent (the pivot on the same anchor).
platform::UIRect* Place(platform::GameObject* go, platform::Vector2 anchor, platform::Vector2 pos,
                        platform::Vector2 size);
/// A panel: an object with a tinted rectangle that takes hits (so clicks do not fall through).
platform::GameObject* MakePanel(platform::Engine& e, platform::Transform* parent, const char* name,
                                platform::Vector2 anchor, platform::Vector2 pos, platform::Vector2 size,
                                platform::Color color = kPanel);
/// A full-screen dimmed backdrop panel.
platform::GameObject* MakeBackdrop(platform::Engine& e, platform::Transform* parent, const char* name,
                                   platform::Color color = kPanel);
platform::Text* MakeText(platform::Engine& e, platform::Transform* parent, const char* name, const std::string& text,
                         platform::Vector2 anchor, platform::Vector2 pos, platform::Vector2 size, int fontSize,
                         platform::TextAnchor align = platform::TextAnchor::MiddleCenter,
                         platform::Color color = platform::Color::white());
/// A rounded button with a centred label; its click runs the target's operation (when given).
platform::Button* MakeButton(platform::Engine& e, platform::Transform* parent, const char* name,
                             const std::string& label, platform::Vector2 anchor, platform::Vector2 pos,
                             platform::Vector2 size, platform::Component* target = nullptr, const char* op = nullptr,
                             int fontSize = 28);
/// A labelled toggle (a box with a checkmark) whose change runs the target's operation.
platform::Toggle* MakeToggle(platform::Engine& e, platform::Transform* parent, const char* name,
                             const std::string& label, platform::Vector2 pos, bool on, platform::Component* target,
                             const char* op);
/// A labelled horizontal slider whose change runs the target's operation.
platform::Slider* MakeSlider(platform::Engine& e, platform::Transform* parent, const char* name,
                             const std::string& label, platform::Vector2 pos, float min, float max, float value,
                             platform::Component* target, const char* op);
/// A text dropdown.
platform::Dropdown* MakeDropdown(platform::Engine& e, platform::Transform* parent, const char* name,
                                 const std::vector<std::string>& options, platform::Vector2 anchor,
                                 platform::Vector2 pos, platform::Vector2 size);
/// Binds a control slot to a component's operation by name (an unknown name is logged).
void Bind(std::vector<platform::BoundOperation>& slot, platform::Component* target, const char* op,
          platform::Engine& e);

}  // namespace scenes::ui
