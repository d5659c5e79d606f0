#pragma once
#include <string_view>

namespace platform {

/// Named layers of scene objects and bit masks over them.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
/// Objects on this layer are skipped by ray casts.
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Ragdoll = 8;
inline constexpr int Player = 9;
/// The held gun: drawn only by the weapon camera, so it never sinks into walls.
inline constexpr int Weapon = 10;
inline constexpr int Count = 32;
/// Every layer.
inline constexpr unsigned AllMask = 0xFFFFFFFFu;
/// The default ray cast mask: every layer but the ignore-ray-cast one.
inline constexpr unsigned DefaultRaycastMask = AllMask & ~(1u << IgnoreRaycast);

/// Layer number of a name, or -1 when unknown.
int NameToLayer(std::string_view name);
/// Name of a layer number, or an empty view.
std::string_view LayerToName(int layer);
/// Bit mask of one layer.
constexpr unsigned Mask(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
}  // namespace Layers

}  // namespace platform
