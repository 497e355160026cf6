// Live-object data and regeneration as the core serves them: the data's codec and version, the
// dispatch by plug-in group, the previous format's conversion, release with the 3D wrapper, and
// what start-up prepared for them.
#include <gtest/gtest.h>

#include <cstring>

#include "core/live_art.h"
#include "plugin/live_art_dispatch.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/actions.h"
#include "presets/param_codecs.h"
#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "presets/records.h"
#include "tests/filters/running_plugin.h"
#include "tools/tool_registration.h"

namespace kaleidon::testing {
namespace {

// Each helper runs its host call inside app.userAction; liveObject selects a new square, applies
// the filter, and takes the layer's first child as the live object that the apply made, so it
// relies on that object being placed first.
class LiveArt : public RunningPlugin {
 protected:
  // A live object of `filter` around a new square, made by the user.
  sdk::ArtHandle liveObject(PGIndex filter, const std::string& name = "a") {
    select({square(name, 0)});
    // FindPGFilter's result is dereferenced unchecked, so `filter` must be an index the filter
    // table holds.
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(filter)); });
    return document().firstChild(layer());
  }
  sdk::ErrorCode dispatch(sdk::ArtHandle art, sdk::PluginGroupHandle group) {
    sdk::ErrorCode result = sdk::kNoError;
    // The result code is captured from inside the action so the caller can compare it after the
    // action has ended.
    app.userAction([&] { result = DispatchLiveArtUpdate({{}, group, art}); });
    return result;
  }
  std::vector<sdk::ArtHandle> result(sdk::ArtHandle live) { return document().children(document().resultGroup(live)); }
};

TEST_F(LiveArt, DataOfAnotherVersionIsRefusedAndNothingChanges) {
  const sdk::ArtHandle live = liveObject(kPGBorder);
  const std::vector<sdk::ArtHandle> before = result(live);
  doc::PluginData data = document().pluginData(live);
  // Raising the minor version makes the stored data foreign; the setPluginData call itself already
  // leads to the host's update, which is checked next.
  data.minor = 1;
  document().setPluginData(live, data);
  // The host's update after that change regenerated nothing either.
  EXPECT_EQ(result(live), before);
  // A direct dispatch of the Border group refuses the same data with kForeignLiveArtData, and the
  // result group still holds the same art.
  EXPECT_EQ(dispatch(live, gGlobals->groupHandles[kPGBorder]), kForeignLiveArtData);
  EXPECT_EQ(result(live), before);

  // Two copies of the current Border record: one is handed to the read, the other stays as the
  // reference, so the memcmp over the record's size proves the refused read wrote no byte.
  PGRecordCopy record = PGRecordCopy::OfCurrent(kPGBorder);
  PGRecordCopy untouched = PGRecordCopy::OfCurrent(kPGBorder);
  // editPG names Border so the read would decode as that filter if the version were accepted.
  gGlobals->editPG = kPGBorder;
  EXPECT_EQ(ReadLiveArtData(live, record.header()), kForeignLiveArtData);
  EXPECT_EQ(std::memcmp(&record.header(), &untouched.header(), sizeof(BorderPGParams)), 0);
}

TEST_F(LiveArt, AForeignGroupIsNoFiltersAndIsLeftAlone) {
  const sdk::ArtHandle live = liveObject(kPGEmboss);
  const std::vector<sdk::ArtHandle> before = result(live);
  gGlobals->editPG = kPGEmboss;
  // A null group belongs to no filter: the dispatch still answers kNoError but clears editPG to
  // kNoPG and regenerates nothing.
  EXPECT_EQ(dispatch(live, nullptr), sdk::kNoError);
  EXPECT_EQ(gGlobals->editPG, kNoPG);
  EXPECT_EQ(result(live), before);
  // A group of the previous format that the user will not convert: nothing either.
  app.queueAnswers({"no"});
  // The queued "no" answers the conversion question this dispatch asks; declining leaves the group
  // name and the result untouched.
  EXPECT_EQ(dispatch(live, gGlobals->legacyGroupsWin[13]), sdk::kNoError);
  EXPECT_EQ(result(live), before);
  EXPECT_EQ(document().pluginGroup(live), "KALEIDON4 Emboss  ver5 ");
}

TEST_F(LiveArt, EachFilterIsRegeneratedWithItsOwnCodec) {
  for (const PGIndex index : {kPGBorder, kPGCutout, kPGNeon, kPGCircle, kPGShadow}) {
    const sdk::ArtHandle live = liveObject(index);
    std::string expected;
    // The expected text comes from the codec found by the filter's preset file name, written from
    // the filter's current record.
    FindParamsCodecOfFile(PGRecord(index).presetFileName)->write(expected, *PGParams(index), false);
    EXPECT_EQ(dataText(live), expected) << index;
    EXPECT_EQ(gGlobals->editPG, index);
    EXPECT_EQ(result(live).size(), 1u) << index;
  }
}

TEST_F(LiveArt, ApplyWritesWithItsFiltersCodecWhicheverPanelWasOpenedLast) {
  // editPG starts on Galaxy to show that the apply picks the codec of the filter it applies, not
  // of the last opened panel.
  gGlobals->editPG = kPGGalaxy;
  const sdk::ArtHandle live = liveObject(kPGCutout);
  std::string expected;
  WriteCutoutParams(expected, *PGParamsAs<CutoutPGParams>(), false);
  EXPECT_EQ(dataText(live), expected);
}

TEST_F(LiveArt, RegenerationCopiesTheSourceWhereTheFilterWantsIt) {
  // Below the source, disposed of after the generator: the edit group holds the source alone.
  const sdk::ArtHandle circle = liveObject(kPGCircle, "circle");
  // After regeneration the edit group still holds only the source square.
  EXPECT_EQ(document().children(document().editGroup(circle)).size(), 1u);
  ASSERT_EQ(result(circle).size(), 1u);
  // Twelve copies of the source and the centre mark.
  EXPECT_EQ(document().children(result(circle)[0]).size(), 13u);
  // The reflections filter keeps the copy in the new group.
  const sdk::ArtHandle reflections = liveObject(kPGReflections, "mirror");
  ASSERT_EQ(result(reflections).size(), 1u);
  // The first child of the reflections result is the kept copy, still named as its source.
  const sdk::ArtHandle kept = document().firstChild(result(reflections)[0]);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(document().name(kept), "mirror");
  EXPECT_EQ(document().children(document().editGroup(reflections)).size(), 1u);
}

TEST_F(LiveArt, ALiveObjectWhoseSourceWasRemovedRegeneratesIntoAnEmptyGroup) {
  const sdk::ArtHandle live = liveObject(kPGReflections);
  // Disposing the source inside a user action triggers regeneration; the result then keeps one
  // group with no children.
  app.userAction([&] { document().dispose(document().firstChild(document().editGroup(live))); });
  ASSERT_EQ(result(live).size(), 1u);
  EXPECT_EQ(document().firstChild(result(live)[0]), nullptr);
}

TEST_F(LiveArt, BeforeTheSecondStageNothingIsRegenerated) {
  // With initialised cleared, the apply still sets the current group name but produces no result
  // group content.
  gGlobals->initialised = 0;
  const sdk::ArtHandle live = liveObject(kPGBorder);
  EXPECT_EQ(document().pluginGroup(live), "KALEIDON4 Border  ver5 ");
  EXPECT_TRUE(result(live).empty());
}

TEST_F(LiveArt, TheSymbolPathAndTrailFiltersRegenerateOnlySelectedObjects) {
  for (const PGIndex index : {kPGSymbolPath, kPGTrail}) {
    // The new live object has no source, so the dispatch sets editPG to the filter yet leaves the
    // result empty.
    const sdk::ArtHandle live = document().newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnTop, nullptr);
    gGlobals->editPG = kNoPG;
    EXPECT_EQ(dispatch(live, gGlobals->groupHandles[index]), sdk::kNoError);
    EXPECT_EQ(gGlobals->editPG, index);
    EXPECT_TRUE(result(live).empty());
  }
}

TEST_F(LiveArt, AConvertedObjectIsRegeneratedByItsCurrentFilter) {
  sdk::ArtHandle live = nullptr;
  // "yes" answers the conversion question; the object is built with a previous-format Frame group
  // name and data, then a square is moved into its edit group, and after the action it carries the
  // current name and one result.
  app.queueAnswers({"yes"});
  app.userAction([&] {
    live = document().newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnTop, nullptr);
    document().setPluginGroup(live, "KALEIDON4 Frame  ver4.5 for Mac AICS6");
    // Record text as written throughout: a `$` line, then key, tab, value lines each ended by CR
    // LF.
    const std::string text = "$\t\r\nA\t5\r\n";
    document().setPluginData(live, {1, 0, doc::Binary(text.begin(), text.end())});
    document().reorder(square("old", 0), doc::PaintOrder::kInsideOnBottom, document().editGroup(live));
  });
  EXPECT_EQ(document().pluginGroup(live), "KALEIDON4 Frame  ver5 ");
  EXPECT_EQ(gGlobals->editPG, kPGFrame);
  EXPECT_EQ(result(live).size(), 1u);
}

TEST_F(LiveArt, TheCoresOwnFiltersReadTheirFourFieldsThroughTheirRows) {
  PGRecordCopy cutout = PGRecordCopy::Defaults(kPGCutout);
  gGlobals->editPG = kPGCutout;
  // Key B lands in offset and key D in stepCount; a key absent from the text leaves its default
  // field as it was.
  DecodeLiveArtData("$\t\r\nB\t2.500000\r\nD\t-5\r\n", cutout.header());
  const auto& c = RecordOf<const CutoutPGParams>(cutout.header());
  EXPECT_EQ(c.stepCount, -5);  // a stored count makes no shaded copy, as from a preset
  EXPECT_EQ(c.offset, 2.5);
  EXPECT_EQ(c.shade, 0.6667);  // missing: unchanged

  PGRecordCopy reflections = PGRecordCopy::Defaults(kPGReflections);
  gGlobals->editPG = kPGReflections;
  DecodeLiveArtData("$\t\r\nA\t3\r\nD\t7\r\n", reflections.header());
  const auto& r = RecordOf<const ReflectionsPGParams>(reflections.header());
  EXPECT_EQ(r.symmetryType, 3);
  EXPECT_EQ(r.axisCount, 7);

  // Another editPG reads nothing.
  gGlobals->editPG = kNoPG;
  // With editPG on kNoPG the decode writes nothing, so symmetryType keeps the 3 read before.
  DecodeLiveArtData("$\t\r\nA\t1\r\n", reflections.header());
  EXPECT_EQ(r.symmetryType, 3);
}

TEST_F(LiveArt, ReleaseDropsThe3DWrapperOnlyWhenAskedTo) {
  for (const bool unwrap : {false, true}) {
    const sdk::ArtHandle wrapper = group("wrapper");
    // The tag marks the group as the 3D wrapper that release may drop.
    document().setTag(wrapper, "ZvBT_KALEIDON4_TagName", {"string", "ZvBT_KALEIDON4_PG_WGr"});
    square("inner", 0, wrapper);
    select({wrapper});
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGBorder)); });
    const sdk::ArtHandle live = document().firstChild(layer());
    sdk::ErrorCode released = sdk::kNoError;
    // With unwrap set, release leaves the wrapper's inner square at the top of the layer; without
    // it, the wrapper itself comes back.
    app.userAction([&] { released = ReleaseLiveArt(live, unwrap); });
    EXPECT_EQ(released, sdk::kNoError);
    EXPECT_FALSE(document().isValid(live));
    EXPECT_EQ(document().name(document().firstChild(layer())), unwrap ? "inner" : "wrapper");
    // The layer is emptied so the next pass finds its own live object as the layer's first child.
    app.userAction([&] { document().dispose(document().firstChild(layer())); });
  }
}

TEST_F(LiveArt, StartUpPreparedTheRecordsActionsAndTools) {
  // The records hold the built-in defaults under their preset file names.
  const auto& border = *PGParamsAs<BorderPGParams>();
  EXPECT_EQ(PresetFileNameOf(border.header), "KALEIDON4_PST_Border.txt");
  EXPECT_EQ(border.stepCount, 3);
  EXPECT_EQ(PGParamsAs<_3DTFilterParams>()->style, -1);
  EXPECT_EQ(GetPresetGlobals().presetFolderPath, gGlobals->presetFolderPath);

  // Each action's user data is its own ActionId slot.
  const host::ActionRecord* neon = app.actions().find("KdN4_Neon_Action");
  ASSERT_NE(neon, nullptr);
  EXPECT_EQ(neon->userData, &gGlobals->actionIds[kActionNeon]);
  EXPECT_EQ(gGlobals->actionIds[kActionNeon], kActionNeon);
  EXPECT_EQ(app.actions().find("KdN4_DropShadow_Action")->userData, &gGlobals->actionIds[kActionShadow]);
  EXPECT_EQ(gGlobals->actionIds[1], 0);

  for (int slot = 0; slot < kToolHandleSlots; ++slot) {
    // Slots 0 to 8 other than 3 and 7 hold a tool handle; every other slot is null.
    const bool used = slot != 3 && slot != 7 && slot < 9;
    EXPECT_EQ(gGlobals->toolHandles[slot] != nullptr, used) << slot;
  }
  EXPECT_EQ(gGlobals->currentPG, kNoPG);
  EXPECT_EQ(gGlobals->filterCount, 1);
  EXPECT_EQ(gGlobals->effectCount, 4);
}

TEST_F(LiveArt, NotifyEditsNamesTheFilterOfTheGroup) {
  const sdk::ArtHandle live = liveObject(kPGGalaxy);
  sdk::PluginGroupMessage message;
  message.art = live;
  message.group = gGlobals->groupHandles[kPGTiling];
  // Notify Edits sets editPG from the message's group, not from the live object's own filter; a
  // previous-format Mac group clears it to kNoPG.
  app.send("AI Plugin Group", "AI Notify Edits", message);
  EXPECT_EQ(gGlobals->editPG, kPGTiling);
  message.group = gGlobals->legacyGroupsMac[20];
  app.send("AI Plugin Group", "AI Notify Edits", message);
  EXPECT_EQ(gGlobals->editPG, kNoPG);
}

}  // namespace
}  // namespace kaleidon::testing
