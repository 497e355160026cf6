#include "platform/host/suites/paint_style.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The document draws art straight from its path style, so there is nothing to bring up to date;
// the art must exist.
sdk::ErrorCode refreshArtPaint(sdk::ArtHandle art, int32_t) {
  return withDocument([&](doc::Document& d) { d.type(art); });
}

constexpr sdk::PaintStyleSuite kTable{refreshArtPaint};

}  // namespace

const sdk::PaintStyleSuite& paintStyleSuiteTable() { return kTable; }

}  // namespace host
