// The annotators plug-ins added: each draws over the document view while it is active.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

struct AnnotatorRecord {
  std::string name;
  bool active = true;
};

// What an annotator drew in one "AI Draw", kept as a display list: one small record per drawing
// call (an outline draws one per curve, tens of thousands a drag step), read back as text lines.
class AnnotationDrawing {
 public:
  enum class Kind : uint8_t { kColor, kLineWidth, kTextBounds, kFill, kTextStyle, kText, kBezier };
  struct Call {
    Kind kind;
    // The call's integers: a colour's red, green and blue, a rectangle's left, top, right and bottom
    // (a text's followed by where its text starts and ends), a style, or a Bezier's four points.
    int32_t numbers[8];
  };

  void add(Kind kind, std::initializer_list<int32_t> numbers);
  void addLineWidth(double width);
  void addText(const sdk::IntRect& rect, std::string_view text);
  // `count` Beziers of four points each.
  void addBeziers(const sdk::IntPoint* points, int32_t count);

  const std::vector<Call>& calls() const { return calls_; }
  double lineWidth(const Call& call) const { return widths_[static_cast<std::size_t>(call.numbers[0])]; }
  std::string_view text(const Call& call) const;
  // One line per call, e.g. "fill 10 20 60 32" or "bezier 0 0 1 1 2 2 3 3".
  std::vector<std::string> lines() const;
  // Empties the list, keeping its memory for the next drawing.
  void clear();

 private:
  std::vector<Call> calls_;
  std::vector<double> widths_;
  std::string texts_;
};

class Annotators {
 public:
  sdk::AnnotatorHandle add(std::string name) { return records_.add({std::move(name), true}); }
  AnnotatorRecord* find(sdk::AnnotatorHandle annotator) { return records_.find(annotator); }
  // The active annotators, in the order they were added.
  std::vector<sdk::AnnotatorHandle> active() const;
  nlohmann::json toJson() const;

  // The rectangles of the views the annotators asked to redraw, in order.
  void invalidate(const sdk::IntRect& rect) { invalidations_.push_back(rect); }
  const std::vector<sdk::IntRect>& invalidations() const { return invalidations_; }

  // A drawer for one "AI Draw". The drawing the view shows, the last, is kept; the one before is
  // emptied and its memory goes to the new one, so that a drag drawing at every step does not
  // keep every step's drawing.
  sdk::DrawerHandle newDrawing();
  AnnotationDrawing* findDrawing(sdk::DrawerHandle drawer) { return drawings_.find(drawer); }
  const AnnotationDrawing* lastDrawing() const { return drawings_.size() == 0 ? nullptr : &*(drawings_.end() - 1); }

 private:
  HandleRecords<AnnotatorRecord, sdk::AnnotatorHandle> records_;
  std::vector<sdk::IntRect> invalidations_;
  HandleRecords<AnnotationDrawing, sdk::DrawerHandle> drawings_;
  sdk::DrawerHandle lastDrawing_ = nullptr;
};

// The PNG `png` (a document picture, one pixel per view pixel) with an annotator's drawing and the
// mouse cursor at `cursor` (view pixels) drawn on top: an arrow labelled with the cursor's id, or
// none for id 0. Throws std::runtime_error when `png` is no PNG.
std::string drawOverlay(const std::string& png, const AnnotationDrawing* drawing, sdk::IntPoint cursor,
                        int32_t cursorId);

}  // namespace host
