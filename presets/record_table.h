// Key tables: a record codec as a list of (key, value code, field) in the writer's key order.
// Every feature codec writes its table and reads it back, then applies its own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sdk/types.h"
#include "presets/record_text.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey {
  // What a reader does with a number outside the range the panels allow.
  enum class OutOfRange : uint8_t { Clamp, KeepPrevious };

  const char* key;
  RecordFieldType type;
  size_t offset;                      // of the field in the record
  std::optional<double> whenMissing;  // the value a reader gives the field when the key is missing
  bool ranged = false;
  double low = 0, high = 0;
  OutOfRange outOfRange = OutOfRange::Clamp;

  constexpr RecordKey Missing(double value) const {
    RecordKey k = *this;
    k.whenMissing = value;
    return k;
  }
  // A count: values beyond the range are brought to its nearer end.
  constexpr RecordKey Clamp(double lowest, double highest) const { return Ranged(lowest, highest, OutOfRange::Clamp); }
  // A choice: a value outside the range is not taken.
  constexpr RecordKey OneOf(double lowest, double highest) const {
    return Ranged(lowest, highest, OutOfRange::KeepPrevious);
  }

 private:
  constexpr RecordKey Ranged(double lowest, double highest, OutOfRange rule) const {
    RecordKey k = *this;
    k.ranged = true;
    k.low = lowest;
    k.high = highest;
    k.outOfRange = rule;
    return k;
  }
};

// The C++ type a value code stores into.
template <RecordFieldType T>
struct RecordFieldStorage;
template <> struct RecordFieldStorage<RecordLong> { using type = int32_t; };
template <> struct RecordFieldStorage<RecordShort> { using type = int16_t; };
template <> struct RecordFieldStorage<RecordBool> { using type = int32_t; };
template <> struct RecordFieldStorage<RecordFloat> { using type = float; };
template <> struct RecordFieldStorage<RecordReal> { using type = double; };
template <> struct RecordFieldStorage<RecordFixed> { using type = int32_t; };
template <> struct RecordFieldStorage<RecordULong> { using type = uint32_t; };
template <> struct RecordFieldStorage<RecordInt> { using type = int32_t; };
template <> struct RecordFieldStorage<RecordPoint> { using type = sdk::RealPoint; };
template <> struct RecordFieldStorage<RecordColor> { using type = HostColor; };

template <RecordFieldType T, class Field>
consteval size_t CheckedFieldOffset(size_t offset) {
  using Storage = typename RecordFieldStorage<T>::type;
  // Some records keep signed 32-bit counts that their text carries as unsigned numbers.
  static_assert(std::is_same_v<Field, Storage> ||
                    (T == RecordULong && std::is_same_v<Field, int32_t>),
                "the field's type does not match its value code");
  return offset;
}

// One table row; the field's type is checked against the value code at compile time.
#define KALEIDON_KEY(Record, key, type, field)                                                        \
  ::kaleidon::RecordKey {                                                                            \
    key, ::kaleidon::type,                                                                           \
        ::kaleidon::CheckedFieldOffset<::kaleidon::type,                                             \
                                       std::remove_cvref_t<decltype(std::declval<Record&>().field)>>( \
            offsetof(Record, field)),                                                                \
        std::nullopt                                                                                 \
  }

// The header line: the record's preset name when `withName` is set (preset and preferences
// files), else empty (live-object data).
void BeginRecordFor(std::string& text, const ParamsHeader& record, bool withName);
// One line per key of the table, in table order.
void AppendRecordKeys(std::string& text, const ParamsHeader& record, std::span<const RecordKey> keys);
// Both of the above.
void WriteRecordKeys(std::string& text, const ParamsHeader& record, bool withName,
                     std::span<const RecordKey> keys);

// Reads every key of the table into the record; a missing key leaves its field alone or, when the
// row says so, gives it the row's value. Numbers outside a row's range are then clamped or not
// taken, as the row says, so that no count or index leaves the range the panels allow.
void ReadRecordKeys(std::string_view text, ParamsHeader& record, std::span<const RecordKey> keys);

// The record's preset name as text, bounded by its field.
std::string_view PresetNameOf(const ParamsHeader& record);
std::string_view PresetFileNameOf(const ParamsHeader& record);
void SetPresetName(ParamsHeader& record, std::string_view name);
void SetPresetFileName(ParamsHeader& record, std::string_view name);

// Milliseconds since the system started, with bit 31 cleared: the seed of new defaults.
int32_t DefaultSeed();
// Degrees to radians, as the host's real-math conversion does.
constexpr double Radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

}  // namespace kaleidon
