#pragma once
#include <functional>
#include <string>
#include <utility>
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

/// Height of an option row, a dropdown row and a panel's buttons, in canvas units: at least 48 dp on
/// a phone. A 2400 x 1080 phone at 420 dpi draws the 720-unit canvas at 1.5 pixels a unit, where
/// 48 dp are 126 pixels (84 units); in its browser, with the bars taking room, the page is 360 CSS
/// pixels tall, half a CSS pixel a unit, where 48 dp are 96 units.
inline constexpr float kRowHeight = 96.0f;
/// Width of an option row (two columns fit an options panel).
inline constexpr float kRowWidth = 540.0f;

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
/// An option row: a label and a check box; a tap anywhere on the row flips it and runs the target's
/// operation. Hung from the top centre of its parent.
platform::Toggle* MakeToggle(platform::Engine& e, platform::Transform* parent, const char* name,
                             const std::string& label, platform::Vector2 pos, bool on, platform::Component* target,
                             const char* op);
/// How a slider's value reads beside it ("62", "9.5", "80%").
using ValueFormat = std::function<std::string(float)>;
/// An option row: a label, a horizontal slider and its value (the row's child "Value"). A change runs
/// the target's operation; with a format the value text follows the slider by itself.
platform::Slider* MakeSlider(platform::Engine& e, platform::Transform* parent, const char* name,
                             const std::string& label, platform::Vector2 pos, float min, float max, float value,
                             platform::Component* target, const char* op, ValueFormat format = nullptr);
/// The value text of a slider made by MakeSlider.
platform::Text* SliderValueText(platform::Slider* slider);
/// An option row offering one choice of two: a label and two segments side by side, the chosen one
/// lit. Each segment is a toggle that a tap turns on (never off); its operation then turns the other
/// off. Returns the two toggles.
std::pair<platform::Toggle*, platform::Toggle*> MakeChoice(platform::Engine& e, platform::Transform* parent,
                                                           const char* name, const std::string& label,
                                                           platform::Vector2 pos, const std::string& first,
                                                           const std::string& second, bool firstOn,
                                                           platform::Component* target, const char* firstOp,
                                                           const char* secondOp);
/// A text dropdown; each of its rows is as tall as the box.
platform::Dropdown* MakeDropdown(platform::Engine& e, platform::Transform* parent, const char* name,
                                 const std::vector<std::string>& options, platform::Vector2 anchor,
                                 platform::Vector2 pos, platform::Vector2 size);
/// Binds a control slot to a component's operation by name (an unknown name is logged).
void Bind(std::vector<platform::BoundOperation>& slot, platform::Component* target, const char* op,
          platform::Engine& e);

}  // namespace scenes::ui
