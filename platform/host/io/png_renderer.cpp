#include "platform/host/io/png_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <cairo.h>

#include "platform/host/io/files.h"
#include "platform/host/io/paint.h"

namespace host::io {

namespace {

using doc::ArtHandle;
using doc::ArtType;

constexpr int kMaxPixels = 16384;  // per side

class Renderer {
 public:
  Renderer(const doc::Document& document, cairo_t* cr) : doc_(document), cr_(cr) {}

  void drawLayers() {
    auto layers = doc_.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
      if (doc_.layerInfo(*it).visible) drawChildren(*it, 1);
  }

 private:
  // Art is drawn as the files hold it, at most kMaxNestingDepth levels deep (a layer's art at 1, a
  // symbol's art below its instance), which bounds the recursion of the drawing.
  void checkLevel(int level) const {
    if (level > kMaxNestingDepth)
      throw FileError("", 0, "cannot draw art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }

  // Bottom first: the first child is the topmost.
  void drawChildren(ArtHandle container, int level, bool skipClipping = false) {
    auto children = doc_.children(container);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!skipClipping || !isClipping(*it)) draw(*it, level);
  }

  bool isClipping(ArtHandle art) const {
    ArtType type = doc_.type(art);
    return (type == ArtType::kPath || type == ArtType::kCompoundPath) && doc_.pathStyle(art).clip;
  }

  void draw(ArtHandle art, int level) {
    checkLevel(level);
    // Art with live effects shows its live result, which carries no effects.
    if (ArtHandle result = doc_.liveResult(art)) {
      if (ArtHandle look = doc_.firstChild(result)) draw(look, level);
      return;
    }
    if (doc_.attributes(art) & doc::kArtHidden) return;
    double opacity = doc_.opacity(art);
    if (opacity <= 0) return;
    // Art that is not opaque is drawn as a whole, then blended.
    if (opacity < 1) cairo_push_group(cr_);
    switch (doc_.type(art)) {
      case ArtType::kGroup:
        drawGroup(art, level);
        break;
      case ArtType::kPath:
      case ArtType::kCompoundPath:
        if (!isClipping(art)) drawPath(art, level);
        break;
      case ArtType::kPluginArt:
        drawChildren(doc_.resultGroup(art), level + 1);
        break;
      case ArtType::kSymbolInstance: {
        sdk::RealMatrix m = doc_.instanceMatrix(art);
        cairo_matrix_t matrix{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_save(cr_);
        cairo_transform(cr_, &matrix);
        drawChildren(doc_.symbolArt(doc_.instanceSymbol(art)), level + 1);
        cairo_restore(cr_);
        break;
      }
    }
    if (opacity < 1) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, opacity);
    }
  }

  void drawGroup(ArtHandle group, int level) {
    if (!doc_.isClipGroup(group)) {
      drawChildren(group, level + 1);
      return;
    }
    cairo_save(cr_);
    bool clipped = false;
    for (ArtHandle child : doc_.children(group)) {
      if (!isClipping(child)) continue;
      // Several clipping paths: the art shows where all of them let it through.
      cairo_new_path(cr_);
      addGeometry(child, level + 1);
      cairo_set_fill_rule(cr_, doc_.pathStyle(child).evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_clip(cr_);
      clipped = true;
    }
    drawChildren(group, level + 1, clipped);
    cairo_restore(cr_);
  }

  void addGeometry(ArtHandle art, int level) {
    checkLevel(level);
    if (doc_.type(art) == ArtType::kPath) {
      addPath(doc_.segments(art), doc_.closed(art));
      return;
    }
    for (ArtHandle child : doc_.children(art)) addGeometry(child, level + 1);
  }

  void addPath(const std::vector<sdk::PathSegment>& s, bool closed) {
    if (s.empty()) return;
    cairo_move_to(cr_, s[0].p.h, s[0].p.v);
    std::size_t curves = closed ? s.size() : s.size() - 1;
    for (std::size_t i = 0; i < curves; ++i) {
      const sdk::PathSegment& a = s[i];
      const sdk::PathSegment& b = s[(i + 1) % s.size()];
      cairo_curve_to(cr_, a.out.h, a.out.v, b.in.h, b.in.v, b.p.h, b.p.v);
    }
    if (closed) cairo_close_path(cr_);
  }

  // A gradient of the document paints its ramp, placed by the paint's matrix (mid points are drawn
  // as even blends); one it does not have, or placed by a matrix without inverse, its display colour.
  bool setGradient(const doc::GradientRef& paint, double opacity) {
    if (!doc_.isValidGradient(paint.id)) return false;
    const doc::Gradient gradient = doc_.gradient(paint.id);
    const sdk::RealMatrix& m = paint.matrix;
    cairo_matrix_t placed;
    cairo_matrix_init(&placed, m.a, m.b, m.c, m.d, m.tx, m.ty);
    if (cairo_matrix_invert(&placed) != CAIRO_STATUS_SUCCESS) return false;
    cairo_pattern_t* pattern = nullptr;
    if (gradient.type == doc::GradientType::kRadial) {
      const double focus = paint.highlightAngle * std::numbers::pi / 180;
      const double reach = paint.highlightLength * paint.length;
      pattern = cairo_pattern_create_radial(paint.origin.h + reach * std::cos(focus),
                                            paint.origin.v + reach * std::sin(focus), 0, paint.origin.h,
                                            paint.origin.v, paint.length);
    } else {
      const double angle = paint.angle * std::numbers::pi / 180;
      pattern = cairo_pattern_create_linear(paint.origin.h, paint.origin.v,
                                            paint.origin.h + paint.length * std::cos(angle),
                                            paint.origin.v + paint.length * std::sin(angle));
    }
    for (const doc::GradientStop& stop : gradient.stops) {
      const auto rgb = displayColor(stop.color, doc_).value_or(doc::ThreeColor{0, 0, 0});
      cairo_pattern_add_color_stop_rgba(pattern, stop.rampPoint / 100, rgb.red, rgb.green, rgb.blue,
                                        stop.opacity * opacity);
    }
    cairo_pattern_set_matrix(pattern, &placed);
    cairo_set_source(cr_, pattern);
    cairo_pattern_destroy(pattern);
    return true;
  }

  // A paint of no opacity paints nothing.
  bool setColor(const doc::Color& color, double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == 0) return false;
    if (const auto* paint = std::get_if<doc::GradientRef>(&color); paint && setGradient(*paint, opacity)) return true;
    auto rgb = displayColor(color, doc_);
    if (rgb) cairo_set_source_rgba(cr_, rgb->red, rgb->green, rgb->blue, opacity);
    return rgb.has_value();
  }

  // A compound path is painted with the style of its first path.
  void drawPath(ArtHandle art, int level) {
    doc::PathStyle style = doc_.pathStyle(art);
    cairo_new_path(cr_);
    addGeometry(art, level);
    if (style.fillPaint && setColor(style.fill.color, style.fill.opacity)) {
      cairo_set_fill_rule(cr_, style.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill_preserve(cr_);
    }
    const doc::StrokeStyle& stroke = style.stroke;
    if (style.strokePaint && stroke.width > 0 && setColor(stroke.color, stroke.opacity)) {
      static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
      static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                     CAIRO_LINE_JOIN_BEVEL};
      cairo_set_line_width(cr_, stroke.width);
      cairo_set_line_cap(cr_, kCaps[static_cast<int>(stroke.cap)]);
      cairo_set_line_join(cr_, kJoins[static_cast<int>(stroke.join)]);
      cairo_set_miter_limit(cr_, stroke.miterLimit);
      cairo_set_dash(cr_, stroke.dash.data(), static_cast<int>(stroke.dash.size()), stroke.dashOffset);
      cairo_stroke_preserve(cr_);
    }
    cairo_new_path(cr_);
  }

  const doc::Document& doc_;
  cairo_t* cr_;
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string renderPng(const doc::Document& document) {
  sdk::RealRect board = document.artboard();
  double width = std::ceil(board.right - board.left), height = std::ceil(board.top - board.bottom);
  if (!(width >= 1 && height >= 1 && width <= kMaxPixels && height <= kMaxPixels))
    throw FileError("", 0, "the artboard is too large or empty for a PNG image");
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)),
      cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  // Artwork's y axis points up, the image's down.
  cairo_matrix_t flip{1, 0, 0, -1, -board.left, board.top};
  cairo_set_matrix(cr.get(), &flip);
  Renderer(document, cr.get()).drawLayers();
  cairo_surface_flush(surface.get());
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
    throw FileError("", 0, "the image could not be encoded");
  return bytes;
}

}  // namespace host::io
