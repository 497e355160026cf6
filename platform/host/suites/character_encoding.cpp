/*
 * Converts text between UTF-8 and the platform code page by way of UTF-16: the source is decoded
 * with its encoding's code page, then encoded again with the target's. Any other encoding, a null
 * pointer, or a negative length or size answers kBadParameter.
 */
#include "platform/host/suites/character_encoding.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/win/text.h"

namespace host {
namespace {

// Empty for any encoding number other than the two handled here, which convert turns into
// kBadParameter.
std::optional<win::CodePage> codePage(int32_t encoding) {
  switch (encoding) {
    case sdk::kEncodingUtf8:
      return win::CodePage::Utf8;
    case sdk::kEncodingPlatform:
      return win::kPlatformCodePage;
    default:
      return std::nullopt;
  }
}

sdk::ErrorCode convert(const char* source, int32_t sourceLength, int32_t sourceEncoding, char* target,
                       int32_t targetSize, int32_t targetEncoding, int32_t* targetLength) {
  const std::optional<win::CodePage> from = codePage(sourceEncoding);
  const std::optional<win::CodePage> to = codePage(targetEncoding);
  if (!from || !to || source == nullptr || sourceLength < 0 || target == nullptr || targetSize < 0 ||
      targetLength == nullptr) {
    return sdk::kBadParameter;
  }
  *targetLength = 0;
  const std::optional<std::u16string> text =
      win::toUtf16(*from, std::string_view(source, static_cast<std::size_t>(sourceLength)));
  // The second step runs only when the first succeeded; text that either step cannot convert
  // answers kBadParameter.
  const std::optional<std::string> converted = text ? win::fromUtf16(*to, *text) : std::nullopt;
  if (!converted) return sdk::kBadParameter;
  // Nothing is copied in part. For example, 5 converted bytes with a targetSize of 4 answer
  // kBufferTooSmall, and targetLength stays 0.
  if (converted->size() > static_cast<std::size_t>(targetSize)) return sdk::kBufferTooSmall;
  // No terminating zero is written.
  std::memcpy(target, converted->data(), converted->size());
  *targetLength = static_cast<int32_t>(converted->size());
  return sdk::kNoError;
}

constexpr sdk::CharacterEncodingSuite kCharacterEncodingSuite{convert};

}  // namespace

const sdk::CharacterEncodingSuite& characterEncodingSuiteTable() { return kCharacterEncodingSuite; }

}  // namespace host
