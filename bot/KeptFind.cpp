#include "bot/KeptFind.h"

using namespace platform;

GameObject* KeptFind::Get() {
  if (!searched_ || version_ != engine_.ObjectsVersion()) {
    found_.clear();
    for (GameObject* go : engine_.AllObjects())
      if (Matches(*go)) found_.emplace_back(go);
    version_ = engine_.ObjectsVersion();
    searched_ = true;
  }
  for (const Ref<GameObject>& ref : found_) {
    GameObject* go = ref.get();
    if (go && go->ActiveInHierarchy() && Matches(*go)) return go;
  }
  return nullptr;
}
