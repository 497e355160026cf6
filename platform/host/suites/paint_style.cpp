#include "platform/host/suites/paint_style.h"

#include <algorithm>
#include <vector>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The document draws art straight from its path style, so there is nothing to bring up to date;
// the art must exist.
sdk::ErrorCode refreshArtPaint(sdk::ArtHandle art, int32_t) {
  return withDocument([&](doc::Document& d) { d.type(art); });
}

// The host's colour picker, answered from the script's queue (see Alerts::askColor).
sdk::ErrorCode pickColor(sdk::Color* color, bool* accepted) {
  if (color == nullptr || accepted == nullptr) return sdk::kBadParameter;
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  const char* model = nullptr;
  std::size_t channels = 0;
  switch (color->kind) {
    case sdk::kColorGray: model = "gray", channels = 1; break;
    case sdk::kColorThree: model = "rgb", channels = 3; break;
    case sdk::kColorFour: model = "cmyk", channels = 4; break;
    default: return sdk::kBadParameter;
  }
  const std::vector<double> start(color->c, color->c + channels);
  const auto picked = app->alerts().askColor(model, start);
  *accepted = picked.has_value();
  if (picked)
    for (std::size_t i = 0; i < channels; ++i) color->c[i] = std::clamp((*picked)[i], 0.0, 1.0);
  return sdk::kNoError;
}

constexpr sdk::PaintStyleSuite kPaintStyleSuite{refreshArtPaint, pickColor};

}  // namespace

const sdk::PaintStyleSuite& paintStyleSuiteTable() { return kPaintStyleSuite; }

}  // namespace host
