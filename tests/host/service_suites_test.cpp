// The smaller host services the plug-in calls: transforming art, effect dictionaries, view
// coordinates, an annotator's drawing and host command ids, each driven as the plug-in drives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/annotator_drawer.h"
#include "platform/host/suites/command_manager.h"
#include "platform/host/suites/dictionary.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/transform_art.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

namespace doc = host::doc;

// Each test gets its own host app with a fresh empty document installed, so art made in one test
// never reaches another.
class ServiceSuites : public ::testing::Test {
 protected:
  ServiceSuites() { app.setDocument(std::make_unique<doc::Document>()); }

  doc::Document& document() { return *app.document(); }

  // A stroked straight path from (0, 0) to (10, 0).
  sdk::ArtHandle line() {
    // Setting the in and out handles equal to each anchor keeps the path straight. The stroke
    // width is set to 2 so that the transform test can see whether the width is scaled.
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    sdk::PathSegment from, to;
    from.p = from.in = from.out = {0, 0};
    to.p = to.in = to.out = {10, 0};
    document().setSegments(path, {from, to});
    doc::PathStyle style = document().pathStyle(path);
    style.strokePaint = true;
    style.stroke.width = 2;
    document().setPathStyle(path, style);
    return path;
  }

  host::HostApp app{host::HostOptions{}};
};

TEST_F(ServiceSuites, TransformMovesTheGeometryPaintAndStrokesOnlyWhenAsked) {
  const sdk::TransformArtSuite& transform = host::transformArtSuiteTable();
  // The matrix scales by 2 and then shifts by (5, 1), so the line's end at x 10 moves to 2 * 10 +
  // 5 = 25.
  const sdk::RealMatrix doubleAndShift{2, 0, 0, 2, 5, 1};
  struct Case {
    int32_t options;
    // Holds the option flags and the expected end x, stroke width and gradient matrix tx after the
    // transform.
    double endX, width, gradientTx;
  };
  constexpr int32_t kObjects = sdk::kTransformObjects, kLines = sdk::kTransformLines;
  constexpr int32_t kGradients = sdk::kTransformGradients;
  // Each flag acts only on its own part. kTransformObjects moves the end to 25. kTransformLines
  // scales the width 2 by the separate 1.5 argument, giving 3. kTransformGradients takes the
  // gradient's tx 3 through the matrix, giving 2 * 3 + 5 = 11. Without a flag, that part keeps 10,
  // 2 or 3.
  for (const Case& c : {Case{kObjects, 25, 2, 3}, Case{kObjects | kLines, 25, 3, 3}, Case{kLines, 10, 2, 3},
                        Case{kGradients, 10, 2, 11}, Case{kObjects | kLines | kGradients, 25, 3, 11}}) {
    // Each case uses a new line, so earlier transforms do not pile up.
    const sdk::ArtHandle path = line();
    doc::PathStyle style = document().pathStyle(path);
    // The gradient fill's matrix has tx 3. Only that tx is checked below.
    style.fill.color = doc::GradientRef{7, {0, 0}, 0, 1, {1, 0, 0, 1, 3, 0}, 0, 0};
    document().setPathStyle(path, style);
    ASSERT_EQ(transform.transformArt(path, &doubleAndShift, 1.5, c.options), sdk::kNoError);
    EXPECT_DOUBLE_EQ(document().segments(path)[1].p.h, c.endX) << c.options;
    EXPECT_DOUBLE_EQ(document().pathStyle(path).stroke.width, c.width) << c.options;
    EXPECT_DOUBLE_EQ(std::get<doc::GradientRef>(document().pathStyle(path).fill.color).matrix.tx, c.gradientTx)
        << c.options;
  }
  // A null matrix is a bad parameter. Art that has been disposed is a bad handle.
  EXPECT_EQ(transform.transformArt(line(), nullptr, 1, sdk::kTransformObjects), sdk::kBadParameter);
  const sdk::ArtHandle gone = line();
  document().dispose(gone);
  EXPECT_EQ(transform.transformArt(gone, &doubleAndShift, 1, sdk::kTransformObjects), sdk::kBadHandle);
}

TEST_F(ServiceSuites, DictionaryEntriesAreTypedAndMissingOnesSaySo) {
  const sdk::DictionarySuite& dictionary = host::dictionarySuiteTable();
  // The dictionary comes from the app's effects store, not from any art.
  const sdk::DictionaryHandle entries = app.effects().newDictionary();
  // These sentinels, -1 and true, show whether a failing call wrote its output.
  double real = -1;
  int32_t integer = -1;
  bool known = true;
  EXPECT_EQ(dictionary.getReal(entries, "density", &real), sdk::kNotFound);
  EXPECT_EQ(dictionary.isKnown(entries, "density", &known), sdk::kNoError);
  EXPECT_FALSE(known);
  ASSERT_EQ(dictionary.setReal(entries, "density", 0.5), sdk::kNoError);
  EXPECT_EQ(dictionary.getReal(entries, "density", &real), sdk::kNoError);
  EXPECT_EQ(real, 0.5);
  // Reading a real entry as an integer fails and leaves the output at -1.
  EXPECT_EQ(dictionary.getInteger(entries, "density", &integer), sdk::kBadParameter);
  EXPECT_EQ(integer, -1);
  ASSERT_EQ(dictionary.setInteger(entries, "density", 3), sdk::kNoError);  // replaces the real
  EXPECT_EQ(dictionary.getInteger(entries, "density", &integer), sdk::kNoError);
  EXPECT_EQ(integer, 3);
  // An empty key is refused.
  EXPECT_EQ(dictionary.setBoolean(entries, "", true), sdk::kBadParameter);
  // A null dictionary handle is reported as a bad handle, not a bad parameter.
  EXPECT_EQ(dictionary.getReal(nullptr, "density", &real), sdk::kBadHandle);
}

TEST_F(ServiceSuites, ViewPointsCountDownwardsFromTheArtboardsTopLeft) {
  const sdk::DocumentViewSuite& view = host::documentViewSuiteTable();
  const sdk::RealRect artboard = document().artboard();
  // Artwork y grows upwards while view v grows downwards. So a point 10.4 right of and 20.6 below
  // the artboard's top-left corner gives pixel (10, 21) after rounding.
  const sdk::RealPoint artwork{artboard.left + 10.4, artboard.top - 20.6};
  sdk::IntPoint pixel;
  // A null view is accepted here and in the calls below, and the conversion then succeeds.
  ASSERT_EQ(view.artworkPointToViewPoint(nullptr, &artwork, &pixel), sdk::kNoError);
  EXPECT_EQ(pixel.h, 10);
  EXPECT_EQ(pixel.v, 21);
  // Halves round away from zero; a point that rounds beyond the view's 32-bit pixels has none.
  struct Case {
    double h;
    sdk::ErrorCode result;
    int32_t pixel;
  };
  // 0.5 gives 1, -0.5 gives -1 and -2.5 gives -3, so halves round away from zero.
  // 0.49999999999999994 is the double just below 0.5 and must give 0. At the edges, 2147483647.49
  // gives INT32_MAX, but 2147483647.5 would round to 2^31, so it fails. The negative end works the
  // same way.
  for (const Case& c : {Case{0.5, sdk::kNoError, 1}, Case{-0.5, sdk::kNoError, -1}, Case{-2.5, sdk::kNoError, -3},
                        Case{0.49999999999999994, sdk::kNoError, 0}, Case{-7.25, sdk::kNoError, -7},
                        Case{2147483647.49, sdk::kNoError, INT32_MAX}, Case{2147483647.5, sdk::kBadParameter, 0},
                        Case{-2147483648.49, sdk::kNoError, INT32_MIN}, Case{-2147483648.5, sdk::kBadParameter, 0}}) {
    const sdk::RealPoint at{artboard.left + c.h, artboard.top};
    // The pixel is cleared before each case, so the failure cases' expected 0 shows that they
    // wrote no other number.
    pixel = {};
    EXPECT_EQ(view.artworkPointToViewPoint(nullptr, &at, &pixel), c.result) << c.h;
    EXPECT_EQ(pixel.h, c.pixel) << c.h;
  }
  // The view's matrix gives the same pixels before their rounding.
  sdk::RealMatrix matrix;
  ASSERT_EQ(view.getDocumentViewMatrix(nullptr, &matrix), sdk::kNoError);
  // Applying the matrix by hand to the same point gives the unrounded 10.4 and 20.6.
  EXPECT_DOUBLE_EQ(matrix.a * artwork.h + matrix.c * artwork.v + matrix.tx, 10.4);
  EXPECT_DOUBLE_EQ(matrix.b * artwork.h + matrix.d * artwork.v + matrix.ty, 20.6);
  EXPECT_EQ(view.getDocumentViewMatrix(nullptr, nullptr), sdk::kBadParameter);
  // With no document, both calls report kNoDocument rather than converting.
  app.setDocument(nullptr);
  EXPECT_EQ(view.artworkPointToViewPoint(nullptr, &artwork, &pixel), sdk::kNoDocument);
  EXPECT_EQ(view.getDocumentViewMatrix(nullptr, &matrix), sdk::kNoDocument);
}

// The drawer records each call as one line of text. The test reads these lines back instead of
// looking at pixels.
TEST_F(ServiceSuites, DrawerCallsReadBackAsTextLinesAndOnlyTheLastDrawingIsKept) {
  const sdk::AnnotatorDrawerSuite& drawer = host::annotatorDrawerSuiteTable();
  const sdk::DrawerHandle first = app.annotators().newDrawing();
  const sdk::RGBColor16 colour{65535, 0, 7};
  const sdk::IntRect rect{10, 20, 60, 32};
  // p3 holds the int32 extremes, so the bezier line is checked at the limits of its numbers.
  const sdk::IntPoint at{10, 20}, p0{-1, 2}, p1{3, 4}, p2{5, 6}, p3{2147483647, -2147483647 - 1};
  const sdk::HostStringHandle text = app.strings().make("x: 1°, y: 2°");
  sdk::IntRect bounds;
  ASSERT_EQ(drawer.setColor(first, &colour), sdk::kNoError);
  ASSERT_EQ(drawer.setLineWidth(first, 1.5), sdk::kNoError);
  // getTextBounds is recorded as well, with the bounds it returned.
  ASSERT_EQ(drawer.getTextBounds(first, text, &at, &bounds), sdk::kNoError);
  ASSERT_EQ(drawer.fillRect(first, &rect), sdk::kNoError);
  ASSERT_EQ(drawer.setTextStyle(first, 2), sdk::kNoError);
  ASSERT_EQ(drawer.drawTextInRect(first, text, &rect), sdk::kNoError);
  ASSERT_EQ(drawer.drawBezier(first, &p0, &p1, &p2, &p3), sdk::kNoError);
  EXPECT_EQ(app.annotators().lastDrawing()->lines(),
            (std::vector<std::string>{"color 65535 0 7", "lineWidth 1.500000", "textBounds 10 20 94 32",
                                      "fill 10 20 60 32", "textStyle 2", "text 10 20 60 32 x: 1°, y: 2°",
                                      "bezier -1 2 3 4 5 6 2147483647 -2147483648"}));
  // The JSON dump holds one entry for each of the seven recorded lines.
  EXPECT_EQ(app.dumpJson()["lastAnnotation"].size(), 7u);
  {
    // The lines are read again while a decimal-comma locale is active, and the width must still
    // print with a dot. The check runs only when the locale could be switched on.
    kaleidon::testing::DecimalCommaLocale locale;
    if (locale.active()) {
      EXPECT_EQ(app.annotators().lastDrawing()->lines()[1], "lineWidth 1.500000");
    }
  }
  // A drag draws at every step: the drawing before the last is let go.
  const sdk::DrawerHandle second = app.annotators().newDrawing();
  ASSERT_EQ(drawer.fillRect(second, &rect), sdk::kNoError);
  EXPECT_EQ(app.annotators().lastDrawing()->lines(), std::vector<std::string>{"fill 10 20 60 32"});
  // The first drawing can still be found by its handle, but its calls were cleared when the second
  // drawing began.
  EXPECT_TRUE(app.annotators().findDrawing(first)->calls().empty());
  int notADrawer = 0;
  // The address of a plain int is no drawing, so it is a bad handle.
  EXPECT_EQ(drawer.fillRect(reinterpret_cast<sdk::DrawerHandle>(&notADrawer), &rect), sdk::kBadHandle);
}

TEST_F(ServiceSuites, ManyBeziersInOneCallDrawWhatACallForEachDraws) {
  const sdk::AnnotatorDrawerSuite& drawer = host::annotatorDrawerSuiteTable();
  // drawBeziers takes four points per curve, so these eight points make two curves. The fourth and
  // fifth points are equal, so the two curves join.
  const sdk::IntPoint points[8] = {{-1, 2}, {3, 4}, {5, 6}, {7, 8}, {7, 8}, {9, 10}, {11, 12}, {2147483647, -2147483647 - 1}};
  const sdk::DrawerHandle each = app.annotators().newDrawing();
  // The reference draws each curve with its own drawBezier call.
  for (const sdk::IntPoint* p : {points, points + 4})
    ASSERT_EQ(drawer.drawBezier(each, &p[0], &p[1], &p[2], &p[3]), sdk::kNoError);
  const std::vector<std::string> expected = app.annotators().lastDrawing()->lines();
  ASSERT_EQ(expected.size(), 2u);

  const sdk::DrawerHandle many = app.annotators().newDrawing();
  ASSERT_EQ(drawer.drawBeziers(many, points, 2), sdk::kNoError);
  // A count of 0 with null points succeeds and adds no line.
  ASSERT_EQ(drawer.drawBeziers(many, nullptr, 0), sdk::kNoError);
  EXPECT_EQ(app.annotators().lastDrawing()->lines(), expected);
  // Bad input draws nothing.
  int notADrawer = 0;
  const struct {
    sdk::DrawerHandle drawer;
    const sdk::IntPoint* points;
    int32_t count;
    sdk::ErrorCode error;
  } kBad[] = {{many, nullptr, 1, sdk::kBadParameter},
              {many, points, -1, sdk::kBadParameter},
              {reinterpret_cast<sdk::DrawerHandle>(&notADrawer), points, 2, sdk::kBadHandle}};
  for (const auto& bad : kBad) EXPECT_EQ(drawer.drawBeziers(bad.drawer, bad.points, bad.count), bad.error);
  // None of the failing calls added a line.
  EXPECT_EQ(app.annotators().lastDrawing()->lines(), expected);
}

TEST_F(ServiceSuites, CommandIdsAreFoundByName) {
  const sdk::CommandManagerSuite& commands = host::commandManagerSuiteTable();
  int32_t id = 0;
  // Only the name is checked: a known command has a nonzero id, and the number itself is not
  // pinned.
  EXPECT_EQ(commands.getCommandIdFromName("expandStyle", &id), sdk::kNoError);
  EXPECT_NE(id, 0);
  EXPECT_EQ(commands.getCommandIdFromName("noSuchCommand", &id), sdk::kNotFound);
  // A null name is a bad parameter, unlike an unknown name.
  EXPECT_EQ(commands.getCommandIdFromName(nullptr, &id), sdk::kBadParameter);
}

}  // namespace
