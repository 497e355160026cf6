#include "platform/host/suites/art_converter.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The document's art carries no appearance of its own: every art is plain art already, so the
// handle stays as it is.
sdk::ErrorCode convertArt(sdk::ArtHandle* art) {
  if (art == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { d.type(*art); });
}

constexpr sdk::ArtConverterSuite kArtConverterSuite{convertArt};

}  // namespace

const sdk::ArtConverterSuite& artConverterSuiteTable() { return kArtConverterSuite; }

}  // namespace host
