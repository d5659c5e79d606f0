#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

/// Tag of the HUD prompts that the use control answers ("Press to buy MP5 (1000)").
inline constexpr const char* kPromptTag = "Prompt";

/// Names the control in front of every prompt on show (objects tagged kPromptTag): "[E] " with
/// the keyboard, the pad's button with a game controller, nothing on a touch screen. Runs late in
/// the frame, after the stations have written their texts; a text written again gets its key
/// again, and one it already marked is left alone.
class PromptKeys : public platform::Behaviour {
 public:
  /// The action whose control the prompts name.
  std::string action = "Use";

  void LateUpdate() override;

  /// The text with any hint of ours taken off its front.
  static std::string Bare(const std::string& text);

 private:
  // The objects tagged as prompts, active or not, in the scene's order: found again only when
  // objects come, go or change tags.
  std::vector<platform::Ref<platform::GameObject>> tagged_;
  std::uint64_t taggedVersion_ = 0;
  bool found_ = false;
};
