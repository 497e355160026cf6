/*
 * Converts between UTF-16 and byte texts: UTF-8 by hand in both directions, and code page 932
 * through iconv with UTF-16LE as the go-between. The strict pair toUtf16/fromUtf16 answers null
 * for any text that cannot be converted. utf16 and utf8 never fail and put replacement characters
 * where the input is broken.
 */
#include "platform/win/text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace win {

namespace {

// Decodes UTF-8; an invalid sequence fails the whole text, or becomes U+FFFD when lossy.
std::optional<std::u16string> decodeUtf8(std::string_view bytes, bool lossy) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    uint32_t cp = b;
    size_t extra = 0;
    uint32_t minimum = 0;
    if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, extra = 1, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, extra = 2, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, extra = 3, minimum = 0x10000;
    }
    // Continuation bytes, and bytes from 0xF8 up, match no lead pattern, leave extra at 0 and so
    // count as invalid.
    bool valid = b < 0x80 || extra > 0;
    // The lead byte and all its continuation bytes must lie inside the text.
    if (valid && extra > 0 && i + extra >= bytes.size()) valid = false;
    for (size_t k = 1; valid && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogate code points are rejected. For example, C0
    // 80 decodes to 0, which is below the minimum 0x80, so it fails.
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      if (!lossy) return std::nullopt;
      out.push_back(u'\uFFFD');
      // Lossy mode skips only the bad lead byte, so each stray byte after it gives its own U+FFFD.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Example: U+1F600 leaves 0xF600, which splits into the units D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

std::optional<std::string> encodeUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is enough: a BMP character takes at most three, and a surrogate pair
  // takes four for its two units.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      // A high surrogate must be followed by a low one; a lone low surrogate fails in the next
      // branch.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return std::nullopt;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Example: U+00E9 gives the bytes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// One conversion through iconv; null when a character cannot be converted.
std::optional<std::string> convert(const char* to, const char* from, std::string_view input) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // iconv takes non-const input pointers, hence the copy.
  std::string in(input);
  // A conversion that needs more room than this fails like an unconvertible one.
  std::vector<char> buffer(in.size() * 4 + 16);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = buffer.data();
  size_t outLeft = buffer.size();
  size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // The second call, with no input, flushes any pending shift state into the output.
  bool ok = result != static_cast<size_t>(-1) && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return std::string(buffer.data(), buffer.size() - outLeft);
}

constexpr const char* kCodePage932 = "CP932";
constexpr const char* kUtf16 = "UTF-16LE";

}  // namespace

std::optional<std::u16string> toUtf16(CodePage page, std::string_view bytes) {
  if (page == CodePage::Utf8) return decodeUtf8(bytes, false);
  // Every page other than UTF-8 goes through CP932.
  auto raw = convert(kUtf16, kCodePage932, bytes);
  if (!raw) return std::nullopt;
  std::u16string out(raw->size() / 2, u'\0');
  // The UTF-16LE bytes are joined with the low byte first.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>((*raw)[2 * i]) |
                                   (static_cast<unsigned char>((*raw)[2 * i + 1]) << 8));
  return out;
}

std::optional<std::string> fromUtf16(CodePage page, std::u16string_view text) {
  if (page == CodePage::Utf8) return encodeUtf8(text);
  if (!encodeUtf8(text)) return std::nullopt;  // broken surrogates
  std::string raw(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // Low byte first, to match the UTF-16LE encoding named to iconv.
    raw[2 * i] = static_cast<char>(text[i] & 0xFF);
    raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return convert(kCodePage932, kUtf16, raw);
}

// Lossy decoding never yields null.
std::u16string utf16(std::string_view utf8Text) { return *decodeUtf8(utf8Text, true); }

std::string utf8(std::u16string_view utf16Text) {
  if (auto exact = encodeUtf8(utf16Text)) return *exact;
  std::string out;
  for (char16_t c : utf16Text) {
    // Reached only when the text holds a broken surrogate; every surrogate unit then becomes '?',
    // whether it is paired or not.
    std::u16string one(1, (c >= 0xD800 && c <= 0xDFFF) ? u'?' : c);
    out += *encodeUtf8(one);
  }
  return out;
}

}  // namespace win
