// The smaller host services the plug-in calls: transforming art, effect dictionaries, view
// coordinates and host command ids, each driven as the plug-in drives it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/command_manager.h"
#include "platform/host/suites/dictionary.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/transform_art.h"

namespace {

namespace doc = host::doc;

class ServiceSuites : public ::testing::Test {
 protected:
  ServiceSuites() { app.setDocument(std::make_unique<doc::Document>()); }

  doc::Document& document() { return *app.document(); }

  // A stroked straight path from (0, 0) to (10, 0).
  sdk::ArtHandle line() {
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

TEST_F(ServiceSuites, TransformMovesTheGeometryAndScalesStrokesOnlyWhenAsked) {
  const sdk::TransformArtSuite& transform = host::transformArtSuiteTable();
  const sdk::RealMatrix doubleAndShift{2, 0, 0, 2, 5, 1};
  struct Case {
    int32_t options;
    double endX, width;
  };
  for (const Case& c : {Case{sdk::kTransformObjects, 25, 2}, Case{sdk::kTransformObjects | sdk::kTransformLines, 25, 3},
                        Case{sdk::kTransformLines, 10, 2}}) {
    const sdk::ArtHandle path = line();
    ASSERT_EQ(transform.transformArt(path, &doubleAndShift, 1.5, c.options), sdk::kNoError);
    EXPECT_DOUBLE_EQ(document().segments(path)[1].p.h, c.endX) << c.options;
    EXPECT_DOUBLE_EQ(document().pathStyle(path).stroke.width, c.width) << c.options;
  }
  EXPECT_EQ(transform.transformArt(line(), nullptr, 1, sdk::kTransformObjects), sdk::kBadParameter);
  const sdk::ArtHandle gone = line();
  document().dispose(gone);
  EXPECT_EQ(transform.transformArt(gone, &doubleAndShift, 1, sdk::kTransformObjects), sdk::kBadHandle);
}

TEST_F(ServiceSuites, DictionaryEntriesAreTypedAndMissingOnesSaySo) {
  const sdk::DictionarySuite& dictionary = host::dictionarySuiteTable();
  const sdk::DictionaryHandle entries = app.effects().newDictionary();
  double real = -1;
  int32_t integer = -1;
  bool known = true;
  EXPECT_EQ(dictionary.getReal(entries, "density", &real), sdk::kNotFound);
  EXPECT_EQ(dictionary.isKnown(entries, "density", &known), sdk::kNoError);
  EXPECT_FALSE(known);
  ASSERT_EQ(dictionary.setReal(entries, "density", 0.5), sdk::kNoError);
  EXPECT_EQ(dictionary.getReal(entries, "density", &real), sdk::kNoError);
  EXPECT_EQ(real, 0.5);
  EXPECT_EQ(dictionary.getInteger(entries, "density", &integer), sdk::kBadParameter);
  EXPECT_EQ(integer, -1);
  ASSERT_EQ(dictionary.setInteger(entries, "density", 3), sdk::kNoError);  // replaces the real
  EXPECT_EQ(dictionary.getInteger(entries, "density", &integer), sdk::kNoError);
  EXPECT_EQ(integer, 3);
  EXPECT_EQ(dictionary.setBoolean(entries, "", true), sdk::kBadParameter);
  EXPECT_EQ(dictionary.getReal(nullptr, "density", &real), sdk::kBadHandle);
}

TEST_F(ServiceSuites, ViewPointsCountDownwardsFromTheArtboardsTopLeft) {
  const sdk::DocumentViewSuite& view = host::documentViewSuiteTable();
  const sdk::RealRect artboard = document().artboard();
  const sdk::RealPoint artwork{artboard.left + 10.4, artboard.top - 20.6};
  sdk::IntPoint pixel;
  ASSERT_EQ(view.artworkPointToViewPoint(nullptr, &artwork, &pixel), sdk::kNoError);
  EXPECT_EQ(pixel.h, 10);
  EXPECT_EQ(pixel.v, 21);
  app.setDocument(nullptr);
  EXPECT_EQ(view.artworkPointToViewPoint(nullptr, &artwork, &pixel), sdk::kNoDocument);
}

TEST_F(ServiceSuites, CommandIdsAreFoundByName) {
  const sdk::CommandManagerSuite& commands = host::commandManagerSuiteTable();
  int32_t id = 0;
  EXPECT_EQ(commands.getCommandIdFromName("expandStyle", &id), sdk::kNoError);
  EXPECT_NE(id, 0);
  EXPECT_EQ(commands.getCommandIdFromName("noSuchCommand", &id), sdk::kNotFound);
  EXPECT_EQ(commands.getCommandIdFromName(nullptr, &id), sdk::kBadParameter);
}

}  // namespace
