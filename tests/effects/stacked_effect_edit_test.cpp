// A member's live effect edited, and a member dragged by a tool, inside a group that has an effect
// of its own, in the loaded KALEIDON.aip: the group's live result follows each preview step of the
// member's dialog and each step of the drag, as the host draws them, not only once the dialog or
// the drag has ended; the step is labelled after the member's effect; Cancel, even untouched, leaves
// the document and its undo history as they were; a member's lens dialog outlines the member's lens
// area, not its group's. The dialog's steps look at the document while it runs, which a script of
// kaleidon-host cannot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/effects.h"
#include "platform/win/text.h"
#include "tests/core/plugin_session.h"

namespace kaleidon::testing {
namespace {

constexpr char kWarpEffect[] = "KALEIDON5_Warp";
constexpr char kWaveEffect[] = "KALEIDON5_Wave";
constexpr char kLensEffect[] = "KALEIDON5_Lens";
constexpr char kWarpTool[] = "KALEIDON6: 遠近法ワープ ツール";
constexpr int32_t kOk = 1, kCancel = 2;
constexpr int32_t kBendField = 1757;  // the warp effect's bend, in %
constexpr int32_t kThicknessField = 1785;  // the lens effect's fish-eye thickness, in %

class StackedEffectEdit : public PluginSession {
 protected:
  // The member bends with the warp effect, the group waves as a whole.
  void SetUp() override { Build(kWarpEffect, {20, -20, 140, -80}, {160, -20, 280, -80}, kWaveEffect); }

  // The group "pair" of the rectangles "inner" and "other" (left, top, right, bottom), with
  // `memberEffect` on "inner" and `groupEffect` on the group, each with its dialog's defaults.
  void Build(const char* memberEffect, const sdk::RealRect& innerBox, const sdk::RealRect& otherBox,
             const char* groupEffect) {
    Start();
    if (HasFatalFailure()) return;
    pair = document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, document().layers().front());
    document().setName(pair, "pair");
    inner = Member("inner", innerBox);
    Member("other", otherBox);
    Apply(memberEffect, inner);
    Apply(groupEffect, pair);
    ASSERT_EQ(document().effects(inner).size(), 1u);
    ASSERT_EQ(document().effects(pair).size(), 1u);
  }

  sdk::ArtHandle Member(const std::string& name, const sdk::RealRect& box) {
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnBottom, pair);
    std::vector<sdk::PathSegment> segments;
    for (const sdk::RealPoint p : {sdk::RealPoint{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                                   {box.left, box.bottom}})
      segments.push_back({p, p, p, true});
    document().setSegments(path, segments);
    document().setClosed(path, true);
    document().setName(path, name);
    return path;
  }
  void Apply(const char* effect, sdk::ArtHandle art) {
    Select(art);
    ClickInNextDialog(kOk);
    ASSERT_EQ(host::applyLiveEffect(*app, app->effects().liveEffectNamed(effect), art), sdk::kNoError);
  }
  // The anchors of the group's live result as the host shows it now, as x, y pairs.
  std::vector<double> Shown() {
    std::vector<double> anchors;
    std::vector<sdk::ArtHandle> pending{document().liveResult(pair)};
    while (!pending.empty()) {
      const sdk::ArtHandle art = pending.back();
      pending.pop_back();
      if (art == nullptr) continue;
      if (document().type(art) == doc::ArtType::kPath)
        for (const sdk::PathSegment& segment : document().segments(art))
          anchors.insert(anchors.end(), {segment.p.h, segment.p.v});
      for (const sdk::ArtHandle child : document().children(art)) pending.push_back(child);
    }
    return anchors;
  }
  // Edits the member's effect: each of `values` typed into `field` in turn (each a preview step,
  // after which `look` runs), then `end` clicked.
  sdk::ErrorCode EditMember(int32_t field, const std::vector<std::string>& values, int32_t end,
                            const std::function<void()>& look) {
    for (const std::string& value : values) {
      win::user::queueStep([field, value] {
        win::user::typeText(win::dialogItem(win::activeWindow(), field), win::utf16(value));
        win::user::pressKey(win::key::Tab);
      });
      // The dialog has taken the key (and previewed) before its next step.
      win::user::queueStep(look);
    }
    ClickInNextDialog(end);
    sdk::ErrorCode result = sdk::kNoError;
    app->userAction([&] { result = host::editLiveEffect(*app, inner, 0); });
    return result;
  }

  sdk::ArtHandle pair = nullptr, inner = nullptr;
};

TEST_F(StackedEffectEdit, TheGroupFollowsEachPreviewStepAndTheStepIsTheMembersEffect) {
  const std::vector<double> before = Shown();
  std::vector<std::vector<double>> shown;
  ASSERT_EQ(EditMember(kBendField, {"150", "300"}, kOk, [&] { shown.push_back(Shown()); }), sdk::kNoError);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0], before);
  EXPECT_NE(shown[1], shown[0]);
  // OK keeps what the last preview showed.
  EXPECT_EQ(Shown(), shown[1]);
  EXPECT_EQ(document().undoText(), "KALEIDON6: 遠近法ワープ 効果");
  document().undo();
  EXPECT_EQ(Shown(), before);
}

TEST_F(StackedEffectEdit, CancelLeavesTheDocumentAndItsHistoryAsTheyWere) {
  const std::vector<double> before = Shown();
  for (const bool touched : {false, true}) {
    SCOPED_TRACE(touched);
    const std::string undoText = document().undoText();
    std::vector<std::vector<double>> shown;
    EXPECT_EQ(EditMember(kBendField, touched ? std::vector<std::string>{"250"} : std::vector<std::string>{}, kCancel,
                         [&] { shown.push_back(Shown()); }),
              sdk::kCancelled);
    if (touched) {
      EXPECT_NE(shown.at(0), before);
    }
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(document().undoText(), undoText);
  }
  // The first undo takes back the last step made: the group's effect.
  document().undo();
  EXPECT_TRUE(document().effects(pair).empty());
  EXPECT_EQ(document().effects(inner).size(), 1u);
}

TEST_F(StackedEffectEdit, TheGroupFollowsEachStepOfADragOnAMember) {
  const std::vector<double> before = Shown();
  Select(inner);
  ASSERT_EQ(host::selectTool(*app, app->tools().handleNamed(kWarpTool)), sdk::kNoError);
  std::vector<double> during;
  host::DragOptions options;
  options.beforeRelease = [&] { during = Shown(); };
  ASSERT_EQ(host::dragTool(*app, {{80, -50}, {80, -30}}, options), sdk::kNoError);
  EXPECT_NE(during, before);
  EXPECT_EQ(Shown(), during);
}

// The member's lens over its own bounds while its dialog previews, though the group's lens is made
// after it at each step: the outline's anchors, top, right, bottom and left.
class StackedLensEdit : public StackedEffectEdit {
 protected:
  void SetUp() override { Build(kLensEffect, {40, -40, 140, -120}, {180, -40, 240, -120}, kLensEffect); }

  // The anchors of the lens-area outline the dialog drew in the layer, as x, y pairs.
  std::vector<double> AreaOutline() {
    std::vector<double> anchors;
    for (const sdk::ArtHandle art : document().children(document().layers().front()))
      if (document().type(art) == doc::ArtType::kPath)
        for (const sdk::PathSegment& segment : document().segments(art))
          anchors.insert(anchors.end(), {segment.p.h, segment.p.v});
    return anchors;
  }
};

TEST_F(StackedLensEdit, TheMembersDialogOutlinesTheMembersLensArea) {
  std::vector<std::vector<double>> outlines;
  ASSERT_EQ(EditMember(kThicknessField, {"60"}, kOk, [&] { outlines.push_back(AreaOutline()); }), sdk::kNoError);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0], (std::vector<double>{90, -40, 140, -80, 90, -120, 40, -80}));
  // The outline goes with the dialog.
  EXPECT_TRUE(AreaOutline().empty());
}

}  // namespace
}  // namespace kaleidon::testing
