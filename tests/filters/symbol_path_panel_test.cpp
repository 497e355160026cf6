// The symbol path filter as a user works it in the linked plug-in: "適用" with the symbols chosen
// in the Symbols panel, the question before replacing symbols, every panel field and matrix cell
// regenerating each selected live object once, a changed symbol rebuilding the objects that use
// it, and stored objects whose symbol list or record no panel would make.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/symbol_path_live_art.h"
#include "platform/host/user_events.h"
#include "platform/sdk/messages.h"
#include "presets/records/symbol_path.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace symbol_path_panel {

constexpr int32_t kApply = 1421;
constexpr char kQuestion[] =
    "選択オブジェクトのシンボル・インスタンスは、現在シンボルパネルで選択中のシンボルのインスタンスで置き替えられますが"
    "よろしいですか。";

class SymbolPathPanel : public FilterPanel {
 public:
  SymbolPathPanel() : FilterPanel("kaleidon-symbol-path-panel") {}

  // A symbol showing a filled square `size` points wide about its origin, without a stroke.
  sdk::SymbolHandle symbol(const std::string& name, double size) {
    const sdk::SymbolHandle s = document().newSymbol(name);
    const double h = size / 2;
    const sdk::ArtHandle path =
        document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document().symbolArt(s));
    document().setSegments(path, {{{-h, -h}, {-h, -h}, {-h, -h}, true}, {{h, -h}, {h, -h}, {h, -h}, true},
                                  {{h, h}, {h, h}, {h, h}, true}, {{-h, h}, {-h, h}, {-h, h}, true}});
    document().setClosed(path, true);
    doc::PathStyle style = document().pathStyle(path);
    style.strokePaint = false;
    document().setPathStyle(path, style);
    return s;
  }
  // A straight stroked line 100 points long at height `y`.
  sdk::ArtHandle line(const std::string& name, double y) {
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    document().setSegments(path, {{{0, y}, {0, y}, {0, y}, true}, {{100, y}, {100, y}, {100, y}, true}});
    doc::PathStyle style;
    style.strokePaint = true;
    document().setPathStyle(path, style);
    document().setName(path, name);
    return path;
  }
  sdk::ArtHandle applyTo(sdk::ArtHandle art, std::vector<sdk::SymbolHandle> symbols) {
    app.symbolSelection() = std::move(symbols);
    selectNow({art});
    app.userAction([&] { click(kApply); });
    return document().firstChild(layer());
  }
  // The instances a live object placed along its paths (after the guide group).
  std::size_t instances(sdk::ArtHandle live) {
    std::size_t count = 0;
    const std::vector<sdk::ArtHandle> groups = document().children(document().resultGroup(live));
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) count += document().children(groups[i]).size();
    return count;
  }
  std::vector<sdk::SymbolHandle> listOf(sdk::ArtHandle live) {
    std::vector<sdk::SymbolHandle> list;
    app.userAction([&] { list = MetaBrushReadSymbolList(live); });
    return list;
  }
  MetaBrushPGParams& block() { return *PGParamsAs<MetaBrushPGParams>(); }
};

TEST_F(SymbolPathPanel, ApplyPlacesTheChosenSymbolsAndUndoAndRedoGiveItBack) {
  openFromMenu(kPGSymbolPath);
  const sdk::SymbolHandle a = symbol("a", 10), b = symbol("b", 20);
  const sdk::ArtHandle live = applyTo(line("line", 0), {b, a});
  ASSERT_EQ(document().type(live), doc::ArtType::kPluginArt);
  // Symbols in the document's order; 10 + 20 wide alternating: steps of 15 over 100 points.
  EXPECT_EQ(listOf(live), (std::vector<sdk::SymbolHandle>{a, b}));
  EXPECT_EQ(instances(live), 7u);
  const doc::Dictionary dictionary = document().dictionary(live);
  EXPECT_EQ(dictionary.get<int32_t>(kSymbolCountKey), 2);
  EXPECT_EQ(app.undoText(), "KALEIDON6: Live シンボル・パス");
  document().undo();
  EXPECT_EQ(document().type(document().firstChild(layer())), doc::ArtType::kPath);
  document().redo();
  EXPECT_EQ(instances(document().firstChild(layer())), 7u);
}

TEST_F(SymbolPathPanel, ApplyAsksOnceBeforeReplacingTheSymbolsAndNoLeavesThemAsTheyWere) {
  openFromMenu(kPGSymbolPath);
  const sdk::SymbolHandle a = symbol("a", 10), b = symbol("b", 10);
  const sdk::ArtHandle first = applyTo(line("first", 0), {a});
  const sdk::ArtHandle second = applyTo(line("second", 50), {a});
  app.symbolSelection() = {b};
  selectNow({first, second});
  const std::size_t asked = app.alerts().log().size();
  app.queueAnswers({"no"});
  app.userAction([&] { click(kApply); });
  ASSERT_EQ(app.alerts().log().size(), asked + 1);
  EXPECT_EQ(app.alerts().log().back().text, kQuestion);
  EXPECT_EQ(listOf(first), std::vector<sdk::SymbolHandle>{a});
  app.queueAnswers({"yes"});
  app.userAction([&] { click(kApply); });
  EXPECT_EQ(app.alerts().log().size(), asked + 2);
  for (const sdk::ArtHandle art : document().children(layer())) {
    ASSERT_EQ(document().type(art), doc::ArtType::kPluginArt);
    EXPECT_EQ(listOf(art), std::vector<sdk::SymbolHandle>{b});
  }
}

TEST_F(SymbolPathPanel, ApplyWithoutSymbolsOrWithTooManyTellsTheUser) {
  openFromMenu(kPGSymbolPath);
  std::vector<sdk::SymbolHandle> many;
  for (int i = 0; i < 17; ++i) many.push_back(symbol("s" + std::to_string(i), 10));
  const sdk::ArtHandle path = line("line", 0);
  applyTo(path, {});
  EXPECT_EQ(app.alerts().log().back().text, "Illustratorの「シンボル」パネルで一つ以上のシンボルを選択してください。");
  EXPECT_EQ(document().firstChild(layer()), path);
  const sdk::ArtHandle live = applyTo(path, many);
  EXPECT_EQ(app.alerts().log().back().text, "最大シンボル数は16です。");
  EXPECT_EQ(listOf(live), std::vector<sdk::SymbolHandle>(many.begin(), many.begin() + 16));
}

// Every field, box, radio button and list of the panel stores its value and, with live update
// ticked, regenerates each of the two selected objects once.
TEST_F(SymbolPathPanel, EveryFieldAndMatrixCellRegeneratesEachSelectedObjectOnce) {
  openFromMenu(kPGSymbolPath);
  const sdk::SymbolHandle a = symbol("a", 10);
  const sdk::ArtHandle first = applyTo(line("first", 0), {a});
  const sdk::ArtHandle second = applyTo(line("second", 50), {a});
  selectNow({first, second});
  // Switches first that open the controls after them: expansion, size split, stroke-width
  // sizing, fade in steps, fill variation.
  std::vector<std::pair<std::string, std::function<void()>>> changes;
  for (const int32_t id : {1150, 1101, 1151, 1268, 1107, 1156, 1147, 1145, 1111, 1109, 1108, 1829, 1831})
    changes.push_back({"switch " + std::to_string(id), [&, id] { click(id); }});
  changes.insert(changes.end(), {
      {"spacing", [&] { type(1170, "150"); }}, {"spacing spin", [&] { spin(1198, 1); }},
      {"size", [&] { type(1164, "80"); }},     {"angle", [&] { type(1153, "10"); }},
      {"reference", [&] { type(1155, "4"); }}, {"fade steps", [&] { type(1159, "5"); }},
      {"random", [&] { type(1162, "50"); }},   {"shift", [&] { type(1167, "30"); }},
      {"period", [&] { type(1154, "4"); }},    {"colour model", [&] { choose(1148, 1); }},
      {"new seed", [&] { click(1948); }},      {"fade on", [&] { click(1267); }},
  });
  for (const int32_t id : {1098, 1099, 1100, 1102, 1103, 1104, 1105})
    changes.push_back({"picture " + std::to_string(id), [&, id] { click(id); }});
  for (const int32_t id : {1160, 1161, 1168, 1169, 1165, 1166, 1163, 1157, 1158})
    changes.push_back({"amount " + std::to_string(id), [&, id] { type(id, "25"); }});
  for (int32_t id = 1112; id <= 1144; ++id) {
    if (id == 1123 || id == 1120 || id == 1121 || id == 1134) continue;  // fixed, or disabled by row 0's random
    changes.push_back({"box " + std::to_string(id), [&, id] { click(id); }});
  }
  for (int32_t id = 1222; id <= 1265; ++id) changes.push_back({"mode " + std::to_string(id), [&, id] { click(id); }});
  // The eight colour sliders, their thumbs let go at 30.
  for (const int32_t id : {1175, 1178, 1180, 1173, 1179, 1177, 1174, 1176}) {
    changes.push_back({"slider " + std::to_string(id), [&, id] {
                         win::sendMessage(view(), win::msg::HScroll, win::makeWParam(4, static_cast<uint16_t>(30)),
                                          reinterpret_cast<win::LParam>(control(id)));
                         win::dispatchPending();
                       }});
  }
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const std::size_t mark = app.messageLog().size();
    app.userAction(change);
    EXPECT_EQ(updatesSince(mark), 2);
  }
  for (const double amount : block().colorJitter) EXPECT_DOUBLE_EQ(amount, 0.3);
  EXPECT_EQ(text(1211), "30");
  // The record took the panel's values.
  EXPECT_DOUBLE_EQ(block().spacing, 1.51);
  EXPECT_EQ(block().separateSizeV, 1);
  EXPECT_EQ(block().expandInstances, 1);
  EXPECT_EQ(block().periodCount, 4u);
  EXPECT_DOUBLE_EQ(block().distortionJitter.v, 0.25);
  EXPECT_EQ(block().rowMode[10], 3);
  EXPECT_EQ(block().colorMode, 1);
}

TEST_F(SymbolPathPanel, FieldsClampWhatIsTypedAndFollowTheirSwitches) {
  openFromMenu(kPGSymbolPath);
  type(1170, "25000");
  EXPECT_EQ(text(1170), "20000.000");
  EXPECT_DOUBLE_EQ(block().spacing, 200);
  click(1268);
  type(1159, "-5");
  EXPECT_EQ(text(1159), "1");
  type(1154, "1");
  EXPECT_EQ(text(1154), "2");
  EXPECT_FALSE(enabled(1169));
  click(1101);
  EXPECT_TRUE(enabled(1169));
  EXPECT_EQ(text(1101), "サイズH(%):");
  // Expanding ticks "線幅も"; rows 8 to 10 follow the expansion.
  block().scaleStrokes = 0;
  EXPECT_FALSE(enabled(1157));
  click(1150);
  EXPECT_EQ(block().scaleStrokes, 1);
  EXPECT_TRUE(enabled(1157));
  // Row 0's invert box is open only while its random box is clear.
  EXPECT_TRUE(enabled(1134));
  click(1112);
  EXPECT_FALSE(enabled(1134));
}

// A changed symbol rebuilds the objects that use it, selected or not, and no others.
TEST_F(SymbolPathPanel, AChangedSymbolRebuildsTheObjectsThatUseIt) {
  openFromMenu(kPGSymbolPath);
  const sdk::SymbolHandle a = symbol("a", 10), b = symbol("b", 10);
  const sdk::ArtHandle usesA = applyTo(line("usesA", 0), {a});
  const sdk::ArtHandle usesB = applyTo(line("usesB", 50), {b});
  selectNow({});
  ASSERT_EQ(instances(usesA), 11u);
  ASSERT_EQ(instances(usesB), 11u);
  app.userAction([&] {
    // Twice as wide: half as many instances.
    const sdk::ArtHandle shown = document().firstChild(document().symbolArt(a));
    document().setSegments(shown, {{{-10, -5}, {-10, -5}, {-10, -5}, true}, {{10, -5}, {10, -5}, {10, -5}, true},
                                   {{10, 5}, {10, 5}, {10, 5}, true}});
    host::notifySymbolsChanged(app, sdk::kSymbolsChanged, {a});
  });
  EXPECT_EQ(instances(usesA), 6u);
  EXPECT_EQ(instances(usesB), 11u);
  EXPECT_NE(dataText(usesA).find("\r\nM\t6\r\n"), std::string::npos);
}

// A stored object whose list says 99 symbols and whose record holds numbers no panel makes: the
// list reads 16 at most, the rebuild stays bounded and finite.
TEST_F(SymbolPathPanel, AStoredObjectWithAHostileListAndRecordRebuildsBoundedAndFinite) {
  openFromMenu(kPGSymbolPath);
  const sdk::SymbolHandle flat = symbol("flat", 0);
  const sdk::ArtHandle live = applyTo(line("line", 0), {flat});
  app.userAction([&] {
    document().setDictionaryEntry(live, kSymbolCountKey, int32_t{99});
    std::string text = dataText(live);
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"G", "nan"}, {"O", "1e300"}, {"Q2", "0"}, {"E", "0"}, {"S2", "-7"}, {"P", "inf"}}) {
      const std::size_t at = text.find("\r\n" + key + "\t");
      ASSERT_NE(at, std::string::npos) << key;
      text.replace(at + 3 + key.size(), text.find("\r\n", at + 2) - at - 3 - key.size(), value);
    }
    doc::PluginData data = document().pluginData(live);
    data.bytes.assign(text.begin(), text.end());
    document().setPluginData(live, data);
  });
  EXPECT_EQ(listOf(live), std::vector<sdk::SymbolHandle>{flat});
  // A symbol of no size steps one point (the end adjustment may stretch it to fit 100), each
  // instance placed by a finite matrix.
  EXPECT_NEAR(static_cast<double>(instances(live)), 101, 1);
  const std::vector<sdk::ArtHandle> groups = document().children(document().resultGroup(live));
  for (const sdk::ArtHandle instance : document().children(groups.front())) {
    const sdk::RealMatrix m = document().instanceMatrix(instance);
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) ASSERT_TRUE(std::isfinite(v));
  }
}

// The object's seed repeats its random choices on every rebuild; "乱数列変更" gives it new ones.
TEST_F(SymbolPathPanel, TheSameSeedGivesTheSameArtAndANewSeedOtherArt) {
  openFromMenu(kPGSymbolPath);
  type(1168, "50");
  click(1115);
  type(1163, "40");
  click(1119);
  const sdk::ArtHandle live = applyTo(line("line", 0), {symbol("a", 10)});
  const auto placements = [&] {
    std::vector<sdk::RealMatrix> matrices;
    for (const sdk::ArtHandle instance : document().children(document().firstChild(document().resultGroup(live))))
      matrices.push_back(document().instanceMatrix(instance));
    return matrices;
  };
  const auto same = [](const std::vector<sdk::RealMatrix>& a, const std::vector<sdk::RealMatrix>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].a != b[i].a || a[i].b != b[i].b || a[i].tx != b[i].tx || a[i].ty != b[i].ty) return false;
    return true;
  };
  const std::vector<sdk::RealMatrix> first = placements();
  ASSERT_GT(first.size(), 3u);
  EXPECT_NE(first[0].a, first[1].a) << "the sizes vary";
  app.userAction([&] { type(1170, "100"); });
  EXPECT_TRUE(same(placements(), first));
  app.userAction([&] { click(1948); });
  EXPECT_FALSE(same(placements(), first));
}

// Expanded instances go through the stepped paint: their colours fade toward the fade colour along
// the path, each gradient-filled path gets a gradient of its own, and a rebuild leaves no more
// gradients in the document than the one before it.
TEST_F(SymbolPathPanel, ExpandedInstancesFadeTheirPaintAndRebuildsDoNotPileUpGradients) {
  openFromMenu(kPGSymbolPath);
  const sdk::SymbolHandle painted = symbol("painted", 10);
  const sdk::ArtHandle red = document().firstChild(document().symbolArt(painted));
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{1, 0, 0};
  document().setPathStyle(red, style);
  doc::Gradient ramp;
  ramp.name = "ramp";
  ramp.stops = {{50, 0, doc::ThreeColor{0, 1, 0}, 1}, {50, 100, doc::ThreeColor{0, 0, 0}, 1}};
  const uint64_t source = document().addGradient(ramp);
  const sdk::ArtHandle shaded = document().duplicate(red, doc::PaintOrder::kInsideOnBottom, document().symbolArt(painted));
  doc::GradientRef paint;
  paint.id = source;
  style.fill.color = paint;
  document().setPathStyle(shaded, style);

  MetaBrushPGParams& b = block();
  b.expandInstances = 1;
  b.fadeMode = 1;
  b.fadeToColor = 1;
  b.fadeToTransparent = 0;
  b.fadeColor = HostColor{5, {0, 0, 1, 0}, nullptr, 0};
  const sdk::ArtHandle live = applyTo(line("line", 0), {painted});
  const std::vector<sdk::ArtHandle> placed = document().children(document().firstChild(document().resultGroup(live)));
  ASSERT_EQ(placed.size(), 11u);
  // Instance i fades by i / 11: the red fill of the last (on top) reaches 10/11 of the way to blue.
  const auto fillOf = [&](sdk::ArtHandle instance) {
    return std::get<doc::ThreeColor>(document().pathStyle(document().firstChild(instance)).fill.color);
  };
  EXPECT_EQ(fillOf(placed.back()), (doc::ThreeColor{1, 0, 0}));
  const doc::ThreeColor last = fillOf(placed.front());
  EXPECT_NEAR(last.red, 1.0 / 11, 1e-9);
  EXPECT_NEAR(last.blue, 10.0 / 11, 1e-9);
  const std::size_t gradients = document().gradientIds().size();
  EXPECT_EQ(gradients, 1u + 11u);
  for (int rebuild = 0; rebuild < 3; ++rebuild) app.userAction([&] { type(1170, "100"); });
  EXPECT_EQ(document().gradientIds().size(), gradients);
  EXPECT_TRUE(document().isValidGradient(source));
}

}  // namespace symbol_path_panel
}  // namespace kaleidon::testing
