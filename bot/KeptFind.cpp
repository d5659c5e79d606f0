#include "bot/KeptFind.h"

#include <algorithm>

using namespace platform;

GameObject* KeptFind::Get() {
  if (!searched_ || version_ != engine_.ObjectsVersion()) {
    if (!searched_ || (by_ == By::Tag && tags_ != engine_.TagsVersion())) {
      found_.clear();
      made_ = 0;
    } else {
      found_.erase(std::remove_if(found_.begin(), found_.end(), [](const Ref<GameObject>& r) { return !r; }),
                   found_.end());
    }
    // Objects come at the end of the creation order, so the kept ones stay ahead of the new ones.
    engine_.ForEachObjectMadeAfter(made_, [this](GameObject* go) {
      if (Matches(*go)) found_.emplace_back(go);
    });
    made_ = engine_.ObjectsMade();
    tags_ = engine_.TagsVersion();
    version_ = engine_.ObjectsVersion();
    searched_ = true;
  }
  for (const Ref<GameObject>& ref : found_) {
    GameObject* go = ref.get();
    if (go && go->ActiveInHierarchy() && Matches(*go)) return go;
  }
  return nullptr;
}
