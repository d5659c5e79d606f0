/*
 * Puts the control's hint in front of each visible, non-empty prompt. The old hint is stripped
 * before the new one is added, so hints never pile up and a changed binding shows on the next
 * pass. The tagged objects are cached and searched for again when the engine's object version
 * moves.
 */
#include "player/PromptKeys.h"

#include "platform/ui/Text.h"
#include "player/ControlActions.h"

using namespace platform;

std::string PromptKeys::Bare(const std::string& text) {
  // Our hints are "[label] "; a prompt of the game never starts with a bracket.
  if (text.empty() || text[0] != '[') return text;
  // In "[E] Press" the bracket is at 2, so the text resumes at 4.
  const std::size_t close = text.find("] ");
  return close == std::string::npos ? text : text.substr(close + 2);
}

void PromptKeys::LateUpdate() {
  const std::string hint = controls::Hint(*engine, action);
  if (!found_ || taggedVersion_ != engine->ObjectsVersion()) {
    tagged_.clear();
    for (GameObject* go : engine->FindGameObjectsWithTag(kPromptTag, true)) tagged_.emplace_back(go);
    taggedVersion_ = engine->ObjectsVersion();
    found_ = true;
  }
  for (const Ref<GameObject>& ref : tagged_) {
    GameObject* go = ref.get();
    if (!go || !go->ActiveInHierarchy() || go->Tag() != kPromptTag) continue;
    Text* t = go->GetComponent<Text>();
    if (!t || t->text.empty()) continue;
    std::string want = hint + Bare(t->text);
    if (t->text != want) t->text = std::move(want);
  }
}
