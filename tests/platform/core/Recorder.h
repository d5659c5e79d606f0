/*
 * Supplies a component for lifecycle tests that turns hook calls into text. Recorders given the
 * same journal write into one list, so the order of hooks across several objects can be compared
 * directly.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

/// A component that writes "name:Hook" into a shared journal for every hook it receives.
struct Recorder : platform::Component {
  std::shared_ptr<std::vector<std::string>> journal;
  std::string label;

  Recorder(std::shared_ptr<std::vector<std::string>> j, std::string l) : journal(std::move(j)), label(std::move(l)) {}

  void Note(const char* hook) {
    // A recorder with a null journal stays silent.
    if (journal) journal->push_back(label + ":" + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Journal and label go through the constructor because Awake can run before AddComponent returns;
// setting them afterwards would lose the first lines.
inline Recorder* AddRecorder(platform::GameObject* go, std::shared_ptr<std::vector<std::string>> j,
                             std::string label) {
  return go->AddComponent<Recorder>(std::move(j), std::move(label));
}

}  // namespace testing_support
