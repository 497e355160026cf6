#include "tools/trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/art_access.h"
#include "core/host_string.h"
#include "suites/host_suites.h"

namespace kaleidon {

const char* const kTraceModeTexts[kTraceModeCount] = {
    "ドラッグにしたがって", "片道を等速で", "片道を加速して", "片道を減速して",
    "往復を等速で",         "往復を加速して", "往復を減速して",
};

TraceBuffer gTrace;

namespace {

constexpr int32_t kFirstTraceCapacity = 501;
constexpr int32_t kTraceGrowth = 100;

constexpr char kTraceWarning[] =
    "トレースの対象やステップ数によっては大量のパスが作成されます。\n使用時には充分ご注意ください。";
constexpr char kTraceQuestion[] =
    "トレースの対象やステップ数によっては大量のパスが作成されます。\nよろしいですか？\n"
    "トレースを止めるには設定パネルの「トレース」のチェックを外してください。";

sdk::ErrorCode Reserve(int32_t capacity, const char* name) {
  void* block = nullptr;
  if (const sdk::ErrorCode error =
          sBlocks->allocateBlock(sizeof(RealPoint) * static_cast<std::size_t>(capacity), name, &block))
    return error;
  if (gTrace.entries != nullptr) {
    std::memcpy(block, gTrace.entries, sizeof(RealPoint) * static_cast<std::size_t>(gTrace.count));
    sBlocks->freeBlock(gTrace.entries);
  }
  gTrace.entries = static_cast<RealPoint*>(block);
  gTrace.capacity = capacity;
  return sdk::kNoError;
}

}  // namespace

void StartTrace(RealPoint press) {
  FreeTrace();
  gTrace.lastSample = press;
}

sdk::ErrorCode AddTraceEntry(RealPoint point) {
  if (gTrace.entries == nullptr) {
    if (const sdk::ErrorCode error = Reserve(kFirstTraceCapacity, "g buffer for trace")) return error;
  } else if (gTrace.count >= gTrace.capacity) {
    if (const sdk::ErrorCode error = Reserve(gTrace.capacity + kTraceGrowth, "g buffer2 for trace")) return error;
  }
  gTrace.entries[gTrace.count++] = point;
  return sdk::kNoError;
}

sdk::ErrorCode SampleTrace(RealPoint point, double interval) {
  if (!(std::fabs(point.h - gTrace.lastSample.h) > interval || std::fabs(point.v - gTrace.lastSample.v) > interval))
    return sdk::kNoError;
  if (const sdk::ErrorCode error = AddTraceEntry(point)) return error;
  gTrace.lastSample = point;
  return sdk::kNoError;
}

void FreeTrace() {
  if (gTrace.entries != nullptr) sBlocks->freeBlock(gTrace.entries);
  gTrace.entries = nullptr;
  gTrace.count = gTrace.capacity = 0;
}

int32_t TraceStepCount(double steps) {
  // A damaged record may hold anything; the panel keeps 1..4000.
  if (!(steps >= 1)) return 1;
  return static_cast<int32_t>(std::min(steps, static_cast<double>(kMaxTraceSteps)));
}

bool IsRoundTrip(int16_t mode) { return mode >= kTraceRoundTripConstant && mode <= kTraceRoundTripDecelerating; }

sdk::ErrorCode MakeStepPositions(int16_t mode, int32_t steps, RealPoint press, RealPoint current, bool vertical) {
  FreeTrace();
  const int32_t n = steps + 1;
  if (const sdk::ErrorCode error = Reserve(n, "g buffer for trace")) return error;
  const double from = vertical ? press.h : press.v;
  const double to = vertical ? current.h : current.v;
  const double h = 1.0 / steps;
  const int16_t ease = static_cast<int16_t>((mode - 1) % 3);  // 0 constant, 1 accelerating, 2 decelerating
  double moving = from;
  for (int32_t j = 0; j < n; ++j) {
    if (j > 0) {
      const double f = j * h;
      if (ease == 0)
        moving += (to - from) / steps;
      else
        moving = from + (to - from) * (ease == 1 ? f * f : 1 - (f - 1) * (f - 1));
    }
    gTrace.entries[j] = vertical ? RealPoint{moving, current.v} : RealPoint{current.h, moving};
  }
  gTrace.count = n;
  return sdk::kNoError;
}

void ShowTraceWarning() {
  const HostString text(kTraceWarning);
  sUser->warningAlert(text.handle());
}

bool AskToTrace() {
  const HostString text(kTraceQuestion);
  bool yes = false;
  return sUser->yesNoQuestion(text.handle(), &yes) == sdk::kNoError && yes;
}

namespace {

// The art one layer's copies are made of, with where its last copy went.
struct TraceBase {
  sdk::ArtHandle art = nullptr;
  bool madeGroup = false;  // a new group gathering the layer's top-level art
  sdk::ArtHandle previous = nullptr;
};

// The base of one layer's run of the list (`run[0]` the layer's group, then the layer's selected
// art): the one selected art, or a new group just above the first that gathers every selected art
// standing directly in the layer. What a group or a live object holds follows it in the list.
sdk::ErrorCode LayerBase(const sdk::ArtHandle* run, int32_t count, TraceBase& base) {
  const sdk::ArtHandle layer = run[0];
  const sdk::ArtHandle first = run[1];
  base = {first, false, first};
  const int16_t type = ArtTypeOf(first);
  bool gathers = count >= 3;
  if (type == sdk::kArtGroup || type == sdk::kArtCompoundPath || type == sdk::kArtPlugin) {
    gathers = false;
    for (int32_t i = 2; i < count && !gathers; ++i) gathers = ParentOf(run[i]) == layer;
  }
  if (!gathers) return sdk::kNoError;
  sdk::ArtHandle group = nullptr;
  if (const sdk::ErrorCode error = sArt->newArt(sdk::kArtGroup, sdk::kPlaceAbove, first, &group)) return error;
  // The members are picked before any is moved, since moving changes their parents.
  std::vector<sdk::ArtHandle> members;
  for (int32_t i = 1; i < count; ++i)
    if (ParentOf(run[i]) == layer) members.push_back(run[i]);
  for (const sdk::ArtHandle art : members)
    if (const sdk::ErrorCode error = sArt->reorderArt(art, sdk::kPlaceInsideOnBottom, group)) return error;
  base = {group, true, group};
  return sdk::kNoError;
}

// The bases of every layer the list holds, top layer first: the list gives each further layer's
// group before that layer's art.
sdk::ErrorCode TraceBases(const sdk::ArtHandle* list, int32_t count, std::vector<TraceBase>& bases) {
  for (int32_t begin = 0; begin < count;) {
    int32_t end = begin + 1;
    while (end < count && !(ArtTypeOf(list[end]) == sdk::kArtGroup && IsLayerGroup(list[end]))) ++end;
    if (end - begin >= 2) {
      TraceBase base;
      if (const sdk::ErrorCode error = LayerBase(list + begin, end - begin, base)) return error;
      bases.push_back(base);
    }
    begin = end;
  }
  return sdk::kNoError;
}

// A copy that is not kept goes; so does the layer made for it, once the copies it holds are gone.
sdk::ErrorCode DisposeCopy(sdk::ArtHandle copy, bool ownLayer) {
  sdk::ArtHandle layer = nullptr;
  if (ownLayer)
    if (const sdk::ErrorCode error = sArt->getArtLayerGroup(copy, &layer)) return error;
  if (const sdk::ErrorCode error = sArt->disposeArt(copy)) return error;
  if (layer == nullptr) return sdk::kNoError;
  sdk::ArtHandle remaining = nullptr;
  if (const sdk::ErrorCode error = sArt->getArtFirstChild(layer, &remaining)) return error;
  return remaining == nullptr ? sLayer->deleteLayer(layer) : sdk::kNoError;
}

}  // namespace

sdk::ErrorCode MakeTraceCopies(const sdk::ArtHandle* list, int32_t listCount, const TraceCopies& plan,
                               const std::function<sdk::ErrorCode(int32_t entry, sdk::ArtHandle copy, bool madeGroup)>& deform,
                               const TraceCopyRun* run) {
  if (list == nullptr || listCount < 2) return sdk::kNoError;
  std::vector<TraceBase> bases;
  if (const sdk::ErrorCode error = TraceBases(list, listCount, bases)) return error;
  bool first = true;
  // The copies of one entry, one of each base; with `ownLayers` in one new layer, the top layer's
  // art on top.
  const auto copyAt = [&](int32_t entry) -> sdk::ErrorCode {
    sdk::ArtHandle layer = nullptr;
    if (plan.ownLayers && !(first && plan.replace))
      if (const sdk::ErrorCode error = sLayer->insertLayerOnTop(&layer)) return error;
    sdk::ArtHandle above = nullptr;
    for (TraceBase& base : bases) {
      sdk::ArtHandle copy = nullptr;
      const sdk::ArtHandle source = run != nullptr && run->chain && !first ? base.previous : base.art;
      const sdk::ErrorCode placed = layer == nullptr ? sArt->duplicateArt(source, sdk::kPlaceAbove, base.previous, &copy)
                                    : above == nullptr ? sArt->duplicateArt(source, sdk::kPlaceInsideOnTop, layer, &copy)
                                                       : sArt->duplicateArt(source, sdk::kPlaceBelow, above, &copy);
      if (placed != sdk::kNoError) return placed;
      above = copy;
      base.previous = copy;
      if (entry >= 0)
        if (const sdk::ErrorCode error = deform(entry, copy, base.madeGroup)) return error;
    }
    first = false;
    return sdk::kNoError;
  };
  const int32_t n = run != nullptr ? run->count : gTrace.count;
  for (int32_t j = plan.first; j < n; ++j) {
    std::vector<sdk::ArtHandle> before;
    for (const TraceBase& base : bases) before.push_back(base.previous);
    if (const sdk::ErrorCode error = copyAt(j)) return error;
    if (run != nullptr && run->keep && j > plan.first && !run->keep(j - 1))
      for (const sdk::ArtHandle copy : before)
        if (const sdk::ErrorCode error = DisposeCopy(copy, plan.ownLayers)) return error;
  }
  if (plan.roundTrip) {
    const int32_t last = plan.replace ? 0 : 1;
    for (int32_t j = n - 2; j >= last; --j)
      if (const sdk::ErrorCode error = copyAt(j)) return error;
    if (!plan.replace)
      if (const sdk::ErrorCode error = copyAt(-1)) return error;
  }
  if (plan.replace && n != 0)
    for (const TraceBase& base : bases)
      if (const sdk::ErrorCode error = sArt->disposeArt(base.art)) return error;
  return sdk::kNoError;
}

}  // namespace kaleidon
