#include "filters/symbol_path_live_art.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/alerts.h"
#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/host_string.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/stepped_paint.h"
#include "filters/symbol_path_engine.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr char kNoSymbolAlert[] = "Illustratorの「シンボル」パネルで一つ以上のシンボルを選択してください。";
constexpr char kTooManySymbolsAlert[] = "最大シンボル数は%dです。";
constexpr char kReplaceQuestion[] =
    "選択オブジェクトのシンボル・インスタンスは、現在シンボルパネルで選択中のシンボルのインスタンスで置き替えられますが"
    "よろしいですか。";

// The list Apply puts on the objects it makes, and the list of the object being rebuilt.
SymbolList gApplyList;
SymbolList gBuildList;
// Set by Apply and by ticking the expansion: the next build that meets a pattern in an expanded
// symbol says so, once.
bool gPatternWarning = false;
// The instance count of the last build, when it finished.
bool gBuilt = false;
int16_t gBuiltCount = 0;

std::string EntryKey(int index) {
  char key[32];
  std::snprintf(key, sizeof key, kSymbolEntryKey, index);
  return key;
}

void Alert(const std::string& text) {
  const HostString message(text);
  sdk::check(sUser->warningAlert(message.handle()));
}

bool SelectionHoldsSymbolPaths() {
  const SelectedArt selection;
  for (int32_t i = 1; i < selection.count(); ++i)
    if (IsPluginArtOf(selection[i], gGlobals->groupHandles[kPGSymbolPath])) return true;
  return false;
}

}  // namespace

SymbolList MetaBrushCollectPanelSymbols() {
  SymbolList list;
  int32_t selected = 0;
  // Without the Symbols panel there is nothing selected there.
  if (sSymbolPalette == nullptr || sSymbolPalette->countSelectedSymbols == nullptr ||
      sSymbolPalette->countSelectedSymbols(&selected) != sdk::kNoError || selected <= 0) {
    Alert(kNoSymbolAlert);
    return list;
  }
  if (selected > kMaxPathSymbols) {
    char text[128];
    std::snprintf(text, sizeof text, kTooManySymbolsAlert, kMaxPathSymbols);
    Alert(text);
  }
  int32_t count = 0;
  sdk::check(sSymbol->countSymbols(&count));
  for (int32_t i = 0; i < count && static_cast<int>(list.size()) < kMaxPathSymbols; ++i) {
    sdk::SymbolHandle symbol = nullptr;
    sdk::check(sSymbol->getNthSymbol(i, &symbol));
    bool isSelected = false;
    sdk::check(sSymbolPalette->isSymbolSelected(symbol, &isSelected));
    if (isSelected) list.push_back(symbol);
  }
  return list;
}

sdk::ErrorCode MetaBrushWriteSymbolList(sdk::ArtHandle liveObject, const SymbolList& list) {
  if (list.empty()) return sdk::kNoError;
  return FirstHostError([&] {
    sdk::DictionaryHandle dictionary = nullptr;
    sdk::check(sDictionary->getArtDictionary(liveObject, &dictionary));
    bool known = false;
    sdk::check(sDictionary->isKnown(dictionary, kSymbolCountKey, &known));
    if (known) sdk::check(sDictionary->deleteEntry(dictionary, kSymbolCountKey));
    for (int i = 0; i < kMaxPathSymbols; ++i) {
      const std::string key = EntryKey(i);
      sdk::check(sDictionary->isKnown(dictionary, key.c_str(), &known));
      if (known) sdk::check(sDictionary->deleteEntry(dictionary, key.c_str()));
    }
    const int count = std::min(static_cast<int>(list.size()), kMaxPathSymbols);
    sdk::check(sDictionary->setInteger(dictionary, kSymbolCountKey, count));
    for (int i = 0; i < count; ++i)
      sdk::check(sDictionary->setSymbolEntry(dictionary, EntryKey(i).c_str(), list[static_cast<std::size_t>(i)]));
  });
}

SymbolList MetaBrushReadSymbolList(sdk::ArtHandle liveObject) {
  SymbolList list;
  sdk::DictionaryHandle dictionary = nullptr;
  int32_t count = 0;
  if (sDictionary->getArtDictionary(liveObject, &dictionary) != sdk::kNoError ||
      sDictionary->getInteger(dictionary, kSymbolCountKey, &count) != sdk::kNoError)
    return list;
  // A stored count past the list's size (a damaged file) reads no more than the list holds.
  count = std::clamp(count, 0, kMaxPathSymbols);
  for (int i = 0; i < count; ++i) {
    sdk::SymbolHandle symbol = nullptr;
    if (sDictionary->getSymbolEntry(dictionary, EntryKey(i).c_str(), &symbol) == sdk::kNoError) list.push_back(symbol);
  }
  return list;
}

sdk::ErrorCode MetaBrushGenerateArt(const GenerationTarget& target, MetaBrushPGParams& record) {
  return FirstHostError([&] {
    sdk::check(MetaBrushBuildResult(target.resultGroup, target.newGroup, record, gBuildList, target.budget,
                                    gPatternWarning));
    gBuilt = true;
    gBuiltCount = record.instanceCount;
  });
}

sdk::ErrorCode MetaBrushRegenerateLiveArt(sdk::ArtHandle liveObject, sdk::SymbolHandle changedSymbol) {
  // The callers raise the tools' drag-pending flag for the build; a build keeps a first-instance
  // flag of its own, so the flag goes back down here.
  gGlobals->dragState.dragPending = 0;
  gBuildList = MetaBrushReadSymbolList(liveObject);
  if (gBuildList.empty()) return sdk::kNoError;
  if (changedSymbol != nullptr && std::find(gBuildList.begin(), gBuildList.end(), changedSymbol) == gBuildList.end())
    return sdk::kNoError;
  const PGFilter& filter = *FindPGFilter(kPGSymbolPath);
  // Every expanded instance's gradient paint is a gradient of its own: those the old result
  // painted with go with it, unless something else still paints with them.
  std::vector<sdk::GradientHandle> oldGradients;
  sdk::ArtHandle resultGroup = nullptr;
  if (sPluginGroup->getResultArt(liveObject, &resultGroup) == sdk::kNoError && resultGroup != nullptr)
    CollectPaintGradients(resultGroup, oldGradients);
  gBuilt = false;
  sdk::ErrorCode error = RegenerateLiveArt(filter, liveObject);
  gBuildList.clear();
  if (const sdk::ErrorCode deleted = DeleteUnusedGradients(oldGradients); error == sdk::kNoError) error = deleted;
  if (error != sdk::kNoError) return error;
  if (!gBuilt) return sdk::kNoError;
  return FirstHostError([&] {
    // The count of this build goes back onto the object when it changed.
    PGRecordCopy stored = PGRecordCopy::Defaults(kPGSymbolPath);
    sdk::check(ReadLiveArtData(liveObject, stored.header()));
    auto& record = RecordOf<MetaBrushPGParams>(stored.header());
    if (record.instanceCount == gBuiltCount) return;
    record.instanceCount = gBuiltCount;
    gGlobals->editPG = kPGSymbolPath;
    sdk::check(WriteLiveArtData(liveObject, stored.header()));
  });
}

sdk::ErrorCode MetaBrushMadeLiveObject(sdk::ArtHandle liveObject) {
  // The object is rebuilt only while it is selected: it takes the selection of the source it wraps,
  // so that its first build follows.
  if (const sdk::ErrorCode error = sArt->setArtUserAttributes(liveObject, sdk::kArtSelected, sdk::kArtSelected))
    return error;
  return MetaBrushWriteSymbolList(liveObject, gApplyList);
}

void MetaBrushArmPatternWarning() { gPatternWarning = true; }

void SeedMetaBrushRecord(MetaBrushPGParams& record) {
  if (record.reproduceRandom != 0) return;
  record.randomSeed = NewLiveObjectSeed();
  record.reproduceRandom = 1;
}

void MetaBrushApply(const PGFilter& filter) {
  FirstHostError([&] {
    const AppContext context;
    gPatternWarning = true;
    FirstHostError([&] {
      gApplyList = MetaBrushCollectPanelSymbols();
      if (gApplyList.empty()) return;
      if (SelectionHoldsSymbolPaths()) {
        const HostString question(kReplaceQuestion);
        bool yes = false;
        if (sUser->yesNoQuestion(question.handle(), &yes) != sdk::kNoError || !yes) return;
      }
      ReleaseOrExpandLiveArt(filter, LiveArtEnd::kRelease);
      MakeLiveArtFromSelection(filter);
      SetUndoText(PGIdentity(filter.index).title, true);
    });
    gApplyList.clear();
  });
}

}  // namespace kaleidon
