/*
 * Maps parameter records to and from record text through tables of RecordKey rows, each naming a
 * field by byte offset and type. Writing emits the record's opening and then each row in table
 * order. Reading fills each field from the parsed text, or from the row's whenMissing value when
 * the key is absent. It then passes every non-string field through Admit, which replaces a refused
 * number by the field's previous bytes, the row default or a range end. The typed helpers convert
 * doubles into each field type with clamping. The bounded-text helpers keep the name fields
 * terminated.
 */
#include "presets/record_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/win/machine.h"
#include "presets/text_encoding.h"

namespace kaleidon {
namespace {

// A number into a field of type `Field`, brought first within what the type holds: a cast of a
// number beyond it (or of NaN) into an integer is undefined.
template <class Field>
void Store(void* field, double value) {
  // Integers: NaN becomes 0, then the value is clamped to the type, e.g. 70000 into int16_t stores
  // 32767.
  if constexpr (std::is_integral_v<Field>) {
    if (std::isnan(value)) value = 0;
    value = std::clamp<double>(value, std::numeric_limits<Field>::lowest(), std::numeric_limits<Field>::max());
  } else if constexpr (std::is_same_v<Field, float>) {
    // An infinity clamps to the float extremes; a NaN passes the clamp unchanged and stays NaN as
    // a float.
    value = std::clamp<double>(value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
  }
  *static_cast<Field*>(field) = static_cast<Field>(value);
}

void StoreNumber(void* field, RecordFieldType type, double value) {
  switch (type) {
    case RecordShort: Store<int16_t>(field, value); break;
    case RecordULong: Store<uint32_t>(field, value); break;
    case RecordFloat: Store<float>(field, value); break;
    case RecordReal: Store<double>(field, value); break;
    // A single number given for a point goes into both of its doubles.
    case RecordPoint: static_cast<double*>(field)[0] = static_cast<double*>(field)[1] = value; break;
    // Every other type, including RecordLong-like defaults, is handled as a signed 32-bit field.
    default: Store<int32_t>(field, value); break;
  }
}

template <class Field>
double Load(const void* field) {
  return static_cast<double>(*static_cast<const Field*>(field));
}

double LoadNumber(const void* field, RecordFieldType type) {
  switch (type) {
    case RecordShort: return Load<int16_t>(field);
    case RecordULong: return Load<uint32_t>(field);
    case RecordFloat: return Load<float>(field);
    case RecordReal: return Load<double>(field);
    default: return Load<int32_t>(field);
  }
}

// The bytes of a field that the gate checks; 0 for strings, which it leaves alone.
size_t CheckedSize(RecordFieldType type) {
  switch (type) {
    case RecordPString:
    case RecordPStringFromUtf8: return 0;
    case RecordShort: return sizeof(int16_t);
    case RecordReal: return sizeof(double);
    case RecordPoint: return sizeof(sdk::RealPoint);
    case RecordColor: return sizeof(HostColor);
    default: return sizeof(int32_t);
  }
}

// The reals of a point or a colour.
std::span<double> RealsOf(void* field, RecordFieldType type) {
  // A point is treated as two consecutive doubles.
  if (type == RecordPoint) return {static_cast<double*>(field), 2};
  if (type == RecordColor) return static_cast<HostColor*>(field)->c;
  return {};
}

// After reading: the field's number through the gate. A refused number gives back `previous` (the
// field's bytes before reading) when the gate takes that, else the row's default, the panel range's
// nearer end or the number the guard takes nearest 0. A point or a colour with a real that is not
// finite keeps what it held, its reals that are not finite then 0.
void Admit(void* field, const RecordKey& key, const void* previous) {
  // Points and colours are checked only for finiteness; no range applies to them.
  if (const std::span<double> reals = RealsOf(field, key.type); !reals.empty()) {
    if (std::all_of(reals.begin(), reals.end(), [](double r) { return std::isfinite(r); })) return;
    // The restored bytes may themselves hold non-finite reals, hence the zeroing. E.g. read (inf,
    // 2) over previous (1, NaN) gives (1, NaN), then (1, 0).
    std::memcpy(field, previous, CheckedSize(key.type));
    for (double& r : reals)
      if (!std::isfinite(r)) r = 0;
    return;
  }
  const double value = LoadNumber(field, key.type);
  if (const std::optional<double> admitted = AdmitValue(key, value)) {
    // Only a clamped value is written back; e.g. range 0..100 with clamping turns 150 into 100.
    if (*admitted != value) StoreNumber(field, key.type, *admitted);
  } else if (const double before = LoadNumber(previous, key.type); AdmitValue(key, before)) {
    StoreNumber(field, key.type, before);
  } else if (key.byDefault) {
    StoreNumber(field, key.type, *key.byDefault);
  } else if (key.ranged) {
    // NaN or a value below low takes low; anything else takes high. With 0..100, -5 gives 0 and
    // 250 gives 100.
    StoreNumber(field, key.type, std::isnan(value) || value < key.low ? key.low : key.high);
  } else {
    // The read range's point nearest 0: range 10..20 gives 10, and -20..-5 gives -5.
    StoreNumber(field, key.type, std::clamp(0.0, key.readLow, key.readHigh));
  }
}

// strnlen stops at the field's size when the field holds no terminator.
std::string_view BoundedText(const char* field, size_t size) { return {field, strnlen(field, size)}; }

void StoreBoundedText(char* field, size_t size, std::string_view text) {
  // At most size - 1 bytes are taken so a terminator always fits. The memset also clears the tail
  // left by a longer old name.
  const size_t n = Utf8PrefixLength(text, size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

}  // namespace

void BeginRecordFor(std::string& text, const ParamsHeader& record, bool withName) {
  // With withName false, the record opens with an empty name.
  BeginRecord(text, withName ? PresetNameOf(record) : std::string_view());
}

void AppendRecordKeys(std::string& text, const ParamsHeader& record, std::span<const RecordKey> keys) {
  // Row offsets count bytes from the start of the header, which begins every full parameter
  // record.
  const auto* base = reinterpret_cast<const unsigned char*>(&record);
  for (const RecordKey& key : keys) AppendRecordField(text, key.key, key.type, base + key.offset);
}

void WriteRecordKeys(std::string& text, const ParamsHeader& record, bool withName,
                     std::span<const RecordKey> keys) {
  BeginRecordFor(text, record, withName);
  AppendRecordKeys(text, record, keys);
}

void ReadRecordKeys(const RecordFields& text, ParamsHeader& record, std::span<const RecordKey> keys) {
  auto* base = reinterpret_cast<unsigned char*>(&record);
  for (const RecordKey& key : keys) {
    void* field = base + key.offset;
    const size_t checked = CheckedSize(key.type);
    // Sized for the largest checked field; no CheckedSize may exceed sizeof(HostColor).
    alignas(HostColor) unsigned char previous[sizeof(HostColor)];
    std::memcpy(previous, field, checked);
    // whenMissing applies only when the key is absent from the text; a value that is present but
    // refused is left to Admit.
    if (!ReadRecordField(text, key.key, key.type, field) && key.whenMissing) {
      StoreNumber(field, key.type, *key.whenMissing);
    }
    // Strings report 0 checked bytes and skip the gate.
    if (checked != 0) Admit(field, key, previous);
  }
}

std::optional<double> AdmitValue(const RecordKey& row, double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Outside the read range, a kRefused row rejects the value; any other row clamps it to the
  // range.
  if (value < row.readLow || value > row.readHigh) {
    if (row.beyond == RecordKey::Beyond::kRefused) return std::nullopt;
    value = std::clamp(value, row.readLow, row.readHigh);
  }
  return value;
}

double LoadField(const ParamsHeader& record, const RecordKey& row) {
  return LoadNumber(reinterpret_cast<const unsigned char*>(&record) + row.offset, row.type);
}

void StoreField(ParamsHeader& record, const RecordKey& row, double value) {
  StoreNumber(reinterpret_cast<unsigned char*>(&record) + row.offset, row.type, value);
}

double LoadPart(const ParamsHeader& record, const RecordKey& row, int part) {
  const auto* point = reinterpret_cast<const sdk::RealPoint*>(reinterpret_cast<const unsigned char*>(&record) + row.offset);
  // Part 0 is h; every other part is v.
  return part == 0 ? point->h : point->v;
}

void StorePart(ParamsHeader& record, const RecordKey& row, int part, double value) {
  auto* point = reinterpret_cast<sdk::RealPoint*>(reinterpret_cast<unsigned char*>(&record) + row.offset);
  (part == 0 ? point->h : point->v) = value;
}

void SetRecordDefaults(ParamsHeader& record, std::span<const RecordKey> keys) {
  // Rows without a default keep whatever the field holds.
  for (const RecordKey& key : keys)
    if (key.byDefault) StoreField(record, key, *key.byDefault);
}

const RecordKey* RowOfField(std::span<const RecordKey> keys, size_t offset) {
  for (const RecordKey& key : keys)
    if (key.offset == offset) return &key;
  return nullptr;
}

const RecordKey* RowOfAction(std::span<const RecordKey> keys, uint32_t action) {
  // Action 0 never matches, and the first matching row wins.
  for (const RecordKey& key : keys)
    if (action != 0 && key.action == action) return &key;
  return nullptr;
}

const RecordKey* RowOfControl(std::span<const RecordKey> keys, int32_t control) {
  // A control matches either of the row's two control ids. Control 0 never matches, and the first
  // matching row wins.
  for (const RecordKey& key : keys)
    if (control != 0 && (key.control == control || key.controlV == control)) return &key;
  return nullptr;
}

std::string_view PresetNameOf(const ParamsHeader& record) {
  return BoundedText(record.presetName, sizeof record.presetName);
}

std::string_view PresetFileNameOf(const ParamsHeader& record) {
  return BoundedText(record.presetFileName, sizeof record.presetFileName);
}

void SetPresetName(ParamsHeader& record, std::string_view name) {
  StoreBoundedText(record.presetName, sizeof record.presetName, name);
}

void SetPresetFileName(ParamsHeader& record, std::string_view name) {
  StoreBoundedText(record.presetFileName, sizeof record.presetFileName, name);
}

// The tick count is masked to 31 bits, so the seed is never negative.
int32_t DefaultSeed() { return static_cast<int32_t>(win::tickCount() & 0x7fffffffu); }

}  // namespace kaleidon
