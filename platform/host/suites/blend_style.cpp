/*
 * Reads and writes the opacity of art in the current document through withDocument, so a missing
 * document answers kNoDocument and a document error answers its code.
 */
#include "platform/host/suites/blend_style.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getOpacity(sdk::ArtHandle art, sdk::Real* opacity) {
  if (opacity == nullptr) return sdk::kBadParameter;
  // The output is written only inside the operation, so on any failure it is left untouched.
  return withDocument([&](doc::Document& d) { *opacity = d.opacity(art); });
}

sdk::ErrorCode setOpacity(sdk::ArtHandle art, sdk::Real opacity) {
  // The value goes to the document unchecked; a DocError it raises becomes the answer.
  return withDocument([&](doc::Document& d) { d.setOpacity(art, opacity); });
}

constexpr sdk::BlendStyleSuite kBlendStyleSuite{getOpacity, setOpacity};

}  // namespace

const sdk::BlendStyleSuite& blendStyleSuiteTable() { return kBlendStyleSuite; }

}  // namespace host
