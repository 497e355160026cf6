#include "presets/record_table.h"

#include <cmath>
#include <cstring>

#include "platform/win/machine.h"
#include "presets/text_encoding.h"

namespace kaleidon {
namespace {

template <class Field>
void Store(void* field, double value) {
  *static_cast<Field*>(field) = static_cast<Field>(value);
}

void StoreNumber(void* field, RecordFieldType type, double value) {
  switch (type) {
    case RecordShort: Store<int16_t>(field, value); break;
    case RecordULong: Store<uint32_t>(field, value); break;
    case RecordFloat: Store<float>(field, value); break;
    case RecordReal: Store<double>(field, value); break;
    case RecordPoint: static_cast<double*>(field)[0] = static_cast<double*>(field)[1] = value; break;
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

// The field's value brought into the row's range; `previous` is its value before reading.
void KeepInRange(void* field, const RecordKey& key, double previous) {
  const double value = LoadNumber(field, key.type);
  if (value >= key.low && value <= key.high) return;
  if (key.outOfRange == RecordKey::OutOfRange::KeepPrevious && previous >= key.low && previous <= key.high) {
    StoreNumber(field, key.type, previous);
  } else {
    StoreNumber(field, key.type, std::isnan(value) || value < key.low ? key.low : key.high);
  }
}

std::string_view BoundedText(const char* field, size_t size) { return {field, strnlen(field, size)}; }

void StoreBoundedText(char* field, size_t size, std::string_view text) {
  const size_t n = Utf8PrefixLength(text, size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

}  // namespace

void BeginRecordFor(std::string& text, const ParamsHeader& record, bool withName) {
  BeginRecord(text, withName ? PresetNameOf(record) : std::string_view());
}

void AppendRecordKeys(std::string& text, const ParamsHeader& record, std::span<const RecordKey> keys) {
  const auto* base = reinterpret_cast<const unsigned char*>(&record);
  for (const RecordKey& key : keys) AppendRecordField(text, key.key, key.type, base + key.offset);
}

void WriteRecordKeys(std::string& text, const ParamsHeader& record, bool withName,
                     std::span<const RecordKey> keys) {
  BeginRecordFor(text, record, withName);
  AppendRecordKeys(text, record, keys);
}

void ReadRecordKeys(std::string_view text, ParamsHeader& record, std::span<const RecordKey> keys) {
  auto* base = reinterpret_cast<unsigned char*>(&record);
  for (const RecordKey& key : keys) {
    void* field = base + key.offset;
    const double previous = key.ranged ? LoadNumber(field, key.type) : 0;
    if (!ReadRecordField(text, key.key, key.type, field) && key.whenMissing) {
      StoreNumber(field, key.type, *key.whenMissing);
    }
    if (key.ranged) KeepInRange(field, key, previous);
  }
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

int32_t DefaultSeed() { return static_cast<int32_t>(win::tickCount() & 0x7fffffffu); }

}  // namespace kaleidon
