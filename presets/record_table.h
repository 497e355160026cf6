// Key tables: a record codec as a list of (key, value code, field) in the writer's key order.
// Every feature codec writes its table and reads it back, then applies its own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sdk/suites/action_manager.h"
#include "platform/sdk/types.h"
#include "presets/record_text.h"
#include "presets/records/record_common.h"

namespace kaleidon {

// How panels show a field's number and actions carry it; the record keeps fractions, radians and
// points.
enum class Shown : uint8_t {
  kAsKept,   // flags, choices and plain numbers
  kWhole,    // a count, typed and shown as a whole number
  kPercent,  // a fraction shown times 100; actions carry it in '#Prc'
  kDegrees,  // radians shown in degrees; actions carry them in '#Ang'
  kPoints,   // a length in points shown in the ruler unit; actions carry it in '#Pxl'
};

// A record's number shown to the user, and back, with the conversions of the host's real math.
constexpr double ShownFromRecord(Shown shown, double value) {
  switch (shown) {
    case Shown::kPercent: return value * 100;
    case Shown::kDegrees: return value * (180.0 / std::numbers::pi);
    default: return value;
  }
}
constexpr double RecordFromShown(Shown shown, double value) {
  switch (shown) {
    case Shown::kPercent: return value / 100;
    case Shown::kDegrees: return value * (std::numbers::pi / 180.0);
    default: return value;
  }
}

// No bound: a reader's guard that is open on one side.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// One parameter of a record, declared once: its key and field in the record text, the range a
// panel keeps what a user types in, what a reader (a preset file, a live object, a replayed action)
// takes, its built-in default, its key in the feature's recorded action and its panel control.
//
// A reader takes every finite number, also one the panel would not offer: the feature defines what
// it makes of it (a count of 0 makes no copies, an angle past a half turn is an angle). A row guards
// only what the feature cannot take: a number that is a divisor, sizes memory or work, or would
// make what no document holds (an ink outside 0..1, a stroke width below 0) is held at the bound
// (Guard); a number whose feature has no result of its own past the panel's range is held to that
// range, as the panel holds it (HeldToRange); a choice whose feature names no other value is
// refused (OneOf).
struct RecordKey {
  // What a reader does with a number beyond the bounds it takes.
  enum class Beyond : uint8_t { kHeld, kRefused };

  const char* key;
  RecordFieldType type;
  size_t offset;                      // of the field in the record
  std::optional<double> whenMissing;  // what a reader or a replay gives the field when the key is missing
  bool ranged = false;
  double low = 0, high = 0;  // the panel's range, in the record's units
  double readLow = -kUnbounded, readHigh = kUnbounded;  // what a reader takes, in the record's units
  Beyond beyond = Beyond::kHeld;
  bool choice = false;  // a choice of a list, recorded enumerated
  Shown shown = Shown::kAsKept;
  std::optional<double> byDefault = std::nullopt;  // in the record's units
  uint32_t action = 0;      // the key in the recorded action; 0: not recorded
  uint32_t actionType = 0;  // the type the recording writes and the replay reads
  const char* actionLabel = "";  // the key's label where the host shows the action; empty: not shown
  uint32_t actionDeclared = 0;   // the type the host is told of, when not `actionType`
  // Recorded and replayed only while the int32 field at this offset is not 0.
  std::optional<size_t> actionWhile = std::nullopt;
  int32_t control = 0;   // the panel's control of the value
  int32_t controlV = 0;  // a point's: the control of its second part (v)
  double step = 0;      // a spin button's click, in shown units
  int32_t digits = 0;   // decimals of the shown number
  bool spinWhole = false;  // a spin click steps the whole-number part of the number shown
  const char* dictionary = nullptr;  // the key in a live effect's parameter dictionary; null: not kept there
  std::optional<double> otherReadsAs = std::nullopt;  // a stored choice outside the list counts as this

  constexpr RecordKey Missing(double value) const {
    RecordKey k = *this;
    k.whenMissing = value;
    return k;
  }
  // A number the panel keeps in the range.
  constexpr RecordKey Clamp(double lowest, double highest) const { return Ranged(lowest, highest); }
  // A choice of the list from `lowest` to `highest`, whose feature names no other value: a reader
  // refuses any other number (a file keeps what the field held, a replay ends).
  constexpr RecordKey OneOf(double lowest, double highest) const {
    RecordKey k = Ranged(lowest, highest);
    k.choice = true;
    k.readLow = lowest;
    k.readHigh = highest;
    k.beyond = Beyond::kRefused;
    return k;
  }
  // A choice of the panel's list whose feature says what every other number does (one treated like
  // a listed value, or one that makes nothing): a reader takes it.
  constexpr RecordKey OneOfOrOther(double lowest, double highest) const {
    RecordKey k = Ranged(lowest, highest);
    k.choice = true;
    return k;
  }
  // Numbers the panel shows as the user types them, with the range in those units.
  constexpr RecordKey Whole(double lowest, double highest) const { return Showing(Shown::kWhole, lowest, highest); }
  constexpr RecordKey Percent(double lowest, double highest) const {
    return Showing(Shown::kPercent, lowest, highest);
  }
  constexpr RecordKey Degrees(double lowest, double highest) const {
    return Showing(Shown::kDegrees, lowest, highest);
  }
  constexpr RecordKey Points(double lowest, double highest) const { return Showing(Shown::kPoints, lowest, highest); }
  // What a reader takes beyond the panel's range stops at these bounds, in the record's units: a
  // number past them is held at the nearer one. Each guard says in its row why the feature cannot
  // take more.
  constexpr RecordKey Guard(double lowest, double highest) const {
    RecordKey k = *this;
    k.readLow = lowest;
    k.readHigh = highest;
    k.beyond = Beyond::kHeld;
    return k;
  }
  // What a reader takes is held to the panel's range, as the panel holds what a user types: for a
  // number whose feature has no result of its own beyond that range. Follows the range.
  constexpr RecordKey HeldToRange() const { return Guard(low, high); }
  // The built-in default, as the record keeps it.
  constexpr RecordKey Default(double value) const {
    RecordKey k = *this;
    k.byDefault = value;
    return k;
  }
  // The key of the recorded action; its type follows the field (a real, a flag, a choice
  // enumerated, a count an integer) unless given. A filter's action registers the key with its
  // label (Action(code, label)), shown where the host lists the action unless empty.
  constexpr RecordKey Action(const char (&code)[5], uint32_t type = 0) const {
    RecordKey k = *this;
    k.action = static_cast<uint32_t>(sdk::fourCC(code));
    k.actionType = type != 0 ? type : ActionTypeOfField();
    return k;
  }
  constexpr RecordKey Action(const char (&code)[5], const char* label, uint32_t type = 0) const {
    RecordKey k = Action(code, type);
    k.actionLabel = label;
    return k;
  }
  // The host is told of the key as of this type, though it is recorded and replayed as the row's.
  constexpr RecordKey DeclaredAs(uint32_t type) const {
    RecordKey k = *this;
    k.actionDeclared = type;
    return k;
  }
  // Recorded and replayed only while the flag (or choice) at `flagOffset` is not 0.
  constexpr RecordKey ActionWhile(size_t flagOffset) const {
    RecordKey k = *this;
    k.actionWhile = flagOffset;
    return k;
  }
  // The panel control; an edit also has its spin button's step and its decimals.
  constexpr RecordKey Control(int32_t id, double spinStep = 0, int32_t decimals = 0) const {
    RecordKey k = *this;
    k.control = id;
    k.step = spinStep;
    k.digits = decimals;
    return k;
  }
  // A spin click steps the whole-number part of the number the edit shows.
  constexpr RecordKey SpinWhole() const {
    RecordKey k = *this;
    k.spinWhole = true;
    return k;
  }
  // A point's two controls, its h and its v, with their spin's step and decimals.
  constexpr RecordKey Controls(int32_t h, int32_t v, double spinStep, int32_t decimals) const {
    RecordKey k = Control(h, spinStep, decimals);
    k.controlV = v;
    return k;
  }
  // The key in a live effect's parameter dictionary. The entry's type follows the field: an integer,
  // a real, a boolean; a point is two reals, "key.h" and "key.v". A number read from a dictionary
  // is held to the panel's range.
  constexpr RecordKey Dictionary(const char* name) const {
    RecordKey k = *this;
    k.dictionary = name;
    return k;
  }
  // A choice whose dictionary may hold any number: one outside the list counts as `value`.
  constexpr RecordKey OtherReadsAs(double value) const {
    RecordKey k = *this;
    k.otherReadsAs = value;
    return k;
  }

 private:
  constexpr RecordKey Ranged(double lowest, double highest) const {
    RecordKey k = *this;
    k.ranged = true;
    k.low = lowest;
    k.high = highest;
    return k;
  }
  constexpr RecordKey Showing(Shown how, double lowest, double highest) const {
    RecordKey k = Ranged(RecordFromShown(how, lowest), RecordFromShown(how, highest));
    k.shown = how;
    return k;
  }
  constexpr uint32_t ActionTypeOfField() const {
    if (type == RecordReal || type == RecordFloat || type == RecordFixed) return sdk::kActionReal;
    if (type == RecordBool) return sdk::kActionBoolean;
    return choice ? sdk::kActionEnumerated : sdk::kActionInteger;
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
// row says so, gives it the row's value. Then every field passes its row's gate (AdmitValue),
// also one whose key was missing: a number the gate refuses leaves the field as it was before
// reading, or, when that is no value of the row either, gives it the row's default (or the panel
// range's nearer end). So no field leaves a reader not finite or beyond what its row takes.
void ReadRecordKeys(const RecordFields& text, ParamsHeader& record, std::span<const RecordKey> keys);

// The one gate of a row's numbers, whatever their source (a preset file, a live object, a replayed
// action, a panel, which keeps what is typed in its range first): nothing for a number that is not
// finite or a choice the row refuses; else the number, held within the row's guard.
std::optional<double> AdmitValue(const RecordKey& row, double value);
// A choice's number as its feature counts it: one outside the list is the row's `OtherReadsAs`
// where it has one; any other number is itself.
constexpr double HeldChoice(const RecordKey& row, double value) {
  return row.choice && row.otherReadsAs && (value < row.low || value > row.high) ? *row.otherReadsAs : value;
}

// The row's field as a number, and a number stored into it; a number beyond what the field's type
// holds is brought to the type's nearer limit.
double LoadField(const ParamsHeader& record, const RecordKey& row);
void StoreField(ParamsHeader& record, const RecordKey& row, double value);
// A number stored through the row's gate (AdmitValue); one it refuses leaves the field.
inline void StoreAdmitted(ParamsHeader& record, const RecordKey& row, double value) {
  if (const std::optional<double> admitted = AdmitValue(row, value)) StoreField(record, row, *admitted);
}

// A point row's part (0 its h, 1 its v) as a number, and a number stored into it.
double LoadPart(const ParamsHeader& record, const RecordKey& row, int part);
void StorePart(ParamsHeader& record, const RecordKey& row, int part, double value);

// Gives every row that has a default its default.
void SetRecordDefaults(ParamsHeader& record, std::span<const RecordKey> keys);

// The row of the field at this offset, with this action key or with this panel control; null when
// there is none.
const RecordKey* RowOfField(std::span<const RecordKey> keys, size_t offset);
const RecordKey* RowOfAction(std::span<const RecordKey> keys, uint32_t action);
const RecordKey* RowOfControl(std::span<const RecordKey> keys, int32_t control);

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
