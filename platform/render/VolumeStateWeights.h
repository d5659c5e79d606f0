#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Animator;
class PostProcessVolume;

/// One key of a weight curve: the weight at a time into the state, in seconds.
struct WeightKey {
  float time = 0.0f;
  float weight = 0.0f;
};

/// The weight curve of one animator state.
struct StateWeightCurve {
  /// State name as in the animator's controller.
  std::string state;
  /// Keys in time order; linear between keys, held before the first and after the last.
  std::vector<WeightKey> keys;
};

/// Writes a post-processing volume's weight from the state an animator plays, late in every frame
/// (after animation): a screen effect keyed like the rest of the state's animation. States without a
/// curve leave the weight as it is.
class VolumeStateWeights : public Component {
 public:
  /// The animator followed; the one on the same object when left empty.
  Ref<Animator> animator;
  /// The volume written; the one on the same object when left empty.
  Ref<PostProcessVolume> volume;
  /// Curves by state.
  std::vector<StateWeightCurve> curves;

  void Start() override;
  void LateUpdate() override;

  /// Weight of a curve at a time into its state.
  static float Sample(const StateWeightCurve& curve, float seconds);
};

}  // namespace platform
