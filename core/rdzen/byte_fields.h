// Fixed-size fields in a stated byte order: data files and save records are little-endian,
// a few blocks (the protection table of a save) big-endian, whatever the host is.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

enum class ByteOrder { kLittle, kBig };

// Integers of 1, 2, 4 or 8 bytes (bool excepted) and float or double.
template <typename T>
concept FixedField = (std::is_integral_v<T> && !std::is_same_v<T, bool>) ||
                     std::is_same_v<T, float> || std::is_same_v<T, double>;

namespace byte_fields {

template <size_t kSize>
struct Raw;
template <>
struct Raw<1> {
  using type = uint8_t;
};
template <>
struct Raw<2> {
  using type = uint16_t;
};
template <>
struct Raw<4> {
  using type = uint32_t;
};
template <>
struct Raw<8> {
  using type = uint64_t;
};

template <typename U>
constexpr U Swapped(U value) {
  if constexpr (sizeof(U) == 1) return value;
  if constexpr (sizeof(U) == 2) return __builtin_bswap16(value);
  if constexpr (sizeof(U) == 4) return __builtin_bswap32(value);
  if constexpr (sizeof(U) == 8) return __builtin_bswap64(value);
}

constexpr bool NeedsSwap(ByteOrder order) {
  return (order == ByteOrder::kBig) != (std::endian::native == std::endian::big);
}

}  // namespace byte_fields

template <FixedField T>
inline T LoadField(const void* bytes, ByteOrder order) {
  using U = typename byte_fields::Raw<sizeof(T)>::type;
  U raw;
  memcpy(&raw, bytes, sizeof raw);
  if (byte_fields::NeedsSwap(order)) raw = byte_fields::Swapped(raw);
  return std::bit_cast<T>(raw);
}

template <FixedField T>
inline void StoreField(void* bytes, T value, ByteOrder order) {
  using U = typename byte_fields::Raw<sizeof(T)>::type;
  U raw = std::bit_cast<U>(value);
  if (byte_fields::NeedsSwap(order)) raw = byte_fields::Swapped(raw);
  memcpy(bytes, &raw, sizeof raw);
}
