/*
 * Lists the host suites the plug-in uses in three lists: basic, main and optional. It acquires and
 * releases them through the host's basic suite. Each row gives a suite name and version, plus an
 * optional function that publishes the acquired table into a module-level suite pointer. Per-list
 * arrays record which rows were acquired, so release touches only those. HostSuites acquires the
 * basic and main lists only on the outermost construction, tracked by a nesting count, and then
 * tries the optional list. The destructor that sees the count at 1 releases everything.
 */
#include "plugin/suite_table.h"

#include <array>
#include <type_traits>

#include "suites/host_suites.h"
#include "platform/sdk/suites/acquired_only.h"

namespace kaleidon {
namespace {

// Name and version come from the pointed-to suite type. The lambda captures nothing because the
// pointer is a template argument.
template <auto& pointer>
constexpr SuiteRow Row() {
  using Suite = std::remove_cvref_t<decltype(*pointer)>;
  return {Suite::kName, Suite::kVersion, [](const void* table) { pointer = static_cast<const Suite*>(table); }};
}

// Rows built from a name alone are acquired and released, but publish to no pointer.
constexpr SuiteRow Row(sdk::SuiteName suite) { return {suite.name, suite.version, nullptr}; }

constexpr SuiteRow kBasicRows[] = {
    Row<sAccess>(), Row<sPlugins>(), Row<sNotifier>(), Row<sContext>(), Row<sUser>(), Row<sFilePath>(), Row<sFolders>(),
};

// The main list before the text engine's suites. The transform-art and plug-ins suites are listed
// twice; the second plug-in group row fills no pointer of the code.
constexpr SuiteRow kMainRowsBeforeTextEngine[] = {
    Row<sPlugin>(),
    Row(sdk::kFixedMathSuite),
    Row<sRealMath>(),
    Row<sTransformArt>(),
    Row(sdk::kPlacedSuite),
    Row(sdk::kRasterSuite),
    Row(sdk::kDocumentListSuite),
    Row<sColorConversion>(),
    Row<sColorSpace>(),
    Row<sTag>(),
    Row<sUrl>(),
    Row<sCharacterEncoding>(),
    Row<sFilter>(),
    Row<sLiveEffect>(),
    Row(sdk::kArtStyleSuite),
    Row(sdk::kArtStyleParserSuite),
    Row<sGradient>(),
    Row(sdk::kPatternSuite),
    Row<sDictionary>(),
    Row<sPluginGroup>(),
    Row<sActionManager>(),
    Row<sBlendStyle>(),
    Row<sArt>(),
    Row<sDocument>(),
    Row<sDocumentView>(),
    Row<sAnnotator>(),
    Row<sAnnotatorDrawer>(),
    Row<sMatchingArt>(),
    Row<sMemory>(),
    Row<sMenu>(),
    Row<sCommandManager>(),
    Row<sEntry>(),
    Row<sPath>(),
    Row<sPathStyle>(),
    Row<sPreference>(),
    Row<sTool>(),
    Row<sHitTest>(),
    Row<sRealBezier>(),
    Row<sTransformArt>(),
    Row<sLayer>(),
    Row<sGroup>(),
    Row(sdk::kTimerSuite),
    Row<sRuntime>(),
    Row<sUndo>(),
    Row<sUnicodeString>(),
    Row<sBlocks>(),
    Row(sdk::kInterfaceSuite),
    Row(sdk::kFilesSuite),
    Row<sPlugins>(),
    Row(sdk::kTextFrameSuite),
    Row(sdk::kFontSuite),
    Row(sdk::kDataFilterSuite),
    Row<sStringFormatUtils>(),
    Row({sdk::PluginGroupSuite::kName, sdk::PluginGroupSuite::kVersion}),
    Row<sCustomColor>(),
    Row<sRandom>(),
    Row(sdk::kDrawArtSuite),
    Row<sPanel>(),
    Row<sPanelFlyoutMenu>(),
    Row<sSymbol>(),
    Row(sdk::kLimitsSuite),
    Row(sdk::kAssertionSuite),
};

// The text-engine suites are appended at compile time. The assert pins the total at 154, so
// editing either list requires updating it.
constexpr auto kMainRows = [] {
  constexpr std::size_t kHead = std::size(kMainRowsBeforeTextEngine);
  std::array<SuiteRow, kHead + std::size(sdk::kTextEngineSuites)> rows{};
  for (std::size_t i = 0; i < kHead; ++i) rows[i] = kMainRowsBeforeTextEngine[i];
  for (std::size_t i = 0; i < std::size(sdk::kTextEngineSuites); ++i) rows[kHead + i] = Row(sdk::kTextEngineSuites[i]);
  return rows;
}();
static_assert(kMainRows.size() == 154);

constexpr SuiteRow kOptionalRows[] = {
    Row<sPaintStyle>(), Row<sSymbolPalette>(), Row<sBeautifulStrokes>(),
    Row<sExpand>(),     Row<sArtConverter>(),  Row<sPathfinder>(),
};

// The table each row acquired, or null; module-level like the pointers the rows publish to.
std::array<const void*, std::size(kBasicRows)> gBasicAcquired{};
std::array<const void*, kMainRows.size()> gMainAcquired{};
std::array<const void*, std::size(kOptionalRows)> gOptionalAcquired{};

struct SuiteList {
  std::span<const SuiteRow> rows;
  std::span<const void*> acquired;
};
const SuiteList kBasicList{kBasicRows, gBasicAcquired};
const SuiteList kMainList{kMainRows, gMainAcquired};
const SuiteList kOptionalList{kOptionalRows, gOptionalAcquired};

int16_t gNestingCount = 0;

// Fails with kSuiteNotFound while the basic suite is unknown. The table is recorded before
// publishing, and nothing changes on failure.
sdk::ErrorCode Acquire(const SuiteList& list, std::size_t index) {
  if (sBasic == nullptr) return sdk::kSuiteNotFound;
  const SuiteRow& row = list.rows[index];
  const void* table = nullptr;
  const sdk::ErrorCode error = sBasic->acquireSuite(row.name, row.version, &table);
  if (error != sdk::kNoError) return error;
  list.acquired[index] = table;
  if (row.publish != nullptr) row.publish(table);
  return sdk::kNoError;
}

// Acquires every row of a required list in order; the first failure stops.
sdk::ErrorCode AcquireAll(const SuiteList& list) {
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (const sdk::ErrorCode error = Acquire(list, i)) return error;
  }
  return sdk::kNoError;
}

// Releases every acquired row of a list in order; the first failure stops.
sdk::ErrorCode ReleaseAll(const SuiteList& list) {
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.acquired[i] == nullptr) continue;
    const SuiteRow& row = list.rows[i];
    // A failed release stops here, leaving this row and all later rows recorded as acquired.
    if (const sdk::ErrorCode error = sBasic->releaseSuite(row.name, row.version)) return error;
    list.acquired[i] = nullptr;
    if (row.publish != nullptr) row.publish(nullptr);
  }
  return sdk::kNoError;
}

}  // namespace

std::span<const SuiteRow> BasicSuiteRows() { return kBasicRows; }
std::span<const SuiteRow> MainSuiteRows() { return kMainRows; }
std::span<const SuiteRow> OptionalSuiteRows() { return kOptionalRows; }

HostSuites::HostSuites() {
  // A nested construction only counts itself and acquires nothing.
  if (gNestingCount != 0) {
    ++gNestingCount;
    return;
  }
  acquisitionError_ = AcquireAll(kBasicList);
  if (acquisitionError_ == sdk::kNoError) acquisitionError_ = AcquireAll(kMainList);
  // On failure the count stays 0, so the next construction tries again; rows already acquired stay
  // recorded.
  if (acquisitionError_ != sdk::kNoError) return;
  // The count is raised before the optional list, so missing optional suites never fail
  // construction.
  ++gNestingCount;
  AcquireMissingOptional();
}

HostSuites::~HostSuites() {
  // The value before decrement decides. With two holders, the first destructor sees 2, drops it to
  // 1 and releases nothing.
  const int16_t holders = gNestingCount;
  if (gNestingCount > 0) --gNestingCount;
  if (holders != 1 || sBasic == nullptr) return;
  // Every acquired optional suite is released, whichever rows were missing.
  if (ReleaseAll(kBasicList) == sdk::kNoError && ReleaseAll(kMainList) == sdk::kNoError) ReleaseAll(kOptionalList);
}

void HostSuites::RetryOptional() {
  // Retries only while fewer than all optional rows have been acquired.
  if (optionalAcquired_ != static_cast<int16_t>(kOptionalList.rows.size())) AcquireMissingOptional();
}

void HostSuites::AcquireMissingOptional() {
  for (std::size_t i = 0; i < kOptionalList.rows.size(); ++i) {
    // Rows already acquired are skipped, so a retry neither reacquires nor double-counts them.
    if (kOptionalList.acquired[i] == nullptr && Acquire(kOptionalList, i) == sdk::kNoError) ++optionalAcquired_;
  }
}

// Overwrites the shared count directly, which also changes which destructor performs the release.
void HostSuites::SetNestingCount(int16_t count) { gNestingCount = count; }

}  // namespace kaleidon
