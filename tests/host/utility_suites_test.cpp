// The host suites behind the plug-in's window and art utilities: colour spaces and the conversion of
// four-colour samples for the screen, expanding plug-in art and symbol instances, and the guides of
// the document's view.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/color_conversion.h"
#include "platform/host/suites/color_space.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/expand.h"
#include "platform/host/suites/real_math.h"
#include "platform/host/suites/transform_art.h"

namespace {

namespace doc = host::doc;

// Each test gets a fresh host app holding a new empty document; the destructor then requires every
// colour space the test made to have been released, so each handle from newSpace must be released
// before the test ends.
class UtilitySuites : public ::testing::Test {
 protected:
  // The document is installed before any test body runs, so document() can be used at once; tests
  // that clear it with setDocument(nullptr) do so only after their last use of document().
  UtilitySuites() { app.setDocument(std::make_unique<doc::Document>()); }
  ~UtilitySuites() override { EXPECT_EQ(host::liveColorSpaceCount(), 0u); }

  // Dereferences without a check, so it must not be called after the app's document has been
  // cleared.
  doc::Document& document() { return *app.document(); }
  // On failure the expectation is recorded and nullptr is returned, so the test goes on with a
  // null handle.
  sdk::ColorSpaceHandle newSpace(sdk::ColorSpaceFamily family) {
    sdk::ColorSpaceHandle space = nullptr;
    EXPECT_EQ(spaces.newColorSpace(family, &space), sdk::kNoError);
    return space;
  }

  // Declared first, so the app is constructed before the suite tables below.
  host::HostApp app{host::HostOptions{}};
  const sdk::ColorSpaceSuite& spaces = host::colorSpaceSuiteTable();
  const sdk::ColorConversionSuite& conversion = host::colorConversionSuiteTable();
  const sdk::ExpandSuite& expander = host::expandSuiteTable();
  const sdk::DocumentViewSuite& views = host::documentViewSuiteTable();
};

TEST_F(UtilitySuites, ColourSpacesAreHeldUntilReleasedOnce) {
  const sdk::ColorSpaceHandle cmyk = newSpace(sdk::kColorSpaceCMYK);
  const sdk::ColorSpaceHandle rgb = newSpace(sdk::kColorSpaceRGB);
  EXPECT_NE(cmyk, rgb);
  // Two live handles after two creations; this is the count the fixture's destructor checks for 0.
  EXPECT_EQ(host::liveColorSpaceCount(), 2u);
  sdk::ColorSpaceHandle other = nullptr;
  // A family number the suite does not know, and a null place for the handle, are both refused as
  // bad parameters.
  EXPECT_EQ(spaces.newColorSpace(3, &other), sdk::kBadParameter);
  EXPECT_EQ(spaces.newColorSpace(sdk::kColorSpaceRGB, nullptr), sdk::kBadParameter);
  EXPECT_EQ(spaces.releaseColorSpace(cmyk), sdk::kNoError);
  // Releasing the same handle a second time is refused as a bad handle.
  EXPECT_EQ(spaces.releaseColorSpace(cmyk), sdk::kBadHandle) << "released twice";
  EXPECT_EQ(spaces.releaseColorSpace(nullptr), sdk::kBadHandle);
  EXPECT_EQ(spaces.releaseColorSpace(rgb), sdk::kNoError);
  // A handle is never handed out again, so a kept one stays unknown.
  const sdk::ColorSpaceHandle next = newSpace(sdk::kColorSpaceCMYK);
  EXPECT_NE(next, cmyk);
  EXPECT_EQ(spaces.releaseColorSpace(next), sdk::kNoError);
}

TEST_F(UtilitySuites, FourColourSamplesBecomeTheLightTheyReflect) {
  const sdk::ColorSpaceHandle cmyk = newSpace(sdk::kColorSpaceCMYK);
  const sdk::ColorSpaceHandle rgb = newSpace(sdk::kColorSpaceRGB);
  struct Case {
    float ink[4];
    float light[3];
  };
  // The expected light is (1 - c)(1 - k), (1 - m)(1 - k), (1 - y)(1 - k) with each ink first held
  // to 0..1: for {0, 0.5, 1, 0.5} that is 1 × 0.5 = 0.5, 0.5 × 0.5 = 0.25 and 0 × 0.5 = 0; in the
  // last case -1 becomes 0 and 2 becomes 1, giving {1, 0, 0.75}.
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 1, 1}},         {{1, 0, 0, 0}, {0, 1, 1}},      {{0, 0, 0, 1}, {0, 0, 0}},
      {{0, 0.5f, 1, 0.5f}, {0.5f, 0.25f, 0}}, {{-1, 2, 0.25f, 0}, {1, 0, 0.75f}},  // held to 0..1
  };
  for (const Case& c : cases) {
    // Filled with -1, outside every expected value, so a component the call leaves unwritten fails
    // its comparison.
    float light[3] = {-1, -1, -1};
    ASSERT_EQ(conversion.convertSamples(cmyk, c.ink, rgb, light, sdk::kConvertForDisplay), sdk::kNoError);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(light[k], c.light[k]) << c.ink[0] << " " << k;
  }

  // What it refuses leaves the target alone.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN or an infinite ink is refused rather than held into 0..1.
  const float inks[][4] = {{nan, 0, 0, 0}, {0, 0, 0, std::numeric_limits<float>::infinity()}};
  for (const auto& ink : inks) {
    // Filled with 7 so that a refused call can be seen to have written nothing.
    float light[3] = {7, 7, 7};
    EXPECT_EQ(conversion.convertSamples(cmyk, ink, rgb, light, sdk::kConvertForDisplay), sdk::kBadParameter);
    EXPECT_EQ(light[0], 7);
  }
  const float paper[4] = {};
  float light[3] = {7, 7, 7};
  // An option of 0 is refused.
  EXPECT_EQ(conversion.convertSamples(cmyk, paper, rgb, light, 0), sdk::kBadParameter) << "another option";
  // The other direction, RGB to CMYK, is refused.
  EXPECT_EQ(conversion.convertSamples(rgb, paper, cmyk, light, sdk::kConvertForDisplay), sdk::kBadParameter)
      << "the other way";
  EXPECT_EQ(conversion.convertSamples(cmyk, nullptr, rgb, light, sdk::kConvertForDisplay), sdk::kBadParameter);
  // Still 7 after all three refusals above.
  EXPECT_EQ(light[0], 7);

  ASSERT_EQ(spaces.releaseColorSpace(cmyk), sdk::kNoError);
  // After release the handle is unknown, so converting with it fails as a bad handle rather than a
  // bad parameter.
  EXPECT_EQ(conversion.convertSamples(cmyk, paper, rgb, light, sdk::kConvertForDisplay), sdk::kBadHandle)
      << "a released space";
  // Releasing the last space brings the live count to 0 for the fixture's destructor.
  ASSERT_EQ(spaces.releaseColorSpace(rgb), sdk::kNoError);
}

TEST_F(UtilitySuites, ExpandingReplacesTheArtByAGroupOfWhatItShows) {
  const sdk::ArtHandle layer = document().currentLayer();
  // Each new art with kInsideOnTop goes above its siblings, so `live` ends first in the layer and
  // `below` second, as checked at top[0] and top[1].
  const sdk::ArtHandle below = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, layer);
  const sdk::ArtHandle live = document().newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnTop, layer);
  document().setName(live, "live");
  // Both the mask and the values name selected and locked, so both attributes are turned on; the
  // expanded group must carry them over.
  document().setAttributes(live, doc::kArtSelected | doc::kArtLocked, doc::kArtSelected | doc::kArtLocked);
  // `made` sits in the plug-in art's result group and `edited` in its edit group, so the expansion
  // can be seen to keep the one and drop the other.
  const sdk::ArtHandle made =
      document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document().resultGroup(live));
  document().setName(made, "made");
  const sdk::ArtHandle edited =
      document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document().editGroup(live));
  document().setName(edited, "source");

  // Flags that name only symbol instances succeed on plug-in art but leave it as it was.
  EXPECT_EQ(expander.expand(live, sdk::kExpandSymbolInstances, 1), sdk::kNoError);
  EXPECT_EQ(document().type(live), doc::ArtType::kPluginArt) << "not a kind the flags name";
  // A count of 0 is refused even with the right flag.
  EXPECT_EQ(expander.expand(live, sdk::kExpandPluginArt, 0), sdk::kBadParameter);
  // A plain path is not plug-in art, so expanding it succeeds and changes nothing.
  EXPECT_EQ(expander.expand(below, sdk::kExpandPluginArt, 1), sdk::kNoError);
  EXPECT_EQ(document().type(below), doc::ArtType::kPath) << "plain art stays";

  // kExpandText alongside does no harm; the plug-in art's handle becomes invalid and a group takes
  // its place.
  ASSERT_EQ(expander.expand(live, sdk::kExpandPluginArt | sdk::kExpandText, 1), sdk::kNoError);
  EXPECT_FALSE(document().isValid(live));
  const std::vector<sdk::ArtHandle> top = document().children(layer);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1], below);
  // The group stands where the plug-in art was, first in the layer, with its name and its selected
  // and locked attributes.
  EXPECT_EQ(document().type(top[0]), doc::ArtType::kGroup);
  EXPECT_EQ(document().name(top[0]), "live");
  EXPECT_EQ(document().attributes(top[0]) & (doc::kArtSelected | doc::kArtLocked), doc::kArtSelected | doc::kArtLocked);
  // One child, from the result group; the edit group's `source` path is not carried over.
  ASSERT_EQ(document().children(top[0]).size(), 1u);
  EXPECT_EQ(document().name(document().firstChild(top[0])), "made") << "the result, not the source";

  // The old handle is refused once its art is gone.
  EXPECT_EQ(expander.expand(live, sdk::kExpandPluginArt, 1), sdk::kBadHandle) << "its handle goes";
  app.setDocument(nullptr);
  // With no document, even a handle that was valid fails with kNoDocument.
  EXPECT_EQ(expander.expand(below, sdk::kExpandPluginArt, 1), sdk::kNoDocument);
}

// A text frame answers the art suite as a real host's does: its type, the box of its line from
// its font's ascent and descent, copies and transforms of it; expanding text makes a group of a
// compound path of each run's glyph outlines, painted as the run, in the frame's place.
TEST_F(UtilitySuites, TextFramesAnswerTheArtSuiteAndExpandToOutlines) {
  const sdk::ArtSuite& art = host::artSuiteTable();
  doc::TextFrame text;
  // The matrix flips y, so the run placed at y = 30 has its baseline at y = -30 in art space.
  text.matrix = {1, 0, 0, -1, 0, 0};
  doc::TextRun& run = text.runs.emplace_back();
  run.text = "Hi";
  run.placedX = run.placedY = true;
  run.x = 10;
  run.y = 30;
  run.font = "DejaVu Sans";
  run.size = 20;
  run.style.fillPaint = true;
  run.style.fill.color = doc::ThreeColor{1, 0, 0};
  const sdk::ArtHandle frame = document().newTextFrame(doc::PaintOrder::kInsideOnTop, nullptr, text);
  document().setName(frame, "label");
  document().setAttributes(frame, doc::kArtSelected, doc::kArtSelected);

  int16_t type = 0;
  ASSERT_EQ(art.getArtType(frame, &type), sdk::kNoError);
  EXPECT_EQ(type, sdk::kArtTextFrame);
  sdk::RealRect box{};
  // Worked: top is -30 + 20 × 1901 / 2048 ≈ -11.436 and bottom -30 - 20 × 483 / 2048 ≈ -34.717, so
  // top lies above bottom in this y-up space; left is the run's x, 10.
  ASSERT_EQ(art.getArtTransformBounds(frame, nullptr, sdk::kBoundsWithoutStroke, &box), sdk::kNoError);
  // DejaVu Sans rises 1901 and falls 483 of its 2048 units about the baseline at y = -30.
  EXPECT_DOUBLE_EQ(box.left, 10);
  EXPECT_NEAR(box.top, -30 + 20 * 1901 / 2048.0, 1e-9);
  EXPECT_NEAR(box.bottom, -30 - 20 * 483 / 2048.0, 1e-9);
  // Two glyphs at size 20 reach past x = 30; only a lower bound is checked, as the glyph widths
  // are not fixed here.
  EXPECT_GT(box.right, 30);

  const sdk::RealMatrix shift{1, 0, 0, 1, 5, 7};
  // Moving by (5, 7) moves the bounds by the same amount and is folded into the frame's own
  // matrix: its tx and ty become 5 and 7 while the flip stays.
  ASSERT_EQ(host::transformArtSuiteTable().transformArt(frame, &shift, 1, sdk::kTransformObjects), sdk::kNoError);
  sdk::RealRect moved{};
  ASSERT_EQ(art.getArtTransformBounds(frame, nullptr, sdk::kBoundsWithoutStroke, &moved), sdk::kNoError);
  EXPECT_DOUBLE_EQ(moved.left, box.left + 5);
  EXPECT_DOUBLE_EQ(moved.top, box.top + 7);
  const sdk::RealMatrix& m = document().textFrame(frame).matrix;
  EXPECT_EQ((std::array{m.a, m.b, m.c, m.d, m.tx, m.ty}), (std::array<double, 6>{1, 0, 0, -1, 5, 7}));
  sdk::ArtHandle copy = nullptr;
  // The copy is placed below the frame and holds an equal text frame.
  ASSERT_EQ(art.duplicateArt(frame, sdk::kPlaceBelow, frame, &copy), sdk::kNoError);
  EXPECT_EQ(document().textFrame(copy), document().textFrame(frame));

  // Plug-in-art flags leave a text frame alone; kExpandText is the flag that expands it.
  ASSERT_EQ(expander.expand(frame, sdk::kExpandPluginArt, 1), sdk::kNoError);
  EXPECT_EQ(document().type(frame), doc::ArtType::kTextFrame) << "not a kind the flags name";
  ASSERT_EQ(expander.expand(frame, sdk::kExpandText, 1), sdk::kNoError);
  EXPECT_FALSE(document().isValid(frame));
  // The group of outlines takes the frame's place, first in the current layer and still above the
  // copy made earlier.
  const sdk::ArtHandle outlines = document().firstChild(document().currentLayer());
  EXPECT_EQ(document().type(outlines), doc::ArtType::kGroup);
  EXPECT_EQ(document().name(outlines), "label");
  EXPECT_EQ(document().attributes(outlines) & doc::kArtSelected, doc::kArtSelected);
  const std::vector<sdk::ArtHandle> runs = document().children(outlines);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(document().type(runs[0]), doc::ArtType::kCompoundPath);
  // "H" is one outline, "i" its stem and its dot.
  EXPECT_EQ(document().children(runs[0]).size(), 3u);
  // The compound path is painted with the run's red fill.
  EXPECT_EQ(document().pathStyle(runs[0]).fill.color, doc::Color(doc::ThreeColor{1, 0, 0}));
  const auto drawn = document().bounds(runs[0]);
  ASSERT_TRUE(drawn);
  // The outlines lie within the moved frame's bounds on the left and right.
  EXPECT_GE(drawn->left, moved.left);
  EXPECT_LE(drawn->right, moved.right);
  // The shift moved everything up by 7, so the baseline is at -30 + 7 = -23, where the lowest
  // outline point lies.
  EXPECT_NEAR(drawn->bottom, -30 + 7, 1e-9) << "the glyphs stand on the baseline";
  EXPECT_LE(drawn->top, moved.top);
  EXPECT_EQ(document().nextSibling(outlines), copy);
}

TEST_F(UtilitySuites, ExpandingAnInstanceKeepsWhereItWasAndLeavesTheSymbol) {
  const sdk::SymbolHandle symbol = document().newSymbol("dot");
  const sdk::ArtHandle shape =
      document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document().symbolArt(symbol));
  // A straight two-point path from (1, 1) to (3, 1), each segment's in and out points on its
  // anchor.
  document().setSegments(shape, {{{1, 1}, {1, 1}, {1, 1}, true}, {{3, 1}, {3, 1}, {3, 1}, true}});
  // The three children are added with kInsideOnBottom, so they stay in creation order: first,
  // instance, last.
  const sdk::ArtHandle group = document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  const sdk::ArtHandle first = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnBottom, group);
  // Matrix a = 0, b = 1, c = -1, d = 0, tx = 10: a point (x, y) goes to (-y + 10, x), so (3, 1)
  // becomes (9, 3).
  const sdk::ArtHandle instance =
      document().newSymbolInstance(symbol, {0, 1, -1, 0, 10, 0}, doc::PaintOrder::kInsideOnBottom, group);
  const sdk::ArtHandle last = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnBottom, group);

  ASSERT_EQ(expander.expand(instance, sdk::kExpandSymbolInstances, 1), sdk::kNoError);
  // The expansion replaces the instance in place, between `first` and `last`.
  const std::vector<sdk::ArtHandle> children = document().children(group);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0], first);
  EXPECT_EQ(children[2], last);
  // Turned a quarter about the origin, then moved by 10.
  const std::vector<sdk::PathSegment> placed = document().segments(document().firstChild(children[1]));
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_DOUBLE_EQ(placed[1].p.h, 9);
  EXPECT_DOUBLE_EQ(placed[1].p.v, 3);
  // Only the copy moved; the symbol's own path still ends at x = 3.
  EXPECT_EQ(document().segments(shape)[1].p.h, 3) << "the symbol's own art is unchanged";
  // The symbol stays defined after its instance is expanded.
  EXPECT_EQ(document().symbols().size(), 1u);
}

TEST_F(UtilitySuites, TheDocumentsViewShowsItsGuidesUntilTheyAreHidden) {
  sdk::ViewHandle view = nullptr;
  // A document has one view, at index 0.
  ASSERT_EQ(views.getNthDocumentView(0, &view), sdk::kNoError);
  EXPECT_NE(view, nullptr);
  sdk::ViewHandle second = nullptr;
  EXPECT_EQ(views.getNthDocumentView(1, &second), sdk::kBadParameter) << "one view a document";
  // A negative index, and a null place for the view, are refused as well.
  EXPECT_EQ(views.getNthDocumentView(-1, &second), sdk::kBadParameter);
  EXPECT_EQ(views.getNthDocumentView(0, nullptr), sdk::kBadParameter);

  bool shown = false;
  ASSERT_EQ(views.getShowGuides(view, &shown), sdk::kNoError);
  EXPECT_TRUE(shown) << "a new document shows its guides";
  // Setting through the view changes the document's own guides flag, read back directly.
  ASSERT_EQ(views.setShowGuides(view, false), sdk::kNoError);
  EXPECT_FALSE(document().guidesShown());
  // A null view stands for the current view.
  ASSERT_EQ(views.getShowGuides(nullptr, &shown), sdk::kNoError) << "null: the current view";
  EXPECT_FALSE(shown);

  // A view setting: undo leaves it alone.
  document().beginTransaction();
  document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  ASSERT_EQ(views.setShowGuides(view, true), sdk::kNoError);
  document().endTransaction();
  document().undo();
  EXPECT_TRUE(document().guidesShown());

  // A pointer that is not a view handle, here the app's own address, is refused for both reading
  // and writing, and the guides are unchanged.
  const sdk::ViewHandle foreign = reinterpret_cast<sdk::ViewHandle>(&app);
  EXPECT_EQ(views.getShowGuides(foreign, &shown), sdk::kBadHandle);
  EXPECT_EQ(views.setShowGuides(foreign, false), sdk::kBadHandle);
  EXPECT_TRUE(document().guidesShown());
  // With the document cleared, both looking up a view and a null-view query report kNoDocument.
  app.setDocument(nullptr);
  EXPECT_EQ(views.getNthDocumentView(0, &view), sdk::kNoDocument);
  EXPECT_EQ(views.getShowGuides(nullptr, &shown), sdk::kNoDocument);
}

// A chain of concatenations transforms in the order of the calls: about the point (5, 2), a
// quarter turn and then a mirror in y map (6, 2) to (5, 1); the same steps the other way round to
// (5, 3). Nothing unbounded comes out.
TEST(RealMathMatrices, ConcatenationsApplyInTheOrderOfTheCalls) {
  const sdk::RealMathSuite& math = host::realMathSuiteTable();
  const auto about = [&](bool turnFirst) {
    // Traced for (6, 2): the first translation gives (1, 0); turning first gives (0, 1), the
    // mirror (0, -1), moving back (5, 1); mirroring first leaves (1, 0), the turn gives (0, 1),
    // moving back (5, 3).
    sdk::RealMatrix m = math.matrixTranslate(-5, -2);
    m = turnFirst ? math.matrixConcatScale(math.matrixConcatRotate(m, M_PI / 2), 1, -1)
                  : math.matrixConcatRotate(math.matrixConcatScale(m, 1, -1), M_PI / 2);
    return math.matrixConcatTranslate(m, 5, 2);
  };
  const sdk::RealPoint turnedThenMirrored = math.matrixTransformPoint(about(true), {6, 2});
  EXPECT_NEAR(turnedThenMirrored.h, 5, 1e-12);
  EXPECT_NEAR(turnedThenMirrored.v, 1, 1e-12);
  const sdk::RealPoint mirroredThenTurned = math.matrixTransformPoint(about(false), {6, 2});
  EXPECT_NEAR(mirroredThenTurned.h, 5, 1e-12);
  EXPECT_NEAR(mirroredThenTurned.v, 3, 1e-12);
  // 1e300 scaled by 1e300 is beyond double range; the translation is held at kRealMax instead of
  // becoming infinite.
  const sdk::RealMatrix huge = math.matrixConcatScale(math.matrixTranslate(1e300, 0), 1e300, 1e300);
  EXPECT_EQ(huge.tx, sdk::kRealMax);
  // Scaling that held matrix again by -1e300 and by NaN still leaves d finite.
  EXPECT_TRUE(std::isfinite(math.matrixConcatScale(huge, -1e300, std::nan("")).d));
}

}  // namespace
