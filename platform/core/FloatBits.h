#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

/// A float's bit pattern. (std::bit_cast would do, but the web build's C++ library lacks it.)
inline std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace platform
