// Record text: the text form of a parameter record, shared by preset files, the preferences file
// and live-object data.
//
//   "$" TAB <record name> CR LF
//   <key> TAB <value> CR LF        one line per field, in the writer's key order
//
// A record ends where the next line begins with "$" or where the text ends. Numbers use "." as
// the decimal point whatever the process locale; reals carry six decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaleidon {

// The value code of a field: how it is stored in the record and written in the text.
enum RecordFieldType : int32_t {
  RecordLong = 0,             // int32, decimal
  RecordShort = 1,            // int16, decimal
  RecordPString = 4,          // length-prefixed string of at most 255 bytes (256 bytes in all)
  RecordPStringFromUtf8 = 5,  // as RecordPString, in the platform encoding; read only
  RecordBool = 6,             // int32 flag, "1" or "0"
  RecordFloat = 7,            // float, six decimals
  RecordReal = 8,             // double, six decimals
  RecordFixed = 9,            // int32 holding 16.16 fixed point, written as a real
  RecordULong = 10,           // uint32, decimal
  RecordInt = 11,             // int32, decimal
  RecordPoint = 12,           // two doubles "h,v"
  RecordColor = 13,           // HostColor: "kind,c1,c2,c3,c4"
};
// Codes 2 and 3 are never written; reading them leaves the field alone but counts the key as found.

constexpr size_t kMaxRecordKeyBytes = 255;
constexpr size_t kMaxRecordValueBytes = 511;
constexpr size_t kMaxRecordNameBytes = 255;

// Appends the header line "$" TAB name CR LF. CR, LF and TAB in the name become blanks, so that a
// name can never end its line early or open a record boundary; the name is cut to
// kMaxRecordNameBytes at a UTF-8 character boundary.
void BeginRecord(std::string& text, std::string_view name);

// Appends "key TAB value CR LF" with the value formatted from `field` by `type`.
void AppendRecordField(std::string& text, std::string_view key, RecordFieldType type, const void* field);

// The fields of the record that begins a text, found in one pass over it, so that a reader of many
// keys reads the text once: each key's value text without its line end, that of its first line
// where a key repeats. The header line reads as a field with an empty key. Views into the text.
class RecordFields {
 public:
  // Implicit: a reader given a record's text reads its fields.
  RecordFields(std::string_view record);
  std::optional<std::string_view> Find(std::string_view key) const;

 private:
  struct Field {
    std::string_view key, value;
  };
  std::vector<Field> fields_;  // by key, one for each
};

// The value text of `key` in the record that begins `record`, without its line end.
std::optional<std::string_view> FindRecordField(std::string_view record, std::string_view key);

// Parses the value of `key` into `field` by `type`. True when the key was found, also when its
// value did not parse (the field is then left unchanged); false and the field unchanged when the
// key is missing. A whole number beyond the field's type is held at the type's nearer end; any
// other value that does not fit the field (a real beyond its type, a string of more than 255
// bytes, a value of more than kMaxRecordValueBytes) leaves the field unchanged.
bool ReadRecordField(const RecordFields& record, std::string_view key, RecordFieldType type, void* field);
bool ReadRecordField(std::string_view record, std::string_view key, RecordFieldType type, void* field);

// True when every line of `text` keeps the format's limits: a key of at most kMaxRecordKeyBytes,
// a value of at most kMaxRecordValueBytes.
bool RecordTextWithinLimits(std::string_view text);

}  // namespace kaleidon
