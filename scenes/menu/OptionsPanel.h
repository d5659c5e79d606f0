#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace platform {
class Engine;
class GameObject;
class Transform;
}  // namespace platform

namespace scenes {

/// Lays out the options panel: a bar of tabs along the top of the panel's box, one page per tab
/// with two columns of rows (each row kRowHeight tall, a finger's size on a phone). A tap on a tab
/// shows its page and hides the others. Settings that come later add a tab, or rows to a tab,
/// through it.
class OptionsPanel {
 public:
  /// Rows a column holds between the tab bar and the back button.
  static constexpr int kRowsPerColumn = 4;

  /// The box the tabs and pages go in (the tab bar is laid along its top edge).
  OptionsPanel(platform::Engine& e, platform::Transform* box);

  /// Adds a tab with its button in the bar and returns its page (shown only for the first tab).
  platform::GameObject* AddTab(const std::string& title);
  /// The page of a tab by title, or null.
  platform::GameObject* Page(const std::string& title) const;
  /// The x of a column's centre (0 left, 1 right) relative to a page's centre, for blocks of rows
  /// laid out by others.
  static float ColumnX(int column);
  /// Where the next row of a column (0 left, 1 right) of the last tab goes, relative to the page's
  /// top centre. A column takes kRowsPerColumn rows; more is an error of the scene's layout.
  platform::Vector2 NextRow(int column);

 private:
  struct Tab {
    std::string title;
    platform::Ref<platform::GameObject> page;
    int rows[2] = {0, 0};
  };
  platform::Engine& e_;
  platform::Transform* box_;
  // Shared with the tab buttons' listeners, which show one page and hide the rest.
  std::shared_ptr<std::vector<platform::Ref<platform::GameObject>>> pages_;
  std::vector<Tab> tabs_;
};

}  // namespace scenes
