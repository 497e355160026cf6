/*
 * Carries a path-generator filter through the life cycle of its live objects. It wraps selected
 * art into live objects of the filter's plug-in group, regenerates their result from stored
 * parameters, writes new parameters into them, and releases or expands them. Each step is driven
 * by a PGFilter entry: its flags choose which selected art is wrapped and where the working copy
 * of the source goes, and its hooks generate, seed and record. Host errors are thrown as
 * sdk::HostError and turned into results at each public entry, while the panel operations drop
 * them. OutputBudget caps how much a regeneration may produce.
 */
#include "filters/pg_life_cycle.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/stepped_paint.h"

#include "core/alerts.h"
#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "presets/record_table.h"

namespace kaleidon {

// Starts at the value of kScrollEnd, so before any scroll a write in StoreParamsInLiveArt neither
// marks the art dirty nor silences its undo.
int32_t lastScrollCode = 8;

namespace {


constexpr int32_t kScrollThumbPosition = 4;
constexpr int32_t kScrollEnd = 8;

// The warning ShowForeignLiveObjectWarning shows when a walk meets a live object of another
// plug-in group.
constexpr char kForeignLiveObjectWarning[] = "適用対象とする他のライブ・オブジェクトは拡張しておいてください。\n[KALEIDON6]";
constexpr char kExpandUndoText[] = "拡張";

sdk::PluginGroupHandle GroupOf(const PGFilter& filter) { return gGlobals->groupHandles[filter.index]; }

// Runs `body`, whose own results (0, -1, -2) and thrown host errors both become the result.
template <class Body>
sdk::ErrorCode Walk(Body&& body) {
  // Thrown errors take precedence over the body's own result: when the body throws, result keeps
  // kNoError and the error is returned.
  sdk::ErrorCode result = sdk::kNoError;
  const sdk::ErrorCode error = FirstHostError([&] { result = body(); });
  return error != sdk::kNoError ? error : result;
}

// Adds one for every descendant, entering groups and compound paths recursively; a container of
// three children, one of them a group of two, adds 5. On an error `count` is unchanged, because
// the local tally is added only at the end.
sdk::ErrorCode CountInto(const PGFilter& filter, sdk::ArtHandle container, int32_t& count) {
  int32_t local = 0;
  for (sdk::ArtHandle child = FirstChildOf(container); child != nullptr; child = NextSiblingOf(child)) {
    ++local;
    switch (ArtTypeOf(child)) {
      case sdk::kArtGroup:
      case sdk::kArtCompoundPath:
        if (const sdk::ErrorCode result = CountInto(filter, child, local)) return result;
        break;
      case sdk::kArtLegacyText:
        if (filter.skipsLegacyText) return kLegacyTextInside;
        break;
      case sdk::kArtPlugin:
        // The filter's own live objects are counted, not entered.
        if (PluginGroupOf(child) != GroupOf(filter)) return kForeignLiveObjectInside;
        break;
      default:
        break;
    }
  }
  count += local;
  return sdk::kNoError;
}

// The walk of MakeLiveArtFromSelection: what the entry at `index` is, and where the walk goes on.
enum class Entry { kSkip, kWrap, kForeignLiveObject };

// Whether the group or compound path at `index` is wrapped; its descendants follow it in the list,
// so `index` moves past them when it is. One that is only partly selected is not: its selected art
// comes after it as entries of their own.
sdk::ErrorCode ClassifyContainer(const PGFilter& filter, sdk::ArtHandle art, int32_t& index, Entry& entry) {
  if (!IsFullySelected(art)) return sdk::kNoError;
  // Counting from index makes reached the list position of the container's last descendant. A
  // container at 3 with five descendants reaches 8, and the caller's increment then lands on 9.
  int32_t reached = index;
  const sdk::ErrorCode result = CountInto(filter, art, reached);
  // A foreign live object is reported as an entry, not an error, so the caller can warn and stop;
  // legacy text and host errors go back as results.
  if (result == kForeignLiveObjectInside) {
    entry = Entry::kForeignLiveObject;
    return sdk::kNoError;
  }
  if (result != sdk::kNoError) return result;
  index = reached;
  entry = Entry::kWrap;
  return sdk::kNoError;
}

// `groupsPassedOver` is set once a group holding legacy text was passed over by a filter whose
// later groups are passed over with it.
sdk::ErrorCode Classify(const PGFilter& filter, sdk::ArtHandle art, int32_t& index, Entry& entry,
                        bool& groupsPassedOver) {
  entry = Entry::kSkip;
  if (ParentOf(art) == nullptr) return sdk::kNoError;
  switch (ArtTypeOf(art)) {
    case sdk::kArtGroup: {
      // Layer groups, invalid art and, once groupsPassedOver is set, every later group stay kSkip.
      if (groupsPassedOver || IsLayerGroup(art) || !sArt->validArt(art, false)) return sdk::kNoError;
      const sdk::ErrorCode result = ClassifyContainer(filter, art, index, entry);
      if (result != kLegacyTextInside) return result;
      // A group holding legacy text is passed over.
      groupsPassedOver = filter.legacyTextPassesOverLaterGroups;
      return sdk::kNoError;
    }
    case sdk::kArtCompoundPath:
      if (!sArt->validArt(art, false)) return sdk::kNoError;
      return ClassifyContainer(filter, art, index, entry);
    case sdk::kArtPath:
      // A clipping path is never wrapped on its own.
      if (!IsClippingPath(art)) entry = Entry::kWrap;
      return sdk::kNoError;
    case sdk::kArtPlugin:
      if (PluginGroupOf(art) != GroupOf(filter)) entry = Entry::kForeignLiveObject;
      return sdk::kNoError;
    case sdk::kArtTextFrame:
      entry = Entry::kWrap;
      return sdk::kNoError;
    default:
      return sdk::kNoError;
  }
}

sdk::ArtHandle ConvertedCopy(sdk::ArtHandle source, sdk::PaintOrder order, sdk::ArtHandle reference) {
  sdk::ArtHandle copy = DuplicateArt(source, order, reference);
  if (sArtConverter != nullptr) sdk::check(sArtConverter->convertArt(&copy));
  return copy;
}

void Generate(const PGFilter& filter, const GenerationTarget& target, ParamsHeader& record) {
  if (filter.generate != nullptr) sdk::check(filter.generate(target, record));
}

// Runs an operation of the panel: inside a pushed application context, its host errors dropped.
template <class Operation>
void PanelOperation(Operation&& operation) {
  FirstHostError([&] {
    const AppContext context;
    operation();
  });
}

void SetTitleUndoText(const PGFilter& filter) { SetUndoText(PGIdentity(filter.index).title, true); }

}  // namespace

void OutputBudget::ReserveCopies(int64_t copies, sdk::ArtHandle art) {
  if (copies > 0) ReserveOutput(copies, OutputSize(art));
}

void OutputBudget::ReserveOutput(int64_t copies, int64_t size) {
  if (copies <= 0) return;
  // The check divides rather than multiplies, so copies * size cannot overflow. With 1000 left and
  // 3 copies, a size of 333 reserves 999, while 334 throws kOutputOverflow.
  if (size > (kMaxRegenerationOutput - reserved_) / copies) throw sdk::HostError(kOutputOverflow);
  reserved_ += copies * size;
}

int64_t OutputSize(sdk::ArtHandle art) {
  // Each art counts 1, a path one more per segment, and a container or live object the sum of what
  // it holds. A group of two paths with four segments each measures 1 + 5 + 5 = 11.
  int64_t size = 1;
  switch (ArtTypeOf(art)) {
    case sdk::kArtPath: {
      int32_t segments = 0;
      sdk::check(sPath->getPathSegmentCount(art, &segments));
      size += segments;
      break;
    }
    case sdk::kArtGroup:
    case sdk::kArtCompoundPath:
      for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
        size += OutputSize(child);
      break;
    case sdk::kArtPlugin: {
      sdk::ArtHandle editGroup = nullptr, resultGroup = nullptr;
      sdk::check(sPluginGroup->getEditArt(art, &editGroup));
      sdk::check(sPluginGroup->getResultArt(art, &resultGroup));
      size += OutputSize(editGroup) + OutputSize(resultGroup);
      break;
    }
    default:
      break;
  }
  return size;
}

sdk::ErrorCode CountArtInGroup(const PGFilter& filter, sdk::ArtHandle container, int32_t& count) {
  return Walk([&] { return CountInto(filter, container, count); });
}

sdk::ErrorCode MakeLiveArtFromSelection(const PGFilter& filter) {
  return Walk([&] {
    const SelectedArt selection;
    // With this flag, any selected legacy text cancels the whole apply before anything is wrapped.
    if (filter.legacyTextStopsApply)
      for (int32_t i = 1; i < selection.count(); ++i)
        if (ArtTypeOf(selection[i]) == sdk::kArtLegacyText) return sdk::kNoError;
    // One record copy serves every wrapped art, and MakeLiveArt overwrites it for each new live
    // object.
    PGRecordCopy record = PGRecordCopy::OfCurrent(filter.index);
    bool groupsPassedOver = false;
    for (int32_t i = 1; i < selection.count(); ++i) {
      const sdk::ArtHandle art = selection[i];
      Entry entry = Entry::kSkip;
      // Classify may move i past a wrapped container's descendants, so they are not wrapped a
      // second time.
      if (const sdk::ErrorCode error = Classify(filter, art, i, entry, groupsPassedOver)) return error;
      if (entry == Entry::kForeignLiveObject) {
        // Live objects made before this entry stay made; the walk ends with kNoError after the
        // warning.
        ShowForeignLiveObjectWarning();
        return sdk::kNoError;
      }
      if (entry != Entry::kWrap) continue;
      sdk::ArtHandle liveObject = nullptr;
      if (const sdk::ErrorCode error = MakeLiveArt(filter, liveObject, record.header(), art)) return error;
    }
    return sdk::kNoError;
  });
}

sdk::ErrorCode MakeLiveArt(const PGFilter& filter, sdk::ArtHandle& liveObject, ParamsHeader& record,
                           sdk::ArtHandle source) {
  return Walk([&] {
    if (liveObject == nullptr) {
      // A new live object is placed above its source, joined to the filter's plug-in group and
      // given the current record, reseeded when the filter has a seeder, before its data is
      // written.
      sdk::check(sArt->newArt(sdk::kArtPlugin, sdk::kPlaceAbove, source, &liveObject));
      sdk::check(sPluginGroup->setArtPluginGroup(liveObject, GroupOf(filter)));
      std::memcpy(&record, PGParams(filter.index), PGRecord(filter.index).size);
      if (filter.seedRecord != nullptr) filter.seedRecord(record);
      // The data is written with this filter's codec, whichever panel was opened last.
      gGlobals->editPG = filter.index;
      sdk::check(WriteLiveArtData(liveObject, record));
      if (filter.madeLiveObject != nullptr) sdk::check(filter.madeLiveObject(liveObject));
    }
    uint32_t selected = 0;
    // The selection is read before the source moves into the edit group, and only a fully selected
    // source passes its selection on to the live object.
    sdk::check(sArt->getArtUserAttributes(source, sdk::kArtFullySelected, &selected));
    if (filter.locksSource) SetAndClearLocked(source);
    sdk::ArtHandle editGroup = nullptr;
    sdk::check(sPluginGroup->getEditArt(liveObject, &editGroup));
    // The source becomes the live object's edit art, and RegenerateLiveArt later takes the first
    // child of that edit art as its source.
    sdk::check(sArt->reorderArt(source, sdk::kPlaceInsideOnBottom, editGroup));
    // The live object stands where the selected art stood and is selected as it was, so that the
    // panel's live update, Release and Expand reach it at once.
    if (selected != 0) sdk::check(sArt->setArtUserAttributes(liveObject, sdk::kArtSelected, sdk::kArtFullySelected));
    return sdk::kNoError;
  });
}

sdk::ErrorCode ReleaseOrExpandLiveArt(const PGFilter& filter, LiveArtEnd end) {
  return Walk([&] {
    const SelectedArt selection;
    for (int32_t i = 1; i < selection.count(); ++i) {
      const sdk::ArtHandle art = selection[i];
      // Selected art that is not a live object of this filter is passed over. The first failure
      // stops the walk and leaves later objects as they were.
      if (!IsPluginArtOf(art, GroupOf(filter))) continue;
      // Only the 3D path wraps its source in a group of its own, which its release takes apart.
      const sdk::ErrorCode error =
          end == LiveArtEnd::kExpand ? ExpandLiveArt(art) : ReleaseLiveArt(art, filter.index == kPG3DPath);
      if (error != sdk::kNoError) return error;
    }
    return sdk::kNoError;
  });
}

sdk::ErrorCode RegenerateLiveArt(const PGFilter& filter, sdk::ArtHandle art) {
  const sdk::ErrorCode error = FirstHostError([&] {
    // The stored data is read over the filter's defaults.
    PGRecordCopy record = PGRecordCopy::Defaults(filter.index);
    sdk::check(ReadLiveArtData(art, record.header()));
    sdk::ArtHandle editGroup = nullptr;
    sdk::ArtHandle resultGroup = nullptr;
    sdk::check(sPluginGroup->getEditArt(art, &editGroup));
    sdk::check(sPluginGroup->getResultArt(art, &resultGroup));
    // Gradients the old result's stepped paint made go with it, unless something else paints with them.
    std::vector<sdk::GradientHandle> gradients;
    // Gradients are collected before the old result is disposed, since afterwards nothing would be
    // left to collect them from.
    CollectPaintGradients(resultGroup, gradients);
    while (const sdk::ArtHandle child = FirstChildOf(resultGroup)) sdk::check(sArt->disposeArt(child));
    sdk::check(DeleteUnusedGradients(gradients));
    sdk::ArtHandle newGroup = nullptr;
    // The new group is made even when there is no source, so such an object ends with an empty
    // group as its result.
    sdk::check(sArt->newArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, resultGroup, &newGroup));
    // A live object whose source the user removed has nothing to generate from.
    const sdk::ArtHandle source = FirstChildOf(editGroup);
    if (source == nullptr) return;
    OutputBudget budget;
    budget.ReserveCopies(1, source);
    switch (filter.sourceCopy) {
      case SourceCopy::kInsideNewGroup: {
        const sdk::ArtHandle copy = ConvertedCopy(source, sdk::kPlaceInsideOnTop, newGroup);
        const DisposeOnExit disposal(copy);
        Generate(filter, {resultGroup, newGroup, copy, budget}, record.header());
        break;
      }
      // This copy is not disposed: it stays in the new group as part of the result.
      case SourceCopy::kKeptInsideNewGroup:
        Generate(filter, {resultGroup, newGroup, ConvertedCopy(source, sdk::kPlaceInsideOnTop, newGroup), budget},
                 record.header());
        break;
      case SourceCopy::kBelowSource: {
        const sdk::ArtHandle copy = ConvertedCopy(source, sdk::kPlaceBelow, source);
        const DisposeOnExit disposal(copy);
        Generate(filter, {resultGroup, newGroup, copy, budget}, record.header());
        break;
      }
      case SourceCopy::kBelowSourceEachArt: {
        const sdk::ArtHandle copy = ConvertedCopy(source, sdk::kPlaceBelow, source);
        const DisposeOnExit disposal(copy);
        // The generator runs for the copy and then for each sibling after it, all sharing one
        // record and one budget.
        for (sdk::ArtHandle each = copy; each != nullptr; each = NextSiblingOf(each)) {
          Generate(filter, {resultGroup, newGroup, each, budget}, record.header());
        }
        break;
      }
    }
  });
  if (error != kOutputOverflow) return error;
  // The user is told here, once for the object; the host has nothing more to do with it.
  return FirstHostError([] { ShowErrorAlert(kOutputOverflow); });
}

void ApplyPGFilter(const PGFilter& filter) {
  PanelOperation([&] {
    // Selected live objects of this filter are released first. No step's result is looked at, so
    // Apply goes on after a failure.
    ReleaseOrExpandLiveArt(filter, LiveArtEnd::kRelease);
    MakeLiveArtFromSelection(filter);
    if (filter.recordAction != nullptr) filter.recordAction();
    SetTitleUndoText(filter);
  });
}

void ReleasePGFilter(const PGFilter& filter) {
  PanelOperation([&] { ReleaseOrExpandLiveArt(filter, LiveArtEnd::kRelease); });
}

void ExpandPGFilter(const PGFilter& filter) {
  PanelOperation([&] {
    ReleaseOrExpandLiveArt(filter, LiveArtEnd::kExpand);
    SetUndoText(kExpandUndoText, false);
  });
}

void LiveUpdatePGFilter(const PGFilter& filter) {
  PanelOperation([&] {
    FirstHostError([&] {
      const SelectedArt selection;
      for (int32_t i = 1; i < selection.count(); ++i) {
        const sdk::ArtHandle art = selection[i];
        if (!IsPluginArtOf(art, GroupOf(filter))) continue;
        // Each live object gets its own fresh copy of the current record, because
        // StoreParamsInLiveArt seeds the record it is given in place.
        PGRecordCopy record = PGRecordCopy::OfCurrent(filter.index);
        sdk::check(StoreParamsInLiveArt(filter, art, record.header()));
      }
    });
    // The undo text is set even when a write failed, because the inner call keeps errors from
    // reaching this step.
    SetTitleUndoText(filter);
  });
}

sdk::ErrorCode StoreParamsInLiveArt(const PGFilter& filter, sdk::ArtHandle art, ParamsHeader& record) {
  return FirstHostError([&] {
    if (filter.seedRecord != nullptr) filter.seedRecord(record);
    gGlobals->editPG = filter.index;
    sdk::check(WriteLiveArtData(art, record));
    // A code equal to kScrollThumbPosition marks the object dirty. Any code other than
    // kScrollThumbPosition and kScrollEnd makes the write silent to undo.
    if (lastScrollCode == kScrollThumbPosition) sdk::check(sPluginGroup->markDirty(art));
    const bool trackingThumb = lastScrollCode != kScrollThumbPosition && lastScrollCode != kScrollEnd;
    sdk::check(sUndo->setSilent(trackingThumb));
  });
}

int32_t NewLiveObjectSeed() {
  constexpr uint32_t kLow31Bits = 0x7FFFFFFF;
  // The accumulator only grows; past the range of int32 it wraps around.
  const double grown = gGlobals->seedAccumulator + sRandom->randomReal() * 10000;
  gGlobals->seedAccumulator = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(grown)));
  const auto ticks = static_cast<uint32_t>(DefaultSeed());
  // Ticks and accumulator are added as unsigned 32-bit values and masked to the low 31 bits, so
  // the seed always lies between 0 and 2147483647.
  return static_cast<int32_t>((ticks + static_cast<uint32_t>(gGlobals->seedAccumulator)) & kLow31Bits);
}

void ShowForeignLiveObjectWarning() {
  const HostString text(kForeignLiveObjectWarning);
  sdk::check(sUser->warningAlert(text.handle()));
}

bool PickHostColor(HostColor& color, bool startFromIt) {
  if (sPaintStyle == nullptr || sPaintStyle->pickColor == nullptr) return false;
  int16_t model = sdk::kDocumentFour;
  // A missing document suite or a failed query falls back to the four-component model.
  if (sDocument == nullptr || sDocument->getDocumentColorModel(&model) != sdk::kNoError) model = sdk::kDocumentFour;
  sdk::Color picked;
  picked.kind = model == sdk::kDocumentGray    ? sdk::kColorGray
                : model == sdk::kDocumentThree ? sdk::kColorThree
                                               : sdk::kColorFour;
  // The given color seeds the picker only when it has the document's kind.
  if (startFromIt && color.kind == picked.kind) std::copy(std::begin(color.c), std::end(color.c), picked.c);
  bool accepted = false;
  // A picker error or a cancel leaves color untouched and gives false.
  if (sPaintStyle->pickColor(&picked, &accepted) != sdk::kNoError || !accepted) return false;
  // The picked kind and its four components replace color, and the last two fields reset to null
  // and 0.
  color = HostColor{picked.kind, {picked.c[0], picked.c[1], picked.c[2], picked.c[3]}, nullptr, 0};
  return true;
}

}  // namespace kaleidon
