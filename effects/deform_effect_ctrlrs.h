// What the live effects that deform art with the tools' path drivers (perspective warp,
// multi-wave, lens) share: their controller frame, the drag state of their own while they work, and
// the drivers' output buffer around one path.
#pragma once

#include <algorithm>
#include <vector>

#include "core/app_context.h"
#include "core/globals.h"
#include "effects/effect_ctrlr.h"
#include "geometry/art_utilities.h"
#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "suites/host_suites.h"

namespace kaleidon {

// The controller of such an effect, whose record is a `Record` with its style in `transform`: the
// stored instance as the live result reads it and the blend of two instances are the frame's; an
// effect adds its live result and the neutral side of a blend.
template <class Record>
class DeformEffectCtrlr : public EffectCtrlr {
 public:
  Record& working() const { return RecordOf<Record>(*workingRecord); }

  // The blend of the two instances: a side without parameters, or of another style than the
  // first's, becomes the other deforming nothing (Neutral); then BlendStoredValues.
  sdk::ErrorCode InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) override {
    try {
      const AppContext context;
      const bool hasFirst = HasParameters(message.first), hasSecond = HasParameters(message.second);
      if (!hasFirst && !hasSecond) return sdk::kNoError;
      Record a = hasFirst ? ReadInstance(message.first) : Record{};
      Record b = hasSecond ? ReadInstance(message.second) : Record{};
      if (!hasFirst)
        a = Neutral(b, nullptr);
      else if (!hasSecond || a.transform != b.transform)
        b = Neutral(a, hasSecond ? &b : nullptr);
      Record out = a;
      BlendStoredValues(out.header, a.header, b.header, rows(), message.t);
      HoldStoredValues(out.header, rows());
      WriteDictionary(message.output, out.header);
      return sdk::kNoError;
    } catch (const sdk::HostError& error) {
      return error.code();
    }
  }

 protected:
  DeformEffectCtrlr(EffectIndex index, PresetManager* manager, Record& params, std::span<const RecordKey> rows)
      : EffectCtrlr(index, manager, params.header, sizeof(Record), rows, true) {}

  // The stored instance as the live result reads it: a missing entry reads 0.
  Record ReadInstance(sdk::DictionaryHandle dictionary) const {
    Record record{};
    ReadDictionaryRows(dictionary, record.header, rows(), DictionaryInto::kInstance);
    return record;
  }
  // `from` deforming nothing, for the other side of a blend; `own` is that side's record when it
  // has parameters.
  virtual Record Neutral(const Record& from, const Record* own) const = 0;
};

// The drag state an effect writes belongs to the tools between their drag events: the effect
// works on its own and gives the tools theirs back.
class EffectDragState {
 public:
  EffectDragState() : saved_(gGlobals->dragState) { gGlobals->dragState = ToolDragState{}; }
  ~EffectDragState() { gGlobals->dragState = saved_; }
  EffectDragState(const EffectDragState&) = delete;
  EffectDragState& operator=(const EffectDragState&) = delete;

 private:
  ToolDragState saved_;
};

// The drivers' output buffer ("g buffer for segments") for one walk over an art's paths, freed with
// the object.
class EffectSegmentBuffer {
 public:
  explicit EffectSegmentBuffer(ToolDragState& drag) : drag_(drag) {}
  ~EffectSegmentBuffer() {
    if (drag_.segmentBuffer != nullptr) sBlocks->freeBlock(drag_.segmentBuffer);
    drag_.segmentBuffer = nullptr;
  }
  EffectSegmentBuffer(const EffectSegmentBuffer&) = delete;
  EffectSegmentBuffer& operator=(const EffectSegmentBuffer&) = delete;
  sdk::ErrorCode Allocate() {
    void* block = nullptr;
    const sdk::ErrorCode error =
        sBlocks->allocateBlock(sizeof(PathSegment) * kSegmentBufferSlots, "g buffer for segments", &block);
    drag_.segmentBuffer = static_cast<PathSegment*>(block);
    return error;
  }

 private:
  ToolDragState& drag_;
};

// The art's bounds for the drag an effect stands in for, with its sides: the smaller side raised
// to 5 % of the larger one, so that a flat art still bends.
struct EffectDragBox {
  sdk::RealRect bounds{};
  double w = 0, h = 0;
};
inline sdk::ErrorCode MeasureEffectDragBox(sdk::ArtHandle art, EffectDragBox& box) {
  constexpr double kMinSideShare = 0.05;
  if (const sdk::ErrorCode error = sArt->getArtTransformBounds(art, nullptr, sdk::kBoundsWithoutStroke, &box.bounds))
    return error;
  box.w = box.bounds.right - box.bounds.left;
  box.h = box.bounds.top - box.bounds.bottom;
  if (box.w > box.h) box.h = std::max(kMinSideShare * box.w, box.h);
  if (box.h > box.w) box.w = std::max(kMinSideShare * box.h, box.w);
  return sdk::kNoError;
}

// Writes the drag an effect stands in for: pressed at `down`, now at `current`.
inline void SetEffectDrag(ToolDragState& drag, const sdk::RealRect& bounds, sdk::RealPoint down, sdk::RealPoint current) {
  drag.selectionBounds = bounds;
  drag.previousPoint = down;
  drag.mouseDownPoint = down;
  drag.currentPoint = current;
}

// Calls `onPath` for every path of the art: the art itself when it is a path, else the paths
// inside its groups and compound paths, in paint order; other art is left alone. The first error
// ends the walk.
template <class OnPath>
sdk::ErrorCode ForEachEffectPath(sdk::ArtHandle art, OnPath onPath) {
  std::vector<sdk::ArtHandle> pending{art};
  while (!pending.empty()) {
    const sdk::ArtHandle next = pending.back();
    pending.pop_back();
    int16_t type = 0;
    if (const sdk::ErrorCode error = sArt->getArtType(next, &type)) return error;
    if (type == sdk::kArtPath) {
      if (const sdk::ErrorCode error = onPath(next)) return error;
    } else if (IsContainerType(type)) {
      sdk::ArtHandle child = nullptr;
      if (const sdk::ErrorCode error = sArt->getArtFirstChild(next, &child)) return error;
      std::vector<sdk::ArtHandle> children;
      while (child != nullptr) {
        children.push_back(child);
        if (const sdk::ErrorCode error = sArt->getArtSibling(child, &child)) return error;
      }
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
