#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The three kinds of look the shop sells; the runner wears one of each at a time.
enum class OutfitKind : int32_t {
  Body = 0,
  Headwear = 1,
  Beam = 2,
};

inline constexpr int kOutfitKindCount = 3;

inline std::span<const char* const> enumNames(OutfitKind) {
  static constexpr const char* kNames[] = {"Body", "Headwear", "Beam"};
  return kNames;
}

inline std::string_view OutfitKindName(OutfitKind kind) {
  const auto names = enumNames(kind);
  const auto index = static_cast<int32_t>(kind);
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : "";
}
