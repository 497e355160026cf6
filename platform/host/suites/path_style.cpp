/*
 * Converts path styles and colours between the document's types and the suite's flat structs, and
 * serves the path style suite with these conversions. doc::Color is a variant whose index is
 * written as the sdk kind, and pattern, custom and gradient colours carry their document id cast
 * to a pointer. Reading converts without checks. Writing first validates the colour kinds, dash
 * count, cap and join, then keeps the art's own fill and stroke opacity. colorToSdk and
 * colorFromSdk expose the same colour conversion to other suites.
 */
#include "platform/host/suites/path_style.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <variant>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// Patterns, custom colours and gradients are named by their document ids.
void* objectOf(uint64_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

// Styles are read by the million (a filter reads each copy's), so each is written straight into the
// caller's struct, every field once.
void toSdk(const doc::Color& color, sdk::Color& out) {
  // The reset clears the channels and fields that the active alternative does not set, such as
  // c[1] to c[3] for gray.
  out = sdk::Color{};
  // The kind is the variant's index, so the order of alternatives in doc::Color must match the sdk
  // kind constants that fromSdk switches on.
  out.kind = static_cast<int16_t>(color.index());
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        // No branch handles doc::NoColor, so for it only the kind is left after the reset.
        if constexpr (std::is_same_v<C, doc::GrayColor>) {
          out.c[0] = c.gray;
        } else if constexpr (std::is_same_v<C, doc::FourColor>) {
          out.c[0] = c.cyan, out.c[1] = c.magenta, out.c[2] = c.yellow, out.c[3] = c.black;
        } else if constexpr (std::is_same_v<C, doc::ThreeColor>) {
          out.c[0] = c.red, out.c[1] = c.green, out.c[2] = c.blue;
        } else if constexpr (std::is_same_v<C, doc::CustomColorRef>) {
          out.object = objectOf(c.id);
          out.tint = c.tint;
        } else if constexpr (std::is_same_v<C, doc::PatternRef>) {
          out.object = objectOf(c.id);
          out.matrix = c.matrix;
        } else if constexpr (std::is_same_v<C, doc::GradientRef>) {
          out.object = objectOf(c.id);
          out.origin = c.origin;
          out.angle = c.angle;
          out.length = c.length;
          out.matrix = c.matrix;
          out.highlightAngle = c.highlightAngle;
          out.highlightLength = c.highlightLength;
        }
      },
      color);
}

void toSdk(const doc::PathStyle& style, sdk::PathStyle& out) {
  out.fillPaint = style.fillPaint;
  toSdk(style.fill.color, out.fill.color);
  out.fill.overprint = style.fill.overprint;
  out.strokePaint = style.strokePaint;
  toSdk(style.stroke.color, out.stroke.color);
  out.stroke.overprint = style.stroke.overprint;
  out.stroke.width = style.stroke.width;
  // A dash longer than the limit is cut to its first kMaxDashComponents entries.
  out.stroke.dashCount =
      static_cast<int16_t>(std::min<std::size_t>(style.stroke.dash.size(), sdk::kMaxDashComponents));
  // copy_n returns the end of the copied entries, and fill zeroes the rest of the fixed array, so
  // earlier caller values do not survive.
  std::fill(std::copy_n(style.stroke.dash.begin(), out.stroke.dashCount, out.stroke.dash),
            std::end(out.stroke.dash), 0.0);
  out.stroke.dashOffset = style.stroke.dashOffset;
  out.stroke.cap = static_cast<int16_t>(style.stroke.cap);
  out.stroke.join = static_cast<int16_t>(style.stroke.join);
  out.stroke.miterLimit = style.stroke.miterLimit;
  out.clip = style.clip;
  out.evenOdd = style.evenOdd;
}

sdk::ErrorCode getPathStyle(sdk::ArtHandle art, sdk::PathStyle* style) {
  if (style == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { toSdk(d.pathStyle(art), *style); });
}

// This is the inverse of objectOf: the pointer value is the document id.
uint64_t idOf(const void* object) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)); }

std::optional<doc::Color> fromSdk(const sdk::Color& color) {
  switch (color.kind) {
    case sdk::kColorGray:
      return doc::GrayColor{color.c[0]};
    case sdk::kColorFour:
      return doc::FourColor{color.c[0], color.c[1], color.c[2], color.c[3]};
    case sdk::kColorPattern:
      return doc::PatternRef{idOf(color.object), color.matrix};
    case sdk::kColorCustom:
      return doc::CustomColorRef{idOf(color.object), color.tint};
    case sdk::kColorGradient:
      return doc::GradientRef{idOf(color.object), color.origin,         color.angle,          color.length,
                              color.matrix,        color.highlightAngle, color.highlightLength};
    case sdk::kColorThree:
      return doc::ThreeColor{color.c[0], color.c[1], color.c[2]};
    case sdk::kColorNone:
      return doc::NoColor{};
    default:
      // Unknown kinds give nullopt, which setPathStyle reports as kBadParameter.
      return std::nullopt;
  }
}

std::optional<doc::PathStyle> fromSdk(const sdk::PathStyle& style) {
  const auto fill = fromSdk(style.fill.color);
  const auto stroke = fromSdk(style.stroke.color);
  // Cap and join are checked as ranges, so their constants must stay contiguous. For example, a
  // join above kJoinBevel is refused.
  if (!fill || !stroke || style.stroke.dashCount < 0 || style.stroke.dashCount > sdk::kMaxDashComponents ||
      style.stroke.cap < sdk::kCapButt || style.stroke.cap > sdk::kCapProjecting ||
      style.stroke.join < sdk::kJoinMiter || style.stroke.join > sdk::kJoinBevel)
    return std::nullopt;
  doc::PathStyle out;
  out.fillPaint = style.fillPaint;
  out.fill.color = *fill;
  out.fill.overprint = style.fill.overprint;
  out.strokePaint = style.strokePaint;
  out.stroke.color = *stroke;
  out.stroke.overprint = style.stroke.overprint;
  out.stroke.width = style.stroke.width;
  // dashCount was checked above to lie within 0 to kMaxDashComponents, so this never reads past
  // the fixed dash array.
  out.stroke.dash.assign(style.stroke.dash, style.stroke.dash + style.stroke.dashCount);
  out.stroke.dashOffset = style.stroke.dashOffset;
  out.stroke.cap = static_cast<doc::LineCap>(style.stroke.cap);
  out.stroke.join = static_cast<doc::LineJoin>(style.stroke.join);
  out.stroke.miterLimit = style.stroke.miterLimit;
  out.clip = style.clip;
  out.evenOdd = style.evenOdd;
  return out;
}

sdk::ErrorCode setPathStyle(sdk::ArtHandle art, const sdk::PathStyle* style) {
  if (style == nullptr) return sdk::kBadParameter;
  // Conversion happens before the document is entered, so a bad style leaves the art unchanged.
  const auto converted = fromSdk(*style);
  if (!converted) return sdk::kBadParameter;
  // The suite's style has no paint opacity: the art keeps its own.
  return withDocument([&](doc::Document& d) {
    doc::PathStyle kept = *converted;
    // The old opacities are copied out before setPathStyle replaces the style.
    const doc::PathStyle& before = d.pathStyle(art);
    kept.fill.opacity = before.fill.opacity;
    kept.stroke.opacity = before.stroke.opacity;
    d.setPathStyle(art, kept);
  });
}

sdk::ErrorCode getCurrentPathStyle(sdk::PathStyle* style) {
  if (style == nullptr) return sdk::kBadParameter;
  // Reads the document's current style, not the style of any art.
  return withDocument([&](doc::Document& d) { toSdk(d.currentPathStyle(), *style); });
}

constexpr sdk::PathStyleSuite kPathStyleSuite{getPathStyle, setPathStyle, getCurrentPathStyle};

}  // namespace

const sdk::PathStyleSuite& pathStyleSuiteTable() { return kPathStyleSuite; }

// out starts uninitialized because toSdk resets it first.
sdk::Color colorToSdk(const doc::Color& color) {
  sdk::Color out;
  toSdk(color, out);
  return out;
}
// Returns nullopt for any kind that fromSdk's switch does not list.
std::optional<doc::Color> colorFromSdk(const sdk::Color& color) { return fromSdk(color); }

}  // namespace host
