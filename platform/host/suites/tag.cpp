/*
 * Implements the tag suite, which reads and writes named string tags with a type on art of the
 * current document.
 */
#include "platform/host/suites/tag.h"

#include <cstring>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getTag(sdk::ArtHandle art, const char* name, const char* type, char* value, int32_t valueSize) {
  if (name == nullptr || type == nullptr || value == nullptr || valueSize <= 0) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    const std::optional<doc::Tag> tag = d.tag(art, name);
    // A tag stored under a different type counts as not found.
    if (!tag || tag->type != type) return sdk::kTagNotFound;
    // The buffer must hold the text plus its terminator: a 5-character value needs valueSize of at
    // least 6.
    if (tag->value.size() >= static_cast<std::size_t>(valueSize)) return sdk::kBufferTooSmall;
    std::memcpy(value, tag->value.c_str(), tag->value.size() + 1);
    return sdk::kNoError;
  });
}

sdk::ErrorCode setTag(sdk::ArtHandle art, const char* name, const char* type, const char* value) {
  // An empty name is rejected here when setting, though getTag accepts one.
  if (name == nullptr || *name == '\0' || type == nullptr || value == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { d.setTag(art, name, doc::Tag{type, value}); });
}

constexpr sdk::TagSuite kTagSuite{getTag, setTag};

}  // namespace

const sdk::TagSuite& tagSuiteTable() { return kTagSuite; }

}  // namespace host
