#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

/// What Engine::Find (or FindWithTag) gives for one name (or tag), asked for every frame: the
/// objects of that name, active or not, are kept, and each ask picks the first active one among
/// them. Names are given as objects are made, so when objects come only the new ones are looked at;
/// a change of tags has every object looked at again for a tag.
class KeptFind {
 public:
  enum class By { Name, Tag };

  KeptFind(platform::Engine& engine, By by, std::string key) : engine_(engine), by_(by), key_(std::move(key)) {}

  /// The first active object of the name or tag, or null.
  platform::GameObject* Get();

 private:
  bool Matches(const platform::GameObject& go) const { return (by_ == By::Name ? go.name : go.Tag()) == key_; }

  platform::Engine& engine_;
  By by_;
  std::string key_;
  std::vector<platform::Ref<platform::GameObject>> found_;
  std::uint64_t version_ = 0;
  std::uint64_t tags_ = 0;
  std::uint64_t made_ = 0;
  bool searched_ = false;
};
