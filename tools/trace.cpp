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

bool TraceGathersTargets(const sdk::ArtHandle* list, int32_t count) {
  if (list == nullptr || count < 2) return false;
  const int16_t type = ArtTypeOf(list[1]);
  if (type != sdk::kArtGroup && type != sdk::kArtCompoundPath) return count >= 3;
  for (int32_t i = 2; i < count; ++i)
    if (ParentOf(list[i]) == list[0]) return true;
  return false;
}

namespace {

// The art the copies are made of: the one selected art, or a new group just above the first that
// gathers every selected art standing directly in the selection's container.
sdk::ErrorCode TraceBase(const sdk::ArtHandle* list, int32_t count, sdk::ArtHandle& base) {
  const sdk::ArtHandle container = list[0];
  const sdk::ArtHandle first = list[1];
  base = first;
  if (!TraceGathersTargets(list, count)) return sdk::kNoError;
  sdk::ArtHandle group = nullptr;
  if (const sdk::ErrorCode error = sArt->newArt(sdk::kArtGroup, sdk::kPlaceAbove, first, &group)) return error;
  // The members are picked before any is moved, since moving changes their parents.
  std::vector<sdk::ArtHandle> members;
  for (int32_t i = 1; i < count; ++i)
    if (ParentOf(list[i]) == container) members.push_back(list[i]);
  for (const sdk::ArtHandle art : members)
    if (const sdk::ErrorCode error = sArt->reorderArt(art, sdk::kPlaceInsideOnBottom, group)) return error;
  base = group;
  return sdk::kNoError;
}

// A copy that is not kept goes; so does the layer made for it, which it leaves empty.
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
                               const std::function<sdk::ErrorCode(int32_t entry, sdk::ArtHandle copy)>& deform,
                               const TraceCopyRun* run) {
  if (list == nullptr || listCount < 2) return sdk::kNoError;
  sdk::ArtHandle base = nullptr;
  if (const sdk::ErrorCode error = TraceBase(list, listCount, base)) return error;
  sdk::ArtHandle previous = base;
  bool first = true;
  const auto copyAt = [&](int32_t entry) -> sdk::ErrorCode {
    sdk::ArtHandle copy = nullptr;
    const sdk::ArtHandle source = run != nullptr && run->chain && !first ? previous : base;
    if (plan.ownLayers && !(first && plan.replace)) {
      sdk::ArtHandle layer = nullptr;
      if (const sdk::ErrorCode error = sLayer->insertLayerOnTop(&layer)) return error;
      if (const sdk::ErrorCode error = sArt->duplicateArt(source, sdk::kPlaceInsideOnTop, layer, &copy)) return error;
    } else if (const sdk::ErrorCode error = sArt->duplicateArt(source, sdk::kPlaceAbove, previous, &copy)) {
      return error;
    }
    first = false;
    previous = copy;
    return entry < 0 ? sdk::kNoError : deform(entry, copy);
  };
  const int32_t n = run != nullptr ? run->count : gTrace.count;
  for (int32_t j = plan.first; j < n; ++j) {
    const sdk::ArtHandle before = previous;
    if (const sdk::ErrorCode error = copyAt(j)) return error;
    if (run != nullptr && run->keep && j > plan.first && !run->keep(j - 1))
      if (const sdk::ErrorCode error = DisposeCopy(before, plan.ownLayers)) return error;
  }
  if (plan.roundTrip) {
    const int32_t last = plan.replace ? 0 : 1;
    for (int32_t j = n - 2; j >= last; --j)
      if (const sdk::ErrorCode error = copyAt(j)) return error;
    if (!plan.replace)
      if (const sdk::ErrorCode error = copyAt(-1)) return error;
  }
  if (plan.replace && n != 0) return sArt->disposeArt(base);
  return sdk::kNoError;
}

}  // namespace kaleidon
