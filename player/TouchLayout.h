#pragma once
#include <string>
#include <vector>

#include "platform/app/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"

namespace platform {
class Graphic;
class UIRect;
}  // namespace platform

/// The places of the on-screen touch controls as the player arranged them: each control (a child
/// of the touch controls' object) can be moved, resized from 0.5x to 2x (its parts and its label
/// with it) and faded. Its designed place is kept so "Reset" can return to it. When the scene
/// starts the layout kept in the settings file is applied; a place that would put a control off
/// the screen is pulled back onto it.
class TouchLayout : public platform::Behaviour {
 public:
  /// The object holding the controls (each child is one control).
  platform::Ref<platform::GameObject> controls;

  void Start() override;

  /// The controls' names, in order.
  std::vector<std::string> Names() const;
  /// A control's place now, and as designed.
  platform::StoredSettings::Place Current(const std::string& name) const;
  platform::StoredSettings::Place Default(const std::string& name) const;
  /// The rectangle (canvas units, from the canvas' lower-left corner) a control would have at a place.
  platform::Rect RectAt(const platform::StoredSettings::Place& place) const;
  /// Puts a control at a place (no checks).
  void Put(const platform::StoredSettings::Place& place);
  /// Every control at its kept place, or its designed one when none is kept.
  void Apply(const std::vector<platform::StoredSettings::Place>& places);
  /// The places that differ from the design.
  std::vector<platform::StoredSettings::Place> Changed() const;
  /// The canvas' size in canvas units.
  platform::Vector2 CanvasSize() const;

 private:
  struct Part {
    platform::Ref<platform::UIRect> rect;
    platform::Vector2 position, size;
  };
  struct Tint {
    platform::Ref<platform::Graphic> graphic;
    float alpha;
    int fontSize;
  };
  struct Control {
    std::string name;
    platform::Ref<platform::UIRect> rect;
    platform::Vector2 position, size;  // as designed
    std::vector<Part> parts;           // rectangles inside it, scaled with it
    std::vector<Tint> tints;           // its graphics, faded with it
    float range = 0.0f;                // a joystick's knob travel as designed
    platform::StoredSettings::Place now;
  };
  void Learn();
  const Control* Find(const std::string& name) const;
  std::vector<Control> controls_;
  bool learnt_ = false;
};
