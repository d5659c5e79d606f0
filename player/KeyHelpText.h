#pragma once
#include <cstdint>

#include "platform/core/Engine.h"

/// A help text listing every action with its bound key (and the pad's button), kept up to date
/// when a binding changes.
class KeyHelpText : public platform::Behaviour {
 public:
  /// Which half of the list: 0 the first, 1 the second, -1 all.
  int column = -1;

  void OnEnable() override;
  void Update() override;

 private:
  void Write();
  std::uint32_t seen_ = ~0u;
};
