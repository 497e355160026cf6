// The annotators plug-ins added: each draws over the document view while it is active.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

struct AnnotatorRecord {
  std::string name;
  bool active = true;
};

// What an annotator drew in one "AI Draw": one line per drawing call, e.g. "fill 10 20 60 32".
struct AnnotationDrawing {
  std::vector<std::string> calls;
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

  // A drawer for one "AI Draw"; its drawing is kept.
  sdk::DrawerHandle newDrawing() { return drawings_.add({}); }
  AnnotationDrawing* findDrawing(sdk::DrawerHandle drawer) { return drawings_.find(drawer); }
  const AnnotationDrawing* lastDrawing() const { return drawings_.size() == 0 ? nullptr : &*(drawings_.end() - 1); }

 private:
  HandleRecords<AnnotatorRecord, sdk::AnnotatorHandle> records_;
  std::vector<sdk::IntRect> invalidations_;
  HandleRecords<AnnotationDrawing, sdk::DrawerHandle> drawings_;
};

// The PNG `png` (a document picture, one pixel per view pixel) with an annotator's drawing and the
// mouse cursor at `cursor` (view pixels) drawn on top: an arrow labelled with the cursor's id, or
// none for id 0. Throws std::runtime_error when `png` is no PNG.
std::string drawOverlay(const std::string& png, const AnnotationDrawing* drawing, sdk::IntPoint cursor,
                        int32_t cursorId);

}  // namespace host
