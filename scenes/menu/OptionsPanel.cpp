/*
 * Builds a tab bar with its pages and hands out row positions on them. AddTab makes a button and a
 * page, and NextRow then fills that newest tab, so a tab's rows must be taken before the next tab
 * is added. The tab buttons work through the shared page list alone, not through the panel object.
 */
#include "scenes/menu/OptionsPanel.h"

#include <cassert>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "scenes/common/UiKit.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

namespace {

constexpr float kMargin = 20.0f;
constexpr float kTabWidth = 250.0f;
constexpr float kRowStep = kRowHeight + 8.0f;
// Each centre is half a row plus 14 from the middle, leaving 28 between the columns.
constexpr float kColumnX[2] = {-(kRowWidth / 2 + 14), kRowWidth / 2 + 14};

}  // namespace

OptionsPanel::OptionsPanel(Engine& e, Transform* box)
    : e_(e), box_(box), pages_(std::make_shared<std::vector<Ref<GameObject>>>()) {}

GameObject* OptionsPanel::AddTab(const std::string& title) {
  const int index = static_cast<int>(tabs_.size());
  const float x = kMargin + static_cast<float>(index) * (kTabWidth + 12);
  const std::string name = title + "Tab";
  Button* button = MakeButton(e_, box_, name.c_str(), title, {0.0f, 1.0f}, {x, -kMargin}, {kTabWidth, kRowHeight},
                              nullptr, nullptr, 30);
  // The page fills the box below the tab bar; it lights its own tab with a face that lets taps
  // through to the button below.
  GameObject* page = e_.CreateGameObject(title.c_str(), box_);
  auto* r = page->AddComponent<UIRect>();
  r->Stretch();
  r->SetSizeDelta({0, -(kMargin + kRowHeight + 16)});
  // With the pivot at the bottom, the height taken off above comes wholly from the top, where the
  // tabs are.
  r->SetPivot({0.5f, 0.0f});
  GameObject* face = e_.CreateGameObject("SelectedTab", &page->transform);
  // The page's top is kMargin + kRowHeight + 16 below the box's, so raising the face by kRowHeight
  // + 16 leaves kMargin, the button's own offset.
  Place(face, {0.0f, 1.0f}, {x, kRowHeight + 16}, {kTabWidth, kRowHeight});
  auto* img = face->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = kAccent;
  img->SetRaycastTarget(false);
  MakeText(e_, &face->transform, "Label", title, {0.5f, 0.5f}, {0, 0}, {kTabWidth, kRowHeight}, 30,
           TextAnchor::MiddleCenter, Color{0.15f, 0.05f, 0.02f, 1});
  page->SetActive(index == 0);
  pages_->emplace_back(page);
  // The listeners own the list of pages: it outlives this builder.
  button->AddListener([list = pages_, index] {
    for (std::size_t i = 0; i < list->size(); ++i)
      if (GameObject* p = (*list)[i].get()) p->SetActive(static_cast<int>(i) == index);
  });
  tabs_.push_back({title, page, {0, 0}});
  return page;
}

GameObject* OptionsPanel::Page(const std::string& title) const {
  // With duplicate titles the first tab added wins.
  for (const Tab& t : tabs_)
    if (t.title == title) return t.page.get();
  return nullptr;
}

// Unlike NextRow, takes any non-zero column as the right one.
float OptionsPanel::ColumnX(int column) { return kColumnX[column == 0 ? 0 : 1]; }

Vector2 OptionsPanel::NextRow(int column) {
  assert(!tabs_.empty() && (column == 0 || column == 1));
  int& n = tabs_.back().rows[column];
  assert(n < kRowsPerColumn && "the options panel's column is full");
  // Row 0 is at y -8, row 1 one kRowStep lower.
  const Vector2 at{kColumnX[column], -8.0f - static_cast<float>(n) * kRowStep};
  ++n;
  return at;
}

}  // namespace scenes
