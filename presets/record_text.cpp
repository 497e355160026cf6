/*
 * Writes parameter records as text and reads them back. The writers (BeginRecord,
 * AppendRecordField) format each value by its code with std::to_chars, so numbers never depend on
 * the process locale, and they turn tabs and line ends inside names and strings into blanks.
 * RecordFields splits a record's text into key and value views in one pass and sorts them for
 * binary search. ReadRecordField looks a key up there and hands its text to ParseValue, which
 * reads it with ValueScanner's leading-number rules and stores it only when it fits the field. The
 * views point into the caller's text, which must outlive the RecordFields.
 */
#include "presets/record_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "presets/leading_number.h"
#include "presets/records/record_common.h"
#include "presets/text_encoding.h"

namespace kaleidon {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Fixed notation with six decimals: 0.5 becomes "0.500000", and -45 degrees in radians becomes
// "-0.785398".
void AppendReal(std::string& text, double value) {
  char buffer[400];  // the widest double printed with six decimals takes 317 characters
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  text.append(buffer, result.ptr);
}

template <class Int>
void AppendInteger(std::string& text, Int value) {
  // 24 characters hold any 64-bit integer with its sign; the int16, int32 and uint32 values
  // written here need at most 11.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// A cursor over a value text that reads numbers as every text is read (presets/leading_number.h):
// leading white space is skipped, the longest number is taken and what follows is left for the
// caller.
class ValueScanner {
 public:
  explicit ValueScanner(std::string_view text) : rest_(text) {}

  // A whole number beyond what `Int` holds, also a negative one for an unsigned type, is held at
  // the type's nearer end.
  template <class Int>
  bool ReadInteger(Int& out) {
    return Take(ReadLeadingWhole<Int>(rest_), out);
  }

  // "nan" and "inf" do not count as numbers: no record may hold a value that no panel can show;
  // neither does a number past a double's range.
  bool ReadReal(double& out) {
    const LeadingReal number = ReadLeadingReal(rest_);
    // A number past a double's range or not finite fails before Take, so neither `out` nor the
    // cursor moves.
    return !number.pastRange && std::isfinite(number.value) && Take(number, out);
  }

  // A literal character, matched without skipping white space.
  bool Expect(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

 private:
  template <class Number>
  bool Take(const LeadingNumber<Number>& number, Number& out) {
    // A length of 0 means no number was found: `out` and the cursor stay as they were, so a failed
    // read changes nothing.
    if (number.length == 0) return false;
    out = number.value;
    rest_.remove_prefix(number.length);
    return true;
  }

  std::string_view rest_;
};

// Takes only as many components as the kind uses: one for gray, four for four-colour, three for
// three-colour, and none for any other kind. The colour is stored only after every component has
// read, so a short text leaves it whole; components the kind does not use keep their old values.
bool ParseColor(std::string_view value, HostColor& color) {
  ValueScanner scan(value);
  int16_t kind = 0;
  if (!scan.ReadInteger(kind)) return false;
  int components = 0;
  switch (kind) {
    case kColorGray: components = 1; break;
    case kColorFourColor: components = 4; break;
    case kColorThreeColor: components = 3; break;
    default: break;
  }
  double c[4] = {0, 0, 0, 0};
  for (int i = 0; i < components; ++i) {
    if (!scan.Expect(',') || !scan.ReadReal(c[i])) return false;
  }
  color.kind = kind;
  for (int i = 0; i < components; ++i) color.c[i] = c[i];
  return true;
}

// Always writes four components, with 0 for those the kind does not use: a gray of 0.5 writes its
// kind, then ",0.500000,0.000000,0.000000,0.000000". ParseColor reads back only the ones its kind
// needs.
void AppendColor(std::string& text, const HostColor& color) {
  double c[4] = {0, 0, 0, 0};
  switch (color.kind) {
    case kColorGray: c[0] = color.c[0]; break;
    case kColorFourColor: std::memcpy(c, color.c, sizeof c); break;
    case kColorThreeColor: c[0] = color.c[0], c[1] = color.c[1], c[2] = color.c[2]; break;
    default: break;
  }
  // The kind is written as a 16-bit number.
  AppendInteger(text, static_cast<int16_t>(color.kind));
  for (double component : c) {
    text += ',';
    AppendReal(text, component);
  }
}

// The caller keeps `bytes` to at most 255, the most one length byte can count; the field then
// takes size + 1 bytes.
void StorePString(unsigned char* field, std::string_view bytes) {
  field[0] = static_cast<unsigned char>(bytes.size());
  std::memcpy(field + 1, bytes.data(), bytes.size());
}

// A real as a float; false when it lies beyond the range of floats.
bool ToFloat(double real, float& out) {
  // Only a finite number too large for a float is refused: 1e39 fails while 1e38 passes.
  if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(real);
  return true;
}

bool ParseValue(std::string_view value, RecordFieldType type, void* field) {
  ValueScanner scan(value);
  switch (type) {
    case RecordLong:
    case RecordInt:
      return scan.ReadInteger(*static_cast<int32_t*>(field));
    case RecordShort:
      return scan.ReadInteger(*static_cast<int16_t*>(field));
    case RecordULong:
      return scan.ReadInteger(*static_cast<uint32_t*>(field));
    // Any text other than exactly "0" reads as set, including " 0", "false" or an empty value;
    // this case never fails.
    case RecordBool:
      *static_cast<int32_t*>(field) = value == "0" ? 0 : 1;
      return true;
    case RecordFloat: {
      double real = 0;
      return scan.ReadReal(real) && ToFloat(real, *static_cast<float*>(field));
    }
    case RecordReal:
      return scan.ReadReal(*static_cast<double*>(field));
    case RecordFixed: {
      double real = 0;
      float single = 0;
      if (!scan.ReadReal(real) || !ToFloat(real, single)) return false;
      // The real is rounded to a float before scaling. For example, 1.5 becomes 98304, while 32768
      // would give 2^31, one past int32's maximum, and is refused.
      const double fixed = std::trunc(static_cast<double>(single) * 65536.0);
      if (!(fixed >= std::numeric_limits<int32_t>::min() && fixed <= std::numeric_limits<int32_t>::max())) {
        return false;
      }
      *static_cast<int32_t*>(field) = static_cast<int32_t>(fixed);
      return true;
    }
    case RecordPoint: {
      double h = 0, v = 0;
      // Both parts must read before either is stored, so "1.5" without ",v" leaves the whole point
      // as it was.
      if (!scan.ReadReal(h) || !scan.Expect(',') || !scan.ReadReal(v)) return false;
      static_cast<double*>(field)[0] = h;
      static_cast<double*>(field)[1] = v;
      return true;
    }
    case RecordColor:
      return ParseColor(value, *static_cast<HostColor*>(field));
    case RecordPString:
      // A string longer than 255 bytes is refused whole rather than cut.
      if (value.size() > 255) return false;
      StorePString(static_cast<unsigned char*>(field), value);
      return true;
    case RecordPStringFromUtf8: {
      std::string converted;
      // An empty value skips the conversion and stores a length of 0.
      if (!value.empty() && !ConvertUtf8ToPlatform(value, 255, converted)) return false;
      StorePString(static_cast<unsigned char*>(field), converted);
      return true;
    }
  }
  return false;  // codes 2 and 3: the field stays as it is
}

}  // namespace

void BeginRecord(std::string& text, std::string_view name) {
  // The name is cut first. Each blanked byte is then replaced one for one, so the cut length
  // holds.
  name = name.substr(0, Utf8PrefixLength(name, kMaxRecordNameBytes));
  text += "$\t";
  for (char c : name) text += (c == '\t' || IsLineEnd(c)) ? ' ' : c;
  text += "\r\n";
}

void AppendRecordField(std::string& text, std::string_view key, RecordFieldType type, const void* field) {
  text.append(key);
  text += '\t';
  switch (type) {
    case RecordLong:
    case RecordInt:
      AppendInteger(text, *static_cast<const int32_t*>(field));
      break;
    case RecordShort:
      AppendInteger(text, *static_cast<const int16_t*>(field));
      break;
    case RecordULong:
      AppendInteger(text, *static_cast<const uint32_t*>(field));
      break;
    case RecordBool:
      // Any nonzero flag writes "1", so a stored 2 reads back as 1.
      text += *static_cast<const int32_t*>(field) != 0 ? '1' : '0';
      break;
    case RecordFloat:
      AppendReal(text, *static_cast<const float*>(field));
      break;
    case RecordReal:
      AppendReal(text, *static_cast<const double*>(field));
      break;
    case RecordFixed:
      // From 16.16 fixed point to a real: 98304 writes "1.500000".
      AppendReal(text, *static_cast<const int32_t*>(field) / 65536.0);
      break;
    case RecordPoint:
      AppendReal(text, static_cast<const double*>(field)[0]);
      text += ',';
      AppendReal(text, static_cast<const double*>(field)[1]);
      break;
    case RecordColor:
      AppendColor(text, *static_cast<const HostColor*>(field));
      break;
    case RecordPString: {
      const auto* bytes = static_cast<const unsigned char*>(field);
      // The length byte bounds the copy to bytes[1] through bytes[bytes[0]], at most 255 of them.
      for (int i = 1; i <= bytes[0]; ++i) {
        const char c = static_cast<char>(bytes[i]);
        text += (c == '\t' || IsLineEnd(c)) ? ' ' : c;
      }
      break;
    }
    case RecordPStringFromUtf8:
      break;  // never written
  }
  text += "\r\n";
}

// Starting at 1 skips the header's "$", so its line "\tname" splits at a tab at position 0 into an
// empty key and the name. A line without a tab is dropped.
RecordFields::RecordFields(std::string_view record) {
  // The first byte is the header's "$"; the header line itself reads as a field with an empty key.
  size_t pos = 1;
  while (pos < record.size()) {
    // Only a "$" at the start of a line ends the record; one inside a value does not.
    if (record[pos] == '$') break;  // the next record begins
    size_t lineEnd = pos;
    while (lineEnd < record.size() && !IsLineEnd(record[lineEnd])) ++lineEnd;
    const std::string_view line = record.substr(pos, lineEnd - pos);
    const size_t tab = line.find('\t');
    if (tab != std::string_view::npos) fields_.push_back({line.substr(0, tab), line.substr(tab + 1)});
    pos = lineEnd;
    // One line break is either one end byte or two end bytes in a row, such as CR LF. A third end
    // byte starts an empty line, which has no tab and is dropped.
    if (pos < record.size()) {
      ++pos;
      if (pos < record.size() && IsLineEnd(record[pos])) ++pos;
    }
  }
  // By key, the first line of each key kept.
  std::stable_sort(fields_.begin(), fields_.end(), [](const Field& a, const Field& b) { return a.key < b.key; });
  // stable_sort keeps each key's lines in text order, and unique keeps the first of each run. So
  // "A\t1" followed by "A\t2" finds "1".
  fields_.erase(std::unique(fields_.begin(), fields_.end(), [](const Field& a, const Field& b) { return a.key == b.key; }),
                fields_.end());
}

std::optional<std::string_view> RecordFields::Find(std::string_view key) const {
  // Binary search over the sorted keys; the header's name is found under the empty key.
  const auto it =
      std::lower_bound(fields_.begin(), fields_.end(), key, [](const Field& f, std::string_view k) { return f.key < k; });
  if (it == fields_.end() || it->key != key) return std::nullopt;
  return it->value;
}

std::optional<std::string_view> FindRecordField(std::string_view record, std::string_view key) {
  return RecordFields(record).Find(key);
}

bool ReadRecordField(const RecordFields& record, std::string_view key, RecordFieldType type, void* field) {
  const auto value = record.Find(key);
  if (!value) return false;
  // A value over kMaxRecordValueBytes is not parsed, and a failure inside ParseValue is not
  // reported. Either way the key counts as found and the field keeps what it held.
  if (value->size() <= kMaxRecordValueBytes) ParseValue(*value, type, field);
  return true;
}

bool ReadRecordField(std::string_view record, std::string_view key, RecordFieldType type, void* field) {
  return ReadRecordField(RecordFields(record), key, type, field);
}

bool RecordTextWithinLimits(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t lineEnd = pos;
    while (lineEnd < text.size() && !IsLineEnd(text[lineEnd])) ++lineEnd;
    std::string_view line = text.substr(pos, lineEnd - pos);
    // The header is checked with its name as the value, since "$\tname" gives an empty key.
    if (!line.empty() && line[0] == '$') line.remove_prefix(1);  // header: the value is the name
    const size_t tab = line.find('\t');
    // A line without a tab counts all its bytes as key, so a 300-byte line with no tab fails the
    // key limit.
    const size_t keyBytes = tab == std::string_view::npos ? line.size() : tab;
    const size_t valueBytes = tab == std::string_view::npos ? 0 : line.size() - tab - 1;
    if (keyBytes > kMaxRecordKeyBytes || valueBytes > kMaxRecordValueBytes) return false;
    // Runs of line ends are skipped together, so blank lines count as nothing.
    pos = lineEnd;
    while (pos < text.size() && IsLineEnd(text[pos])) ++pos;
  }
  return true;
}

}  // namespace kaleidon
