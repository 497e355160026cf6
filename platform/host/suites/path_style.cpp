#include "platform/host/suites/path_style.h"

#include <algorithm>
#include <variant>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// Patterns, custom colours and gradients are named by their document ids.
void* objectOf(uint64_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

sdk::Color toSdk(const doc::Color& color) {
  sdk::Color out;
  out.kind = static_cast<int16_t>(color.index());
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, doc::GrayColor>) {
          out.c[0] = c.gray;
        } else if constexpr (std::is_same_v<C, doc::FourColor>) {
          out.c[0] = c.cyan, out.c[1] = c.magenta, out.c[2] = c.yellow, out.c[3] = c.black;
        } else if constexpr (std::is_same_v<C, doc::ThreeColor>) {
          out.c[0] = c.red, out.c[1] = c.green, out.c[2] = c.blue;
        } else if constexpr (std::is_same_v<C, doc::CustomColorRef>) {
          out.object = objectOf(c.id);
          out.tint = c.tint;
        } else if constexpr (std::is_same_v<C, doc::PatternRef> || std::is_same_v<C, doc::GradientRef>) {
          out.object = objectOf(c.id);
        }
      },
      color);
  return out;
}

sdk::PathStyle toSdk(const doc::PathStyle& style) {
  sdk::PathStyle out;
  out.fillPaint = style.fillPaint;
  out.fill.color = toSdk(style.fill.color);
  out.fill.overprint = style.fill.overprint;
  out.strokePaint = style.strokePaint;
  out.stroke.color = toSdk(style.stroke.color);
  out.stroke.overprint = style.stroke.overprint;
  out.stroke.width = style.stroke.width;
  out.stroke.dashCount =
      static_cast<int16_t>(std::min<std::size_t>(style.stroke.dash.size(), sdk::kMaxDashComponents));
  std::copy_n(style.stroke.dash.begin(), out.stroke.dashCount, out.stroke.dash);
  out.stroke.dashOffset = style.stroke.dashOffset;
  out.stroke.cap = static_cast<int16_t>(style.stroke.cap);
  out.stroke.join = static_cast<int16_t>(style.stroke.join);
  out.stroke.miterLimit = style.stroke.miterLimit;
  out.clip = style.clip;
  out.evenOdd = style.evenOdd;
  return out;
}

sdk::ErrorCode getPathStyle(sdk::ArtHandle art, sdk::PathStyle* style) {
  if (style == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *style = toSdk(d.pathStyle(art)); });
}

constexpr sdk::PathStyleSuite kTable{getPathStyle};

}  // namespace

const sdk::PathStyleSuite& pathStyleSuiteTable() { return kTable; }

}  // namespace host
