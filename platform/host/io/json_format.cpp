/*
 * Converts bytes to and from base64 for the document JSON and tells whether bytes can be written
 * as a JSON string instead; the writer and reader share these helpers.
 */
#include "platform/host/io/json_format.h"

#include <algorithm>

namespace host::io::jsondoc {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string toBase64(const doc::Binary& bytes) {
  std::string out;
  // Each three bytes are packed into 24 bits and written as four characters; a last group of one
  // byte gives two characters and "==", of two bytes three and "=".
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= bytes.size() - i ? kBase64[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::optional<doc::Binary> fromBase64(std::string_view text) {
  // The length must be a multiple of four; "=" is taken only in the last group, at its third or
  // fourth place, and only "=" may follow it.
  if (text.size() % 4) return std::nullopt;
  doc::Binary out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t chunk = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      const char* at = std::find(kBase64, kBase64 + 64, c);
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
      } else if (at == kBase64 + 64 || padding) {
        return std::nullopt;
      }
      chunk = chunk << 6 | static_cast<uint32_t>(c == '=' ? 0 : at - kBase64);
    }
    for (int k = 0; k < 3 - padding; ++k) out.push_back(static_cast<uint8_t>(chunk >> (16 - 8 * k)));
  }
  return out;
}

bool isPlainText(const doc::Binary& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    uint8_t c = bytes[i];
    // The lead byte gives the sequence's length; NUL and stray continuation bytes give 0 and fail.
    std::size_t length = c == 0 ? 0 : c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!length || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((bytes[i + k] & 0xc0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace host::io::jsondoc
