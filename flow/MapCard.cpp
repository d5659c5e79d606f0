/*
 * Colours a card's frame each frame by whether its map is the menu's chosen scene.
 */
#include "flow/MapCard.h"

#include "flow/Menu.h"
#include "platform/ui/Image.h"

using namespace platform;

// The menu's SceneName starts empty, so a card without a name would otherwise light up before any
// choice.
bool MapCard::IsChosen() const { return menu && !sceneName.empty() && menu->SceneName == sceneName; }

void MapCard::LateUpdate() {
  if (frame) frame->color = IsChosen() ? chosenColor : otherColor;
}
