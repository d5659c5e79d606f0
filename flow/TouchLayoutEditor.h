#pragma once
#include <string>
#include <vector>

#include "platform/app/PlayerSettings.h"
#include "platform/core/Operations.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class Image;
class Text;
class UIRect;
}  // namespace platform
class TouchLayout;

/// The touch layout editor of the options: a full-screen panel showing every on-screen control at
/// its place. A finger drags a control (never off the screen nor over another one); the selected
/// control grows or shrinks between 0.5x and 2x and fades or strengthens; "Reset" puts them all
/// back as designed; "Done" applies the layout to the HUD, keeps it in the settings file and goes
/// back to the options.
class TouchLayoutEditor : public platform::PointerReceiver {
 public:
  platform::Ref<TouchLayout> layout;
  /// The options panel the editor opens from and returns to.
  platform::Ref<platform::GameObject> options;
  /// One stand-in per control, named after it, with its label text.
  struct Proxy {
    std::string control;
    platform::Ref<platform::UIRect> rect;
    platform::Ref<platform::Image> image;
    /// How the status line names it ("FIRE").
    std::string label;
  };
  std::vector<Proxy> proxies;
  /// Says which control is selected and how it is set.
  platform::Ref<platform::Text> status;

  void Open();
  void Done();
  void ResetLayout();
  void Bigger();
  void Smaller();
  void Stronger();
  void Fainter();

  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnDrag(const platform::PointerEventData& e) override;

  /// The place a control has in the editor now.
  platform::StoredSettings::Place Working(const std::string& control) const;
  const std::string& Selected() const { return selected_; }
  const platform::OperationTable* Operations() const override;

 private:
  bool Fits(const platform::StoredSettings::Place& p) const;
  void Try(platform::StoredSettings::Place p);
  void Show();
  platform::Vector2 ToCanvas(platform::Vector2 screen) const;
  platform::StoredSettings::Place* Mutable(const std::string& control);
  std::vector<platform::StoredSettings::Place> working_;
  std::string selected_;
  platform::StoredSettings::Place grabbed_;
};
