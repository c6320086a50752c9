#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace fb {

// One value of a trace field: null, bool, integer, floating-point, text or a list of numbers.
// Text and lists are views: a value lives only for the call that writes it, so building a
// line never copies them.
class TraceValue {
 public:
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string_view, std::span<const float>>;

  TraceValue() = default;
  TraceValue(std::nullptr_t) {}
  TraceValue(bool value) : storage_(value) {}

  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) TraceValue(T value)
      : storage_(static_cast<std::int64_t>(value)) {}

  template <class T>
  requires std::is_floating_point_v<T> TraceValue(T value) : storage_(static_cast<double>(value)) {}

  // Without these a string literal would pick the bool constructor.
  TraceValue(const char* text) {
    if (text != nullptr) storage_ = std::string_view(text);
  }
  TraceValue(std::string_view text) : storage_(text) {}
  TraceValue(const std::string& text) : storage_(std::string_view(text)) {}
  // Written as a JSON array ([x, y, z] for a position).
  TraceValue(std::span<const float> numbers) : storage_(numbers) {}

  template <class T>
  TraceValue(const std::optional<T>& value) {
    if (value) *this = TraceValue(*value);
  }

  const Storage& storage() const { return storage_; }
  bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }

 private:
  Storage storage_;
};

struct TraceField {
  const char* key;
  TraceValue value;
};

}  // namespace fb
