// The host messages of the filter, the live effects and the annotator through the loaded plug-in,
// once the second stage has run.
#include <nlohmann/json.hpp>

#include "platform/win/debug_output.h"
#include "tests/core/plugin_session.h"

namespace kaleidon::testing {
namespace {

// Starts the session, opens a document and requires the fractalize action to be registered, so
// every test runs after the second stage of start-up.
class Handlers : public PluginSession {
 protected:
  void SetUp() override {
    Start();
    app->notify("AI Document Opened Notifier");
    ASSERT_TRUE(FractalizeActionRegistered());
  }
  // Effect looks up a registered live effect by its name, and Parameters resolves a dictionary
  // handle to the host's dictionary so that tests can set and read its keys.
  sdk::LiveEffectHandle Effect(const char* name) const { return app->effects().liveEffectNamed(name); }
  doc::Dictionary& Parameters(sdk::DictionaryHandle dictionary) { return *app->effects().findDictionary(dictionary); }
};

TEST_F(Handlers, AFilterRunIsOneUndoStepLabelledWithTheFilter) {
  Select(Square("a", 0));
  // Item 1 of the next dialog is clicked so that the filter runs through instead of waiting for
  // input.
  ClickInNextDialog(1);
  EXPECT_EQ(host::runFilter(*app, app->effects().filterNamed("ZvBT Fractalize Filter")), sdk::kNoError);
  EXPECT_EQ(app->undoText(), "KALEIDON6: フラクタル化 フィルター");
}

TEST_F(Handlers, ALiveResultIsLabelledWithItsEffect) {
  const std::pair<const char*, const char*> effects[] = {{"KALEIDON4", "KALEIDON6: フラクタル化 効果"},
                                                         {"KALEIDON5_Warp", "KALEIDON6: 遠近法ワープ 効果"},
                                                         {"KALEIDON5_Wave", "KALEIDON6: マルチウェーブ 効果"},
                                                         {"KALEIDON5_Lens", "KALEIDON6: レンズ 効果"}};
  const sdk::ArtHandle art = Square("a", 0);
  // Each Go Live message is sent inside a user action, the scope that closes one undo step, and
  // the undo text then names that effect.
  for (const auto& [name, undoText] : effects) {
    sdk::LiveEffectGoMessage message;
    message.effect = Effect(name);
    message.parameters = app->effects().newDictionary();
    message.art = message.instanceArt = art;
    app->userAction([&] { EXPECT_EQ(app->send("AI Live Effect", "AI Live Effect Go Live", message), 0); });
    EXPECT_EQ(app->undoText(), undoText);
  }
}

// An edit of a new instance cancelled: the grouping question comes first for a new warp, wave or
// lens instance on a selection that is not one group; fractalize asks none.
TEST_F(Handlers, EditingANewInstanceAsksAboutASelectionOfSeveralObjects) {
  // Two squares at different offsets, both selected, form a selection that is not one group.
  const sdk::ArtHandle a = Square("a", 0);
  const sdk::ArtHandle b = Square("b", 20);
  document().setAttributes(a, doc::kArtSelected, doc::kArtSelected);
  document().setAttributes(b, doc::kArtSelected, doc::kArtSelected);
  // `dialog`: the effect's dialog opens and is cancelled.
  const auto edit = [&](const char* effect, bool dialog, const std::vector<sdk::ArtHandle>& art) {
    // "no" answers the grouping question when it is asked. When the dialog flag is set, item 2 of
    // the effect's dialog is clicked.
    app->queueAnswers({"no"});
    if (dialog) ClickInNextDialog(2);
    return host::applyLiveEffectToArt(*app, Effect(effect), art);
  };
  // The lens edit is cancelled by the declined question alone, so no dialog is clicked.
  EXPECT_EQ(edit("KALEIDON5_Lens", false, {a, b}), sdk::kCancelled);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "yes/no: 選択オブジェクトが同一グループまたは複合パスではありませんがよろしいですか。");
  // Fractalize asks nothing: the alert count stays at 1, and the cancel comes from its own dialog.
  EXPECT_EQ(edit("KALEIDON4", true, {a, b}), sdk::kCancelled);
  EXPECT_EQ(Alerts().size(), 1u);

  // One object: no question.
  Select(a);
  // With a selection of one object, even a new warp instance skips the question.
  EXPECT_EQ(edit("KALEIDON5_Warp", true, {a}), sdk::kCancelled);
  EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(Handlers, ScalingChangesOnlyAFractalizeDensity) {
  struct Case {
    const char* effect;
    std::optional<double> density;
    double factor;
    std::optional<double> expected;
    bool scaled;
  };
  // Density 10 scaled by 2 becomes 5 and scaled by 0.5 becomes 20, so the density is divided by
  // the factor. Warp's density is left untouched, an absent density stays absent, and a factor of
  // 0 changes nothing.
  const Case cases[] = {
      {"KALEIDON4", 10.0, 2.0, 5.0, true},
      {"KALEIDON4", 10.0, 0.5, 20.0, true},
      {"KALEIDON5_Warp", 10.0, 2.0, 10.0, false},
      // No density is made up, and no factor makes it infinite.
      {"KALEIDON4", std::nullopt, 2.0, std::nullopt, false},
      {"KALEIDON4", 10.0, 0.0, 10.0, false},
  };
  for (const Case& c : cases) {
    sdk::LiveEffectScaleMessage message;
    message.effect = Effect(c.effect);
    message.parameters = app->effects().newDictionary();
    if (c.density) Parameters(message.parameters).set("density", *c.density);
    message.scaleFactor = c.factor;
    // Every case answers kNoError. Only `scaled` reports whether a density was changed.
    EXPECT_EQ(app->send("AI Live Effect", "AI Live Effect Scale Parameters", message), sdk::kNoError);
    EXPECT_EQ(Parameters(message.parameters).get<double>("density"), c.expected) << c.effect << " " << c.factor;
    EXPECT_EQ(message.scaled, c.scaled);
  }
}

// With no tool active, drawing adds no lines, and invalidating records exactly one rectangle. An
// unhandled selector still returns kNoError but writes a warning; the debug output is cleared
// first so that only that warning is compared.
TEST_F(Handlers, TheAnnotatorDrawsNothingWithoutAToolAndInvalidatesItsLastRectangle) {
  sdk::AnnotatorMessage message;
  message.drawer = app->annotators().newDrawing();
  EXPECT_EQ(app->send("AI Annotation", "AI Draw", message), sdk::kNoError);
  EXPECT_EQ(app->annotators().lastDrawing()->lines(), std::vector<std::string>{});
  EXPECT_EQ(app->send("AI Annotation", "AI Invalidate", message), sdk::kNoError);
  EXPECT_EQ(app->annotators().invalidations().size(), 1u);
  win::clearDebugOutput();
  EXPECT_EQ(app->send("AI Annotation", "AI Other", message), sdk::kNoError);
  EXPECT_EQ(win::debugOutput(), "Warning: Unhandled plugin message: caller \"AI Annotation\" selector \"AI Other\"\n");
}

// Both symbol notifications and the menu update answer kNoError. Afterwards no submenu item is
// checked, no context is left open and the host has no memory handed out.
TEST_F(Handlers, ASymbolChangeAndTheMenuUpdateAnswerZero) {
  const sdk::SymbolHandle symbol = document().newSymbol("star");
  host::notifySymbolsChanged(*app, sdk::kSymbolsChanged, {symbol});
  host::notifySymbolsChanged(*app, 1, {symbol});
  EXPECT_EQ(host::updateMenus(*app), sdk::kNoError);
  const nlohmann::json dump = app->dumpJson();
  for (const nlohmann::json& item : dump["plugin"]["menus"][0]["items"][0]["submenu"]["items"]) {
    EXPECT_FALSE(item.contains("checked"));
  }
  EXPECT_EQ(app->contextDepth(), 0);
  EXPECT_EQ(app->memoryHandedOut(), 0u);
}

}  // namespace
}  // namespace kaleidon::testing
