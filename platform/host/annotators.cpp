/*
 * Records what annotators draw and renders it over a picture of the view. Each drawing call
 * becomes a fixed-size Call of up to eight integers, with line widths and texts kept in side
 * buffers that the call indexes into. lines turns the list into text, and drawCalls replays it
 * with cairo. newDrawing gives each draw a new drawer that reuses the memory of the one before,
 * and drawOverlay paints the last drawing and a labelled cursor onto a decoded PNG and encodes the
 * result again.
 */
#include "platform/host/annotators.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/host/io/image_pixels.h"

namespace host {

// handleOf gives the handle each record was added under.
std::vector<sdk::AnnotatorHandle> Annotators::active() const {
  std::vector<sdk::AnnotatorHandle> handles;
  for (const AnnotatorRecord& record : records_)
    if (record.active) handles.push_back(records_.handleOf(record));
  return handles;
}

nlohmann::json Annotators::toJson() const {
  nlohmann::json annotators = nlohmann::json::array();
  for (const AnnotatorRecord& record : records_) annotators.push_back({{"name", record.name}, {"active", record.active}});
  return annotators;
}

// The previous drawing is swapped out and cleared, so its slot keeps an empty drawing while the
// new one inherits its allocated memory; only the newest drawing keeps any content.
sdk::DrawerHandle Annotators::newDrawing() {
  AnnotationDrawing next;
  if (AnnotationDrawing* last = findDrawing(lastDrawing_)) {
    std::swap(next, *last);
    next.clear();
  }
  return lastDrawing_ = drawings_.add(std::move(next));
}

// Call{kind, {}} zeroes all eight integers, so unused ones stay 0; at most eight numbers may be
// given.
void AnnotationDrawing::add(Kind kind, std::initializer_list<int32_t> numbers) {
  Call& call = calls_.emplace_back(Call{kind, {}});
  std::copy(numbers.begin(), numbers.end(), call.numbers);
}

void AnnotationDrawing::addLineWidth(double width) {
  // The call keeps an index into widths_, because a double does not fit its integers: the first
  // width gets index 0.
  add(Kind::kLineWidth, {static_cast<int32_t>(widths_.size())});
  widths_.push_back(width);
}

// All texts share one buffer and each call keeps its start and end offsets: with "ab" stored,
// adding "cde" records 2 and 5.
void AnnotationDrawing::addText(const sdk::IntRect& rect, std::string_view text) {
  const auto start = static_cast<int32_t>(texts_.size());
  texts_ += text;
  add(Kind::kText, {rect.left, rect.top, rect.right, rect.bottom, start, static_cast<int32_t>(texts_.size())});
}

// Points are read four per curve, with no points shared between curves, so `points` must hold 4 *
// count entries.
void AnnotationDrawing::addBeziers(const sdk::IntPoint* points, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const sdk::IntPoint* p = points + 4 * static_cast<std::ptrdiff_t>(i);
    calls_.push_back(Call{Kind::kBezier, {p[0].h, p[0].v, p[1].h, p[1].v, p[2].h, p[2].v, p[3].h, p[3].v}});
  }
}

// Reads the offsets addText stored in numbers[4] and numbers[5].
std::string_view AnnotationDrawing::text(const Call& call) const {
  return std::string_view(texts_).substr(static_cast<std::size_t>(call.numbers[4]),
                                         static_cast<std::size_t>(call.numbers[5] - call.numbers[4]));
}

void AnnotationDrawing::clear() {
  calls_.clear();
  widths_.clear();
  texts_.clear();
}

std::vector<std::string> AnnotationDrawing::lines() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const Call& call : calls_) {
    // Indexed by the Kind value, so the entries must stay in the enum's order; each pair is the
    // line's word and how many integers follow it.
    static constexpr std::pair<const char*, int> kWords[] = {{"color", 3}, {"lineWidth", 0}, {"textBounds", 4},
                                                             {"fill", 4},  {"textStyle", 1}, {"text", 4},
                                                             {"bezier", 8}};
    const auto [word, numbers] = kWords[static_cast<int>(call.kind)];
    std::string line = word;
    for (int i = 0; i < numbers; ++i) (line += ' ') += std::to_string(call.numbers[i]);
    // A width is printed after zero integers, as in "lineWidth 1.500000".
    if (call.kind == Kind::kLineWidth) {
      // Six decimals with "." whatever the locale.
      char width[400];
      char* end = std::to_chars(width, width + sizeof width, lineWidth(call), std::chars_format::fixed, 6).ptr;
      (line += ' ').append(width, end);
    }
    // A text line gives its four rectangle integers and then the text itself, not its offsets.
    if (call.kind == Kind::kText) (line += ' ') += text(call);
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

// Appends each chunk cairo encodes to the string passed as `closure`; it never reports failure.
cairo_status_t writePng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Replays the recorded drawing calls.
void drawCalls(cairo_t* cr, const AnnotationDrawing& drawing) {
  using Kind = AnnotationDrawing::Kind;
  // Each replay starts with a one-pixel line until a lineWidth call changes it.
  cairo_set_line_width(cr, 1);
  for (const AnnotationDrawing::Call& call : drawing.calls()) {
    const int32_t* n = call.numbers;
    switch (call.kind) {
      case Kind::kColor:
        // Channels in 0..65535 map to cairo's 0..1: 65535 gives 1 and 32768 about 0.5.
        cairo_set_source_rgb(cr, n[0] / 65535.0, n[1] / 65535.0, n[2] / 65535.0);
        break;
      case Kind::kLineWidth:
        cairo_set_line_width(cr, drawing.lineWidth(call));
        break;
      case Kind::kFill:
        // Right and bottom become width and height: "fill 10 20 60 32" fills 50 by 12 pixels at
        // 10,20.
        cairo_rectangle(cr, n[0], n[1], n[2] - n[0], n[3] - n[1]);
        cairo_fill(cr);
        break;
      case Kind::kText: {
        const std::string text(drawing.text(call));
        // The text is drawn black at size 10 with its baseline two pixels above the rectangle's
        // bottom; save and restore keep the recorded colour for the calls after it.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, 10);
        cairo_move_to(cr, n[0], n[3] - 2);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
        break;
      }
      case Kind::kBezier:
        cairo_move_to(cr, n[0], n[1]);
        cairo_curve_to(cr, n[2], n[3], n[4], n[5], n[6], n[7]);
        cairo_stroke(cr);
        break;
      // Recorded and listed by lines, but they draw nothing.
      case Kind::kTextBounds:
      case Kind::kTextStyle:
        break;
    }
  }
}

// The arrow starts at `at`, filled black and outlined white; the label is stroked 2.5 wide in
// white and then filled black, so it stays readable on any background.
void drawCursor(cairo_t* cr, sdk::IntPoint at, int32_t cursorId) {
  static constexpr double kArrow[][2] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
  cairo_save(cr);
  cairo_translate(cr, at.h, at.v);
  cairo_move_to(cr, kArrow[0][0], kArrow[0][1]);
  for (const auto& p : kArrow) cairo_line_to(cr, p[0], p[1]);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const std::string label = "cursor " + std::to_string(cursorId);
  cairo_set_font_size(cr, 9);
  cairo_move_to(cr, 13, 19);
  cairo_text_path(cr, label.c_str());
  cairo_set_line_width(cr, 2.5);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

std::string drawOverlay(const std::string& png, const AnnotationDrawing* drawing, sdk::IntPoint cursor,
                        int32_t cursorId) {
  const io::ImageSurface surface = io::pngSurface(png);
  // A surface that failed to load reports its error through its status, which is checked here
  // before any drawing.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("not a PNG picture");
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  if (drawing != nullptr) drawCalls(cr.get(), *drawing);
  if (cursorId != 0) drawCursor(cr.get(), cursor, cursorId);
  // Flushes so that all drawing reaches the pixels before they are encoded.
  cairo_surface_flush(surface.get());
  std::string out;
  if (cairo_surface_write_to_png_stream(surface.get(), writePng, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("the picture could not be written");
  return out;
}

}  // namespace host
