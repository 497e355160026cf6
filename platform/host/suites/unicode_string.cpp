/*
 * Implements the Unicode string suite over the host application's string table, which keeps each
 * string as UTF-8 bytes behind a handle. The two constructors check or convert their input and
 * then hand it to store. Once store knows where to write, it clears the out-handle before
 * reporting any failure. The length and copy calls find the text with textOf, and the UTF-16 ones
 * convert the whole string each time they are called.
 */
#include "platform/host/suites/unicode_string.h"

#include <cstring>
#include <optional>

#include "platform/host/app.h"
#include "platform/host/utf.h"
#include "platform/win/text.h"

namespace host {
namespace {

const std::string* textOf(sdk::HostStringHandle string) {
  HostApp* app = HostApp::current();
  return app == nullptr ? nullptr : app->strings().find(string);
}

// An empty optional marks input that failed its check or conversion: the handle is left null and
// kBadParameter is returned.
sdk::ErrorCode store(std::optional<std::string> text, sdk::HostStringHandle* string) {
  HostApp* app = HostApp::current();
  if (app == nullptr || string == nullptr) return sdk::kBadParameter;
  *string = nullptr;
  if (!text) return sdk::kBadParameter;
  *string = app->strings().make(std::move(*text));
  return sdk::kNoError;
}

sdk::ErrorCode newFromUtf8(const char* text, sdk::HostStringHandle* string) {
  // The UTF-16 conversion only tests that the bytes are valid UTF-8, and the original bytes are
  // what gets stored.
  if (text == nullptr || !utf8ToUtf16(text)) return store(std::nullopt, string);
  return store(std::string(text), string);
}

sdk::ErrorCode newFromUtf16(const char16_t* text, int32_t length, sdk::HostStringHandle* string) {
  if (text == nullptr || length < 0) return store(std::nullopt, string);
  return store(utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(length))), string);
}

sdk::ErrorCode dispose(sdk::HostStringHandle string) {
  HostApp* app = HostApp::current();
  return app != nullptr && app->strings().dispose(string) ? sdk::kNoError : sdk::kBadHandle;
}

sdk::ErrorCode utf8Length(sdk::HostStringHandle string, int32_t* length) {
  const std::string* text = textOf(string);
  // A null out-pointer is reported as kBadHandle here, not kBadParameter.
  if (text == nullptr || length == nullptr) return sdk::kBadHandle;
  *length = static_cast<int32_t>(text->size());
  return sdk::kNoError;
}

sdk::ErrorCode utf16Length(sdk::HostStringHandle string, int32_t* length) {
  const std::string* text = textOf(string);
  if (text == nullptr || length == nullptr) return sdk::kBadHandle;
  *length = static_cast<int32_t>(win::utf16(*text).size());
  return sdk::kNoError;
}

// Copies `count` units and a terminator when they fit in `bufferSize`.
template <class Char>
sdk::ErrorCode copyOut(const Char* units, std::size_t count, Char* buffer, int32_t bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return sdk::kBadParameter;
  // The terminator needs a slot too: 5 units fail with bufferSize 5 and succeed with 6, and
  // nothing is written on failure.
  if (count >= static_cast<std::size_t>(bufferSize)) return sdk::kBufferTooSmall;
  std::memcpy(buffer, units, count * sizeof(Char));
  buffer[count] = Char{};
  return sdk::kNoError;
}

sdk::ErrorCode getUtf8(sdk::HostStringHandle string, char* buffer, int32_t bufferSize) {
  const std::string* text = textOf(string);
  if (text == nullptr) return sdk::kBadHandle;
  return copyOut(text->data(), text->size(), buffer, bufferSize);
}

sdk::ErrorCode getUtf16(sdk::HostStringHandle string, char16_t* buffer, int32_t bufferSize) {
  const std::string* text = textOf(string);
  if (text == nullptr) return sdk::kBadHandle;
  const std::u16string units = win::utf16(*text);
  return copyOut(units.data(), units.size(), buffer, bufferSize);
}

constexpr sdk::UnicodeStringSuite kUnicodeStringSuite{newFromUtf8, newFromUtf16, dispose,  utf8Length,
                                         utf16Length, getUtf8,      getUtf16};

}  // namespace

const sdk::UnicodeStringSuite& unicodeStringSuiteTable() { return kUnicodeStringSuite; }

}  // namespace host
