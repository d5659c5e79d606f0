#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace anim_test {

/// Frames of 1/8 s: exact in binary, so "reached at this frame" is free of rounding.
inline constexpr double kFrame = 0.125;

/// Receives animation events and writes "operation@frame" into a journal.
struct EventSink : platform::Component {
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  /// Switches the object's animators off from an event, as a ragdoll does.
  bool disableOnHit = false;

  void Note(const char* what) { journal->push_back(std::string(what) + "@" + std::to_string(engine->time.frameCount)); }
  void Hit();
  void End() { Note("End"); }
  void Step() { Note("Step"); }
  void Begin() { Note("Begin"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }

  const platform::OperationTable* Operations() const override {
    static const platform::OperationTable table = platform::OperationTable::Of<EventSink>(
        {{"Hit", &EventSink::Hit}, {"End", &EventSink::End}, {"Step", &EventSink::Step}, {"Begin", &EventSink::Begin}});
    return &table;
  }

  /// The journal without the per-frame hook lines.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& l : *journal)
      if (l.rfind("Update", 0) != 0 && l.rfind("LateUpdate", 0) != 0) out.push_back(l);
    return out;
  }
};

}  // namespace anim_test
