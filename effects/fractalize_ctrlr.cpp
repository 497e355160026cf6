/*
 * Drives the fractalize effect both as a menu filter and as a live effect, and registers, records
 * and replays its action. The filter path opens the dialog on the record itself with a fresh seed,
 * previews by undoing and rerunning, undoes the previews on close, and GoFilter then makes the
 * real result. The live path reads each instance's dictionary into a local record and fractalizes
 * the art, keeping the distortion seed on the instance as a tag. The two paths share
 * gGlobals->fractalizeSeed and the fractalizeReuseSeed flag. The flag is 1 except during a preview
 * asked for a new sequence, and in GoLive it decides whether a stored seed is reused.
 */
#include "effects/fractalize_ctrlr.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/host_call.h"
#include "core/host_string.h"
#include "effects/fractalize_dialog.h"
#include "effects/fractalize_paths.h"
#include "effects/fractalize_shapes.h"
#include "filters/pg_actions.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"
#include "ui/typed_number.h"

namespace kaleidon {
namespace {

// Turns a four-character code literal into the uint32 form that kFractalizeOrder and the action
// keys use.
constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

constexpr char kActionName[] = "KdN4_Fractalize_Action";
// The order the action registers, records and replays its keys in; each key's label and types are
// its row's.
constexpr uint32_t kFractalizeOrder[] = {Key("gene"), Key("rvsH"), Key("rvsV"), Key("cnSz"), Key("levl"),
                                         Key("dens"), Key("genH"), Key("skSz"), Key("shPs"), Key("unvF"),
                                         Key("unev"), Key("geIn"), Key("uneU")};

// Both statics are built on the first call, and every later caller shares the same key list and
// description.
const ActionDescription& Described() {
  static const std::vector<ActionKey> keys = ActionKeysOfRows(FractalizeParamKeys(), kFractalizeOrder);
  static const ActionDescription action{kActionName, "フラクタル化", kActionFractalize, keys};
  return action;
}

constexpr char kReplayBlockName[] = "FractalizeParams";
constexpr bool kRecordedWithDialog = true;

// A named host block, given back when it goes.
class ReplayBlock {
 public:
  // A failed allocation leaves params_ null. Callers must check get(), and the destructor frees
  // nothing in that case.
  ReplayBlock() {
    void* block = nullptr;
    if (sBlocks->allocateBlock(sizeof(FractalizeParams), kReplayBlockName, &block) == sdk::kNoError) {
      params_ = static_cast<FractalizeParams*>(block);
    }
  }
  ~ReplayBlock() {
    if (params_ != nullptr) sBlocks->freeBlock(params_);
  }
  ReplayBlock(const ReplayBlock&) = delete;
  ReplayBlock& operator=(const ReplayBlock&) = delete;
  FractalizeParams* get() const { return params_; }

 private:
  FractalizeParams* params_ = nullptr;
};

constexpr char kSeedTag[] = "randSeed";
constexpr char kSeedTagType[] = "string";
constexpr char kTooManyAnchorsWarning[] =
    "「フラクタル化」を実行するにはアンカーポイントが多すぎます。レベルを下げるかセグメントを減らしてください。";

// A dictionary counts as this effect's only when its "generator" key is known; a failed lookup
// counts as no.
bool HoldsFractalizeParams(sdk::DictionaryHandle dictionary) {
  bool known = false;
  return dictionary != nullptr && sDictionary->isKnown(dictionary, "generator", &known) == sdk::kNoError && known;
}

// The seed kept on the instance art, or nothing when it has none or it is no number.
std::optional<int32_t> StoredSeed(sdk::ArtHandle instance) {
  char text[32] = {};
  if (instance == nullptr || sTag->getTag(instance, kSeedTag, kSeedTagType, text, sizeof text) != sdk::kNoError) {
    return std::nullopt;
  }
  return LeadingWhole(text);
}

constexpr int16_t kArtPath = 2;
constexpr int16_t kArtTextPath = 8;

// Text paths are matched as well, but only a plain path counts. It counts once its segment count
// can be read, whatever that count is.
bool HasSelectedPath() {
  const sdk::MatchingArtSpec specs[] = {{kArtPath, sdk::kArtSelected, sdk::kArtSelected},
                                        {kArtTextPath, sdk::kArtSelected, sdk::kArtSelected}};
  sdk::ArtHandle* arts = nullptr;
  int32_t count = 0;
  sdk::check(sMatchingArt->getMatchingArt(specs, 2, &arts, &count));
  bool found = false;
  sdk::ErrorCode error = sdk::kNoError;
  // The loop stops at the first path found or at the first error.
  for (int32_t i = 0; i < count && !found && error == sdk::kNoError; ++i) {
    int16_t type = 0;
    error = sArt->getArtType(arts[i], &type);
    int32_t segments = 0;
    if (error == sdk::kNoError && type == kArtPath) {
      error = sPath->getPathSegmentCount(arts[i], &segments);
      found = error == sdk::kNoError;
    }
  }
  // The array is freed before the error is checked, so it is released on the failing path too.
  if (arts != nullptr) sMemory->disposeMemory(arts);
  sdk::check(error);
  return found;
}

// Reads the recorded keys, in the action's order, each through its row's gate: held to the
// dialog's range (a unit other than 0 is 1), or refused (not finite) with sdk::kBadParameter. A
// key a record text may lack (its row has a value for a missing key) may be missing here too and
// takes its default. Throws sdk::HostError for another key that cannot be read.
void ReadRecordedKeys(sdk::ActionParamsHandle value, FractalizeParams& params) {
  const PlayedAction played(value);
  ForEachActionRow(Described(), FractalizeParamKeys(), params.header, [&](const RecordKey& row) {
    double number = 0;
    if (const sdk::ErrorCode error = played.Recorded(row, number)) {
      // A key whose row has no missing-key value ends the whole read with the host's error; no
      // later key is read.
      if (!row.whenMissing) throw sdk::HostError(error);
      number = *row.byDefault;
    }
    // The number is first refused if not finite, then held to the row's range before it is stored.
    StoreField(params.header, row, HeldChoice(row, AdmittedOrRefused(row, number)));
  });
}

}  // namespace

FractalizeEffectCtrlr::FractalizeEffectCtrlr(PresetManager* manager, FractalizeParams& params)
    : EffectCtrlr(kEffectFractalize, manager, params.header, sizeof(FractalizeParams), {}, false), params_(&params) {
  ResetFractalizeLegacyWarning();
}

// Drawing again until the value differs guarantees that "new sequence" always changes the random
// sequence.
int32_t NewFractalizeSeed(int32_t current) {
  int32_t seed = DefaultSeed();
  while (seed == current) seed = DefaultSeed();
  return seed;
}

std::unique_ptr<EffectDialogController> FractalizeEffectCtrlr::MakeDialog() {
  return std::make_unique<FractalizeDialogController>(*this);
}

void FractalizeEffectCtrlr::ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& record) const {
  FractalizeReadDictionary(dictionary, RecordOf<FractalizeParams>(record));
}

void FractalizeEffectCtrlr::WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& record) const {
  WriteDictionaryRows(dictionary, record, FractalizeParamKeys());
}

void FractalizeEffectCtrlr::BeginEdit(sdk::LiveEffectEditMessage& message) {
  // The random generator is seeded by the live result, with this seed.
  if (message.newInstance) gGlobals->fractalizeSeed = NewFractalizeSeed(gGlobals->fractalizeSeed);
}

sdk::ErrorCode FractalizeEffectCtrlr::EditParameters(sdk::LiveEffectEditMessage& message) {
  // The flag is 1 both before and after the base edit, so previews in the edit and later live
  // results reuse the instance's stored seed.
  gGlobals->fractalizeReuseSeed = 1;
  const sdk::ErrorCode result = EffectCtrlr::EditParameters(message);
  gGlobals->fractalizeReuseSeed = 1;
  return result;
}

void FractalizeEffectCtrlr::UpdatePreview(bool keepRandomSequence) {
  // The flag is 0 only for a run asked for a new sequence, and it is set back to 1 once that run
  // is made.
  gGlobals->fractalizeReuseSeed = keepRandomSequence ? 1 : 0;
  if (liveMode != 0) {
    EffectCtrlr::UpdatePreview(keepRandomSequence);
    gGlobals->fractalizeReuseSeed = 1;
    return;
  }
  const AppContext context;
  // The last preview is undone first, so each preview starts from the document as it was before
  // the dialog.
  sUndo->undoChanges();
  // A failed run returns before the redraw and leaves the flag as it was set for this call.
  if (FractalizeSelectedPaths(working()) != sdk::kNoError) return;
  gGlobals->fractalizeReuseSeed = 1;
  sDocumentView->redrawDocument();
}

sdk::ErrorCode FractalizeEffectCtrlr::GetFilterParameters(sdk::FilterMessage& message) {
  try {
    // A host error from the selection check is returned as its code; no dialog opens.
    if (!HasSelectedPath()) return kNoPathSelected;
  } catch (const sdk::HostError& error) {
    return error.code();
  }
  backup_ = *params_;
  hostMessage = &message;
  // The dialog edits params_ directly through workingRecord, which is why the copy in backup_ is
  // the only way back after Cancel.
  workingRecord = &params_->header;
  liveMode = 0;
  // Only the live result sets it; a failed one elsewhere must not turn this OK into Cancel.
  lastLiveResult = sdk::kNoError;
  gGlobals->fractalizeSeed = NewFractalizeSeed(gGlobals->fractalizeSeed);
  // The generator is seeded here, so the first preview and the later GoFilter draw the same
  // sequence.
  sRandom->setRandomSeed(gGlobals->fractalizeSeed);
  sdk::ErrorCode result = sdk::kNoError;
  if (ShowDialog() != kDialogOk) {
    *params_ = backup_;
    result = sdk::kCancelled;
  }
  gGlobals->fractalizeReuseSeed = 1;
  // Previews are undone after OK too; the result itself is made by GoFilter with the same seed.
  sUndo->undoChanges();
  return result;
}

sdk::ErrorCode FractalizeEffectCtrlr::GoFilter(sdk::FilterMessage& message) {
  if (const sdk::ErrorCode error = FractalizeSelectedPaths(*params_)) return error;
  if (actionMarker == nullptr) return sdk::kNoError;
  // Recording is attempted only once actionMarker is set, and FractalizeRecordAction adds nothing
  // unless the host is recording.
  return FractalizeRecordAction(*params_);
}

sdk::ErrorCode FractalizeEffectCtrlr::GoLive(sdk::LiveEffectGoMessage& message) {
  const AppContext context;
  // Worked out before the parameter check; lastLiveResult changes only for the edited instance and
  // only after a result is made.
  const bool edited = MakesEditedResult(message.instanceArt);
  // A dictionary without this effect's parameters leaves the art untouched and reports no error.
  if (!HoldsFractalizeParams(message.parameters)) return sdk::kNoError;
  FractalizeParams local{};
  FractalizeReadDictionary(message.parameters, local);
  int32_t& seed = gGlobals->fractalizeSeed;
  if (local.uneven_f != 0) {
    const std::optional<int32_t> stored =
        gGlobals->fractalizeReuseSeed != 0 ? StoredSeed(message.instanceArt) : std::nullopt;
    // Without distortion the seed keeps its last value, and it is still given to the generator
    // below.
    seed = stored ? *stored : NewFractalizeSeed(seed);
  }
  sRandom->setRandomSeed(seed);
  int16_t pieces = 0;
  // Two passes: the first only counts the generator's segments, and the second fills a vector of
  // exactly that size.
  ParseGeneratorShape(local, nullptr, pieces);
  std::vector<sdk::PathSegment> generator(static_cast<std::size_t>(pieces));
  ParseGeneratorShape(local, generator.data(), pieces);
  const sdk::ErrorCode result = FractalizeArtTree(local, generator.data(), pieces, message.art);
  if (edited) lastLiveResult = result;
  // Too many anchors is reported to the user and returned as no error; the art left untouched by
  // the walk stays as it was.
  if (result == kTooManyAnchors) {
    const HostString warning(kTooManyAnchorsWarning);
    sUser->warningAlert(warning.handle());
    return sdk::kNoError;
  }
  if (result != sdk::kNoError || local.uneven_f == 0 || message.instanceArt == nullptr) return result;
  // Written only when it changes: a result made again after an undo must not edit the document,
  // or the redo would be lost.
  if (StoredSeed(message.instanceArt) == seed) return sdk::kNoError;
  return sTag->setTag(message.instanceArt, kSeedTag, kSeedTagType, std::to_string(seed).c_str());
}

sdk::ErrorCode FractalizeEffectCtrlr::InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) {
  const AppContext context;
  FractalizeParams a{};
  FractalizeParams b{};
  const bool hasA = HoldsFractalizeParams(message.first);
  const bool hasB = HoldsFractalizeParams(message.second);
  if (!hasA && !hasB) return sdk::kNoError;
  if (hasA) FractalizeReadDictionary(message.first, a);
  if (hasB) FractalizeReadDictionary(message.second, b);
  // The missing side keeps the present side's choices with no height and no distortion.
  if (!hasA || !hasB) {
    FractalizeParams& missing = hasA ? b : a;
    missing = hasA ? a : b;
    missing.genHeight = 0;
    missing.uneven = 0;
  }
  // A t outside 0..1 is clamped, and a NaN or infinite t becomes 0, which gives the second
  // record's numbers.
  const double t = std::isfinite(message.t) ? std::clamp(message.t, 0.0, 1.0) : 0.0;
  // With t 0.25, first 10 and second 30, the blend is 0.75 × 30 + 0.25 × 10 = 25.
  const auto blend = [t](double first, double second) { return (1 - t) * second + t * first; };
  // All choices and flags come from a; only the five numbers below are blended.
  FractalizeParams out = a;
  out.genHeight = blend(a.genHeight, b.genHeight);
  out.density = blend(a.density, b.density);
  out.uneven = blend(a.uneven, b.uneven);
  out.gapSpaceRatio = blend(a.gapSpaceRatio, b.gapSpaceRatio);
  out.shiftGapRatio = blend(a.shiftGapRatio, b.shiftGapRatio);
  // The blended record is held to the dialog's ranges before it is written.
  AdmitFractalizeParams(out);
  return FirstHostError([&] { WriteDictionaryRows(message.output, out.header, FractalizeParamKeys()); });
}

const ActionDescription& FractalizeAction() { return Described(); }

sdk::ErrorCode FractalizeRegisterAction(FractalizeEffectCtrlr& controller, sdk::PluginRef self) {
  return RegisterAction(Described(), self);
}

sdk::ErrorCode FractalizeRecordAction(const FractalizeParams& params) {
  bool recording = false;
  if (sActionManager == nullptr || sActionManager->inRecordMode(&recording) != sdk::kNoError || !recording) {
    return sdk::kNoError;
  }
  // A generator outside the list is recorded as the shape it draws.
  FractalizeParams recorded = params;
  recorded.generator = GeneratorRow(params.generator);
  return FirstHostError([&] {
    ActionRecording value;
    ForEachActionRow(Described(), FractalizeParamKeys(), recorded.header, [&](const RecordKey& row) {
      if (row.actionType == sdk::kActionReal) {
        // The record keeps percent and pieces per inch as they are shown.
        const bool density = row.offset == offsetof(FractalizeParams, density);
        // The density is recorded in pieces per inch and every other real number as a percent,
        // matching how the dialog shows them.
        value.PutUnitReal(row.action, density ? sdk::kUnitResolution : sdk::kUnitPercent,
                          LoadField(recorded.header, row));
      } else {
        const bool generator = row.actionType == sdk::kActionEnumerated;
        // Only the enumerated key receives a text, the generator shape's name; every other key is
        // given an empty one.
        value.Put(row, recorded.header, generator ? GeneratorShapeName(recorded.generator) : "");
      }
    });
    value.Record(kActionName, kRecordedWithDialog);
  });
}

sdk::ErrorCode FractalizePlayAction(const sdk::DoActionMessage& message, FractalizeEffectCtrlr& controller) {
  const ReplayBlock block;
  FractalizeParams* replayed = block.get();
  if (replayed == nullptr) return sdk::kOutOfMemory;
  // Recorded keys overwrite a copy of the current record, so keys left unchanged keep the user's
  // values.
  std::memcpy(replayed, &controller.params(), sizeof(FractalizeParams));
  try {
    ReadRecordedKeys(message.parameters, *replayed);
  } catch (const sdk::HostError& error) {
    return error.code();
  }
  // Without the dialog the copy alone is used, and the effect's record never changes.
  if (!message.showDialog) return FractalizeSelectedPaths(*replayed);
  // The dialog starts from the replayed values; Cancel gives the user's own settings back.
  const FractalizeParams own = controller.params();
  // GetFilterParameters backs up and restores this replayed record on Cancel, so the user's own
  // record is put back here.
  controller.params() = *replayed;
  sdk::FilterMessage filterMessage;
  filterMessage.header = message.header;
  filterMessage.filter = gGlobals->filterHandles[0];
  // A cancelled dialog, a missing selection or a host error all end the replay with 0 and the
  // user's record restored.
  if (controller.GetFilterParameters(filterMessage) != sdk::kNoError) {
    controller.params() = own;
    return sdk::kNoError;
  }
  return FractalizeSelectedPaths(controller.params());
}

}  // namespace kaleidon
