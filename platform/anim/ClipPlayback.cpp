#include "platform/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Operations.h"
#include "platform/core/FloatBits.h"

namespace platform::anim_detail {

namespace {
// A huge step over a short loop still fires the events of at most this many passes (the last ones).
constexpr double kMaxPassesPerAdvance = 64.0;

bool Loops(const AnimationClip& clip) { return clip.loop && clip.length > 0.0f; }

// Shifts each event by passStart: in a 2 s loop, an event at 0.5 sits at 4.5 in the third pass.
// The window leaves out its start unless inclusiveFrom is set, so two adjoining advances don't
// both report an event on their border.
void Collect(const AnimationClip& clip, double from, double to, bool inclusiveFrom, double passStart,
             std::vector<FiredEvent>& fired) {
  for (const AnimationEvent& e : clip.events) {
    double at = passStart + static_cast<double>(e.time);
    if ((at > from || (inclusiveFrom && at == from)) && at <= to) fired.push_back({&clip, &e});
  }
}
}  // namespace

double WrappedTime(double elapsed, double len) {
  // fmod's exact remainder without its long division: with the whole passes n right, elapsed - n x len
  // is representable, so one fused multiply-add gives it exactly; a quotient rounded up to the
  // next whole pass shows as a negative remainder.
  if (std::signbit(elapsed) || !(elapsed < 0x1p52 * len)) return std::fmod(elapsed, len);
  double passes = std::floor(elapsed / len);
  double r = std::fma(-passes, len, elapsed);
  if (r < 0.0) r = std::fma(-(passes - 1.0), len, elapsed);
  return r;
}

double ClipTimeAt(const AnimationClip& clip, double elapsed) {
  double len = clip.length;
  if (len <= 0.0) return 0.0;
  if (!Loops(clip)) return std::min(elapsed, len);
  return WrappedTime(elapsed, len);
}

double NormalizedAt(const AnimationClip& clip, double elapsed) {
  double len = clip.length;
  if (len <= 0.0) return 1.0;
  if (!Loops(clip)) return std::min(elapsed / len, 1.0);
  return elapsed / len;
}

bool Finished(const AnimationClip& clip, const ClipCursor& cursor) {
  // A clip without length is finished at once, even with its loop flag set, because Loops demands
  // a positive length.
  return !Loops(clip) && cursor.elapsed >= std::max(0.0, static_cast<double>(clip.length));
}

void AdvanceTo(const AnimationClip& clip, ClipCursor& cursor, double to, std::vector<FiredEvent>& fired) {
  double from = cursor.elapsed;
  bool fresh = cursor.fresh;
  double len = std::max(0.0, static_cast<double>(clip.length));
  if (!Loops(clip)) {
    to = std::min(to, len);
    if (to > from || fresh) Collect(clip, from, to, fresh, 0.0, fired);
  } else if (to > from || fresh) {
    // With a 2 s loop going from 1.5 to 4.5, the passes are 0 to 2, and an event at time 0 fires
    // at 2.0 and again at 4.0.
    double firstPass = std::floor(from / len);
    double lastPass = std::floor(to / len);
    if (lastPass - firstPass > kMaxPassesPerAdvance) {
      firstPass = lastPass - kMaxPassesPerAdvance;
      from = firstPass * len;
      // The new start lies on a seam, so events exactly there must count. For a 1 s loop going
      // from 0 to 100.5, from becomes 36.0.
      fresh = true;
    }
    // An event at the end of a pass and one at the start of the next both sit at the seam.
    for (double pass = firstPass - 1.0; pass <= lastPass; pass += 1.0) {
      // Pass -1 would place an event at the clip's very end at 0, where a fresh cursor would
      // wrongly fire it.
      if (pass < 0.0) continue;
      Collect(clip, from, to, fresh, pass * len, fired);
    }
  }
  // Never moves the cursor back, and clears fresh even if no event was due.
  cursor.elapsed = std::max(cursor.elapsed, to);
  cursor.fresh = false;
}

PoseTargets::ClipEntries& PoseTargets::Of(const AnimationClipPtr& clip) {
  // The clip asked for last is mostly asked for again.
  if (last_ < clips_.size() && clips_[last_].clip == clip) return clips_[last_];
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].clip == clip) {
      last_ = i;
      return clips_[i];
    }
  clips_.push_back({clip, std::vector<Entry>(clip->curves.size())});
  last_ = clips_.size() - 1;
  return clips_.back();
}

Transform* PoseTargets::Find(GameObject& root, ClipEntries& found, std::size_t curve, Log& log) {
  Entry& entry = found.entries[curve];
  const AnimationClip& clip = *found.clip;
  const std::string& path = clip.curves[curve].path;
  Transform* t = path.empty() ? &root.transform : root.transform.Find(path);
  if (!t) {
    if (!entry.reported) {
      entry.reported = true;
      log.Error("animation curve path '" + path + "' of clip '" + clip.name + "' not found below '" + root.name + "'");
    }
    return nullptr;
  }
  entry.target = t->gameObject;
  return t;
}

Transform* PoseTargets::Resolve(GameObject& root, const AnimationClipPtr& clip, std::size_t curve, Log& log) {
  return Target(root, Of(clip), curve, log);
}

const std::vector<SampledPose>& ClipSamples::At(const AnimationClip& clip, float time, std::vector<CurveHint>& hints) {
  // Compared bit for bit: the same bits sample to the same poses.
  const auto bits = FloatBits(time);
  const std::size_t n = clip.curves.size();
  if (valid_ && bits == timeBits_ && poses_.size() == n) return poses_;
  poses_.resize(n);
  hints.resize(n);
  for (std::size_t i = 0; i < n; ++i) clip.SampleInto(i, time, hints[i], poses_[i]);
  timeBits_ = bits;
  valid_ = true;
  return poses_;
}

void AddMissingReceivers(const GameObject& object, const AnimationClip& clip, std::vector<std::string>& missing) {
  for (const auto& e : clip.events) {
    bool found = std::any_of(object.Components().begin(), object.Components().end(), [&](const auto& c) {
      const OperationTable* table = c->Operations();
      return table && table->Find(e.operation);
    });
    // Checks the whole list passed in, so calls for several clips can share it without duplicates.
    if (!found && std::find(missing.begin(), missing.end(), e.operation) == missing.end())
      missing.push_back(e.operation);
  }
}

SampledPose BlendPoses(const SampledPose& a, const SampledPose& b, float w) {
  SampledPose out;
  auto vec = [w](const std::optional<Vector3>& x, const std::optional<Vector3>& y) -> std::optional<Vector3> {
    if (x && y) return Vector3::Lerp(*x, *y, w);
    // A part that neither pose has stays empty, and ApplyPose then leaves it untouched.
    return x ? x : y;
  };
  out.position = vec(a.position, b.position);
  out.scale = vec(a.scale, b.scale);
  if (a.rotation && b.rotation) out.rotation = Quaternion::Slerp(*a.rotation, *b.rotation, w);
  else out.rotation = a.rotation ? a.rotation : b.rotation;
  return out;
}

}  // namespace platform::anim_detail
