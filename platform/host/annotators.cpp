#include "platform/host/annotators.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace host {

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

namespace {

struct PngReader {
  const std::string& bytes;
  std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<PngReader*>(closure);
  if (reader.bytes.size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.bytes.data() + reader.at, length);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writePng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Replays the logged drawing calls.
void drawCalls(cairo_t* cr, const AnnotationDrawing& drawing) {
  cairo_set_line_width(cr, 1);
  for (const std::string& call : drawing.calls) {
    std::istringstream in(call);
    std::string kind;
    in >> kind;
    if (kind == "color") {
      double r = 0, g = 0, b = 0;
      in >> r >> g >> b;
      cairo_set_source_rgb(cr, r / 65535, g / 65535, b / 65535);
    } else if (kind == "lineWidth") {
      double width = 1;
      in >> width;
      cairo_set_line_width(cr, width);
    } else if (kind == "fill") {
      double l = 0, t = 0, r = 0, b = 0;
      in >> l >> t >> r >> b;
      cairo_rectangle(cr, l, t, r - l, b - t);
      cairo_fill(cr);
    } else if (kind == "text") {
      double l = 0, t = 0, r = 0, b = 0;
      in >> l >> t >> r >> b;
      std::string text;
      std::getline(in >> std::ws, text);
      cairo_save(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_font_size(cr, 10);
      cairo_move_to(cr, l, b - 2);
      cairo_show_text(cr, text.c_str());
      cairo_restore(cr);
    } else if (kind == "bezier") {
      double p[8] = {};
      for (double& v : p) in >> v;
      cairo_move_to(cr, p[0], p[1]);
      cairo_curve_to(cr, p[2], p[3], p[4], p[5], p[6], p[7]);
      cairo_stroke(cr);
    }
  }
}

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
  PngReader reader{png};
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_from_png_stream(readPng, &reader), cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("not a PNG picture");
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  if (drawing != nullptr) drawCalls(cr.get(), *drawing);
  if (cursorId != 0) drawCursor(cr.get(), cursor, cursorId);
  cairo_surface_flush(surface.get());
  std::string out;
  if (cairo_surface_write_to_png_stream(surface.get(), writePng, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("the picture could not be written");
  return out;
}

}  // namespace host
