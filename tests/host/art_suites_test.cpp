// The suites through which the plug-in works on the document's art, driven as the plug-in drives
// them: errors as codes, never an exception or a dangling handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <memory>
#include <string>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/art_converter.h"
#include "platform/host/suites/matching_art.h"
#include "platform/host/suites/memory.h"
#include "platform/host/suites/path_style.h"
#include "platform/host/suites/plugin_group.h"
#include "platform/host/suites/tag.h"
#include "platform/host/suites/transform_art.h"
#include "platform/host/suites/undo.h"
#include "tests/host/host_document_test.h"

namespace {

namespace doc = host::doc;

// Builds on HostDocumentTest; the tests below use the app, the art suite, the newArt helper and
// document() that it provides, with one open document and its current layer in place at the start
// of every test.
class ArtSuites : public HostDocumentTest {
 protected:
  // The plug-in group suite table, bound once per fixture, so the plug-in data tests call it
  // through the same table a plug-in would use.
  const sdk::PluginGroupSuite& groups = host::pluginGroupSuiteTable();
};

TEST_F(ArtSuites, WithoutADocumentEveryCallAnswersNoDocument) {
  // Drops the document that the base fixture opened, so every call below runs with no document at
  // all.
  app.setDocument(nullptr);
  sdk::ArtHandle out = nullptr;
  int16_t type = 0;
  EXPECT_EQ(art.newArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, nullptr, &out), sdk::kNoDocument);
  EXPECT_EQ(art.getArtType(out, &type), sdk::kNoDocument);
  sdk::ArtHandle* list = nullptr;
  // The count starts at -1, so the later check for 0 shows that the query writes a count even when
  // it fails.
  int32_t count = -1;
  EXPECT_EQ(host::matchingArtSuiteTable().getSelectedArt(&list, &count), sdk::kNoDocument);
  EXPECT_EQ(count, 0);
  // validArt answers a bool rather than a code, so having no document shows up only as false.
  EXPECT_FALSE(art.validArt(out, false));
}

TEST_F(ArtSuites, PlacesArtByPaintOrderAndRefusesOthers) {
  const sdk::ArtHandle group = newArt(sdk::kArtGroup);
  const sdk::ArtHandle bottom = newArt(sdk::kArtPath, sdk::kPlaceInsideOnBottom, group);
  const sdk::ArtHandle top = newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, group);
  const sdk::ArtHandle above = newArt(sdk::kArtPath, sdk::kPlaceAbove, bottom);
  // Children are listed from the top of the paint order down: top went inside on top, above was
  // put directly over bottom, and bottom went inside at the bottom, which gives {top, above,
  // bottom}.
  EXPECT_EQ(document().children(group), (std::vector<sdk::ArtHandle>{top, above, bottom}));

  sdk::ArtHandle out = nullptr;
  // Seven is not a placement that newArt accepts, so the call is refused before it creates
  // anything.
  EXPECT_EQ(art.newArt(sdk::kArtPath, 7, group, &out), sdk::kBadParameter);
  // Symbol instances and text frames cannot be made empty through newArt; they answer a parameter
  // error just as an unknown placement does.
  EXPECT_EQ(art.newArt(sdk::kArtSymbolInstance, sdk::kPlaceInsideOnTop, group, &out), sdk::kBadParameter);
  EXPECT_EQ(art.newArt(sdk::kArtTextFrame, sdk::kPlaceInsideOnTop, group, &out), sdk::kBadParameter);

  sdk::ArtHandle copy = nullptr;
  // Placing the copy below bottom, the lowest child, makes it the last child of the group.
  ASSERT_EQ(art.duplicateArt(top, sdk::kPlaceBelow, bottom, &copy), sdk::kNoError);
  EXPECT_EQ(document().lastChild(group), copy);
  // Reordering moves the existing copy rather than making a new one, so afterwards the copy is
  // both the first child and the handle that getArtFirstChild returns.
  ASSERT_EQ(art.reorderArt(copy, sdk::kPlaceInsideOnTop, group), sdk::kNoError);
  EXPECT_EQ(document().firstChild(group), copy);

  sdk::ArtHandle child = nullptr, sibling = nullptr, parent = nullptr;
  EXPECT_EQ(art.getArtFirstChild(group, &child), sdk::kNoError);
  EXPECT_EQ(child, copy);
  // The sibling is the next art down the paint order, so the copy, now on top, is followed by top.
  EXPECT_EQ(art.getArtSibling(copy, &sibling), sdk::kNoError);
  EXPECT_EQ(sibling, top);
  EXPECT_EQ(art.getArtParent(top, &parent), sdk::kNoError);
  EXPECT_EQ(parent, group);

  // Disposed art answers a bad handle, not a crash.
  ASSERT_EQ(art.disposeArt(group), sdk::kNoError);
  int16_t type = 0;
  // Disposing the group takes its children with it, so top, which was never disposed on its own,
  // now answers kBadHandle as well.
  EXPECT_EQ(art.getArtType(top, &type), sdk::kBadHandle);
  EXPECT_EQ(art.disposeArt(group), sdk::kBadHandle);
  EXPECT_FALSE(art.validArt(top, false));
}

// Images answer as a host answers for them: their type, their rectangle through their matrix as
// bounds, copies and transforms; none is made empty.
TEST_F(ArtSuites, ImagesAnswerTheirTypeBoundsCopiesAndTransforms) {
  auto image = std::make_shared<const doc::Image>(doc::Image{"data:image/png;base64,", {}, 0, 0, 10, 20, ""});
  // The matrix {1, 0, 0, -1, 5, 5} flips y and shifts by 5, so the image's rectangle from (0, 0)
  // to (10, 20) maps to x from 5 to 15 and y from 5 down to -15.
  const sdk::ArtHandle raster = document().newImage(doc::ArtType::kRaster, image, {1, 0, 0, -1, 5, 5},
                                                    doc::PaintOrder::kInsideOnTop, nullptr);
  int16_t type = 0;
  ASSERT_EQ(art.getArtType(raster, &type), sdk::kNoError);
  EXPECT_EQ(type, sdk::kArtRaster);
  sdk::ArtHandle copy = nullptr;
  ASSERT_EQ(art.duplicateArt(raster, sdk::kPlaceAbove, raster, &copy), sdk::kNoError);
  ASSERT_EQ(art.getArtType(copy, &type), sdk::kNoError);
  EXPECT_EQ(type, sdk::kArtRaster);
  // Moves only the copy 100 units to the right; the original keeps its bounds, which shows that
  // the duplicate is a separate piece of art.
  const sdk::RealMatrix move{1, 0, 0, 1, 100, 0};
  ASSERT_EQ(host::transformArtSuiteTable().transformArt(copy, &move, 1, sdk::kTransformObjects), sdk::kNoError);
  sdk::RealRect bounds{};
  ASSERT_EQ(art.getArtTransformBounds(raster, nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNoError);
  EXPECT_EQ(bounds.left, 5);
  EXPECT_EQ(bounds.top, 5);
  EXPECT_EQ(bounds.right, 15);
  EXPECT_EQ(bounds.bottom, -15);
  ASSERT_EQ(art.getArtTransformBounds(copy, nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNoError);
  EXPECT_EQ(bounds.left, 105);
  EXPECT_EQ(bounds.right, 115);
  sdk::ArtHandle out = nullptr;
  // Raster and placed art come only from the document with their image, so newArt refuses to make
  // either one empty.
  EXPECT_EQ(art.newArt(sdk::kArtRaster, sdk::kPlaceInsideOnTop, nullptr, &out), sdk::kBadParameter);
  EXPECT_EQ(art.newArt(sdk::kArtPlaced, sdk::kPlaceInsideOnTop, nullptr, &out), sdk::kBadParameter);
}

TEST_F(ArtSuites, AttributesLayerGroupsAndValidArt) {
  const sdk::ArtHandle path = newArt(sdk::kArtPath);
  // The mask picks which bits to change and the value gives their new state; here the locked bit
  // is set to on.
  ASSERT_EQ(art.setArtUserAttributes(path, sdk::kArtLocked, sdk::kArtLocked), sdk::kNoError);
  uint32_t attributes = 0;
  // Reading with a wider mask returns only the bits that are set inside it, so the unselected path
  // answers kArtLocked alone.
  EXPECT_EQ(art.getArtUserAttributes(path, sdk::kArtLocked | sdk::kArtSelected, &attributes), sdk::kNoError);
  EXPECT_EQ(attributes, sdk::kArtLocked);
  // A value of 0 under the same mask clears the locked bit and leaves the other bits alone.
  ASSERT_EQ(art.setArtUserAttributes(path, sdk::kArtLocked, 0), sdk::kNoError);
  EXPECT_EQ(art.getArtUserAttributes(path, sdk::kArtLocked, &attributes), sdk::kNoError);
  EXPECT_EQ(attributes, 0u);

  bool layerGroup = false;
  EXPECT_EQ(art.isArtLayerGroup(document().currentLayer(), &layerGroup), sdk::kNoError);
  EXPECT_TRUE(layerGroup);
  EXPECT_EQ(art.isArtLayerGroup(path, &layerGroup), sdk::kNoError);
  EXPECT_FALSE(layerGroup);

  // Art of a symbol definition is outside the layers.
  const sdk::SymbolHandle symbol = document().newSymbol("mark");
  // The path is placed in the symbol's own art group, so it exists in the document but is not
  // reached from any layer.
  const sdk::ArtHandle inSymbol = newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, document().symbolArt(symbol));
  EXPECT_TRUE(art.validArt(path, false));
  EXPECT_FALSE(art.validArt(inSymbol, false));
}

// A group of which only a member is selected is selected but not fully; either selection bit,
// set in the mask of either, selects art whole (the path drivers set the mask of the one and the
// value of the other); the matching-art query reads the attributes the same way.
TEST_F(ArtSuites, APartlySelectedGroupIsSelectedButNotFully) {
  const sdk::ArtHandle group = newArt(sdk::kArtGroup);
  const sdk::ArtHandle member = newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, group);
  const sdk::ArtHandle other = newArt(sdk::kArtPath, sdk::kPlaceInsideOnBottom, group);
  constexpr uint32_t kBoth = sdk::kArtSelected | sdk::kArtFullySelected;
  const auto attributes = [&](sdk::ArtHandle of) {
    // The bits start at 0xFF, so a result of 0 shows that the call overwrote them.
    uint32_t bits = 0xFF;
    EXPECT_EQ(art.getArtUserAttributes(of, kBoth | sdk::kArtLocked, &bits), sdk::kNoError);
    return bits;
  };
  // Mask kArtSelected with value kArtFullySelected: because either bit appears in one of the two
  // arguments, the member is selected whole and reads back both bits.
  ASSERT_EQ(art.setArtUserAttributes(member, sdk::kArtSelected, sdk::kArtFullySelected), sdk::kNoError);
  EXPECT_EQ(attributes(member), kBoth);
  EXPECT_EQ(attributes(group), uint32_t{sdk::kArtSelected});
  EXPECT_EQ(attributes(other), 0u);
  // The layer holds the selected member, so it is selected but not fully, just like the group.
  EXPECT_EQ(attributes(document().currentLayer()), uint32_t{sdk::kArtSelected});
  // Matches group art whose two selection bits read kArtSelected without kArtFullySelected, which
  // is the partly selected state.
  const sdk::MatchingArtSpec partly[] = {{sdk::kArtGroup, kBoth, sdk::kArtSelected}};
  sdk::ArtHandle* list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(host::matchingArtSuiteTable().getMatchingArt(partly, 1, &list, &count), sdk::kNoError);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0], group);
  // The matching list is host memory and goes back through the memory suite once it has been read.
  EXPECT_EQ(host::memorySuiteTable().disposeMemory(list), sdk::kNoError);

  ASSERT_EQ(art.setArtUserAttributes(other, sdk::kArtFullySelected, sdk::kArtSelected), sdk::kNoError);
  EXPECT_EQ(attributes(group), uint32_t{sdk::kArtSelected});  // selected one by one, not as a whole
  // Setting the selected bit on the group itself selects it whole, so it now reads both bits.
  ASSERT_EQ(art.setArtUserAttributes(group, sdk::kArtSelected, sdk::kArtSelected), sdk::kNoError);
  EXPECT_EQ(attributes(group), kBoth);
  // Clearing both bits on the group also clears its members, as the loop on the next line checks.
  ASSERT_EQ(art.setArtUserAttributes(group, kBoth, 0), sdk::kNoError);
  for (const sdk::ArtHandle each : {group, member, other}) EXPECT_EQ(attributes(each), 0u);
}

TEST_F(ArtSuites, PluginArtDataKeepsItsVersionAndRefusesRangesOutsideIt) {
  const sdk::ArtHandle live = newArt(sdk::kArtPlugin);
  // The version is stored apart from the data, so getDataVersion answers 1.0 even after the data
  // range has been written.
  ASSERT_EQ(groups.setDataVersion(live, 1, 0), sdk::kNoError);
  ASSERT_EQ(groups.setDataCount(live, 5), sdk::kNoError);
  ASSERT_EQ(groups.setDataRange(live, "$\t\r\nA", 0, 5), sdk::kNoError);
  // The minor number starts at 9, so reading back 0 shows that the call wrote it.
  int32_t major = 0, minor = 9;
  EXPECT_EQ(groups.getDataVersion(live, &major, &minor), sdk::kNoError);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
  char bytes[8] = {};
  // Reads 4 bytes starting at offset 1 of the 5 stored bytes, which skips only the first byte.
  EXPECT_EQ(groups.getDataRange(live, bytes, 1, 4), sdk::kNoError);
  EXPECT_EQ(std::string(bytes, 4), "\t\r\nA");
  // Offset 2 plus 4 bytes would end at 6, past the data count of 5, so the read is refused.
  EXPECT_EQ(groups.getDataRange(live, bytes, 2, 4), sdk::kBadParameter);
  // Writing 2 bytes at offset 4 would also end at 6; the write is refused, and the count stays at
  // 5 rather than growing.
  EXPECT_EQ(groups.setDataRange(live, "xx", 4, 2), sdk::kBadParameter);
  std::size_t count = 0;
  EXPECT_EQ(groups.getDataCount(live, &count), sdk::kNoError);
  EXPECT_EQ(count, 5u);

  // The plug-in group calls refuse art that is no plug-in art.
  const sdk::ArtHandle path = newArt(sdk::kArtPath);
  EXPECT_EQ(groups.setDataCount(path, 1), sdk::kBadParameter);
  sdk::ArtHandle editGroup = nullptr;
  EXPECT_EQ(groups.getEditArt(path, &editGroup), sdk::kBadParameter);
  EXPECT_EQ(groups.markDirty(path), sdk::kBadParameter);
}

TEST_F(ArtSuites, ArtOfAGroupNoPluginRegisteredHasNoGroup) {
  const sdk::ArtHandle live = newArt(sdk::kArtPlugin);
  // Stores a group name for the art directly in the document, a name under which no plug-in has
  // registered a group.
  document().setPluginGroup(live, "Someone Else's Group");
  // The handle starts out non-null, so the null that comes back shows the call wrote it and did
  // not just leave it alone.
  sdk::PluginGroupHandle group = reinterpret_cast<sdk::PluginGroupHandle>(1);
  EXPECT_EQ(groups.getArtPluginGroup(live, &group), sdk::kNoError);
  EXPECT_EQ(group, nullptr);
  // An art handle passed as a group handle is refused, and the group name stored on the art is
  // left unchanged.
  EXPECT_EQ(groups.setArtPluginGroup(live, reinterpret_cast<sdk::PluginGroupHandle>(live)), sdk::kBadHandle);
  EXPECT_EQ(document().pluginGroup(live), "Someone Else's Group");
}

TEST_F(ArtSuites, TagsAreFoundByNameAndType) {
  const sdk::ArtHandle group = newArt(sdk::kArtGroup);
  document().setTag(group, "ZvBT_KALEIDON4_TagName", {"string", "ZvBT_KALEIDON4_PG_WGr"});
  const sdk::TagSuite& tags = host::tagSuiteTable();
  char value[64] = {};
  EXPECT_EQ(tags.getTag(group, "ZvBT_KALEIDON4_TagName", "string", value, sizeof value), sdk::kNoError);
  EXPECT_STREQ(value, "ZvBT_KALEIDON4_PG_WGr");
  // A lookup must match both the name and the type: the same name asked for as "real" is not
  // found.
  EXPECT_EQ(tags.getTag(group, "ZvBT_KALEIDON4_TagName", "real", value, sizeof value), sdk::kTagNotFound);
  EXPECT_EQ(tags.getTag(group, "other", "string", value, sizeof value), sdk::kTagNotFound);
  char small[8] = {};
  // An 8-byte buffer cannot hold the stored value and its terminator, so the call answers
  // kBufferTooSmall rather than cutting the value short.
  EXPECT_EQ(tags.getTag(group, "ZvBT_KALEIDON4_TagName", "string", small, sizeof small), sdk::kBufferTooSmall);
}

TEST_F(ArtSuites, SelectedArtListsAreHostMemoryGivenBack) {
  const sdk::ArtHandle group = newArt(sdk::kArtGroup);
  const sdk::ArtHandle inner = newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, group);
  const sdk::MatchingArtSuite& matching = host::matchingArtSuiteTable();
  const sdk::MemorySuite& memory = host::memorySuiteTable();

  sdk::ArtHandle* list = nullptr;
  int32_t count = -1;
  // With nothing selected the call still succeeds, answers a count of 0 and hands back a list that
  // can be disposed.
  ASSERT_EQ(matching.getSelectedArt(&list, &count), sdk::kNoError);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(memory.disposeMemory(list), sdk::kNoError);

  // Selecting the group through the document also marks its contents and the layer that holds it.
  document().setAttributes(group, doc::kArtSelected, doc::kArtSelected);
  ASSERT_EQ(matching.getSelectedArt(&list, &count), sdk::kNoError);
  // The list runs from container to contents: the layer first, then the group, then the path
  // inside it.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(list[0], document().currentLayer());
  EXPECT_EQ(list[1], group);
  EXPECT_EQ(list[2], inner);
  // Exactly one block is handed out for the list, and disposing it brings the count back to 0.
  EXPECT_EQ(app.memoryHandedOut(), 1u);
  EXPECT_EQ(memory.disposeMemory(list), sdk::kNoError);
  // A second dispose of the same block is refused, and the count of blocks handed out does not
  // drop below 0.
  EXPECT_EQ(memory.disposeMemory(list), sdk::kBadParameter);
  EXPECT_EQ(app.memoryHandedOut(), 0u);
}

TEST_F(ArtSuites, PathStylesAnswerTheClipFlagAndThePaint) {
  const sdk::ArtHandle path = newArt(sdk::kArtPath);
  doc::PathStyle style = document().pathStyle(path);
  style.clip = true;
  style.stroke.color = doc::ThreeColor{1, 0.5, 0};
  // Seven dash entries are stored, while the suite's dash array holds kMaxDashComponents entries,
  // and that is the count it reports.
  style.stroke.dash = {1, 2, 3, 4, 5, 6, 7};
  document().setPathStyle(path, style);
  sdk::PathStyle out;
  ASSERT_EQ(host::pathStyleSuiteTable().getPathStyle(path, &out), sdk::kNoError);
  EXPECT_TRUE(out.clip);
  EXPECT_EQ(out.stroke.color.kind, sdk::kColorThree);
  EXPECT_DOUBLE_EQ(out.stroke.color.c[1], 0.5);
  EXPECT_EQ(out.stroke.dashCount, sdk::kMaxDashComponents);
  // A group has no path style, so asking for one is a parameter error.
  EXPECT_EQ(host::pathStyleSuiteTable().getPathStyle(newArt(sdk::kArtGroup), &out), sdk::kBadParameter);

  sdk::ArtHandle converted = path;
  // Converting art that is already a path succeeds and hands back the same handle.
  EXPECT_EQ(host::artConverterSuiteTable().convertArt(&converted), sdk::kNoError);
  EXPECT_EQ(converted, path);
}

TEST_F(ArtSuites, ASilentTransactionJoinsTheUndoStepBeforeIt) {
  const sdk::UndoSuite& undo = host::undoSuiteTable();
  sdk::ArtHandle path = nullptr;
  // Each userAction runs as its own undo step: the path is made, then renamed while the
  // transaction is marked silent, then renamed again.
  app.userAction([&] { path = newArt(sdk::kArtPath); });
  app.userAction([&] {
    document().setName(path, "moved");
    EXPECT_EQ(undo.setSilent(true), sdk::kNoError);
  });
  app.userAction([&] { document().setName(path, "again"); });
  // The first undo reverts only the last rename, back to "moved".
  document().undo();
  EXPECT_EQ(document().name(path), "moved");
  // The silent change went with the step that made the path.
  document().undo();
  EXPECT_FALSE(document().isValid(path));
  EXPECT_FALSE(document().canUndo());
  // Outside a transaction there is nothing to make silent.
  EXPECT_EQ(undo.setSilent(true), sdk::kBadParameter);
}

// Bounds with the stroke: what the stroke paints, scaled with the art's matrix: butt caps nothing
// past the ends, bevels their edges' offset ends, miter tips within the limit and projecting caps
// further. Option 2 leaves strokes out.
TEST_F(ArtSuites, BoundsWithTheStrokeAddWhatTheStrokePaints) {
  // Every handle of the segment sits on its anchor, so each side is a straight line and each
  // corner a sharp one.
  const auto corner = [](double x, double y) { return sdk::PathSegment{{x, y}, {x, y}, {x, y}, true}; };
  const std::vector<sdk::PathSegment> square = {corner(0, 0), corner(10, 0), corner(10, 10), corner(0, 10)};
  // Half angle at the apex: atan(5 / 20), a miter 1 / sin of it = 4.123 widths long.
  const std::vector<sdk::PathSegment> spike = {corner(0, 0), corner(10, 0), corner(5, 20)};
  // The open line and diagonal have no joins, so only the caps decide how far past the ends the
  // stroke reaches.
  const std::vector<sdk::PathSegment> line = {corner(0, 0), corner(10, 0)}, diagonal = {corner(0, 0), corner(10, 10)};
  const double corners = 2 * std::sqrt(2.0);  // a projecting cap's corners on a diagonal
  // The base corners' miters reach 1 / tan(half their angle) widths out, level with the bottom side.
  const double apex = 20 + 1 / std::sin(std::atan2(5, 20)), base = 1 / std::tan(std::atan2(20, 5) / 2);
  struct Case {
    const char* name;
    std::vector<sdk::PathSegment> segments;
    bool closed, stroked;
    double width;
    doc::LineJoin join;
    doc::LineCap cap;
    double miterLimit;
    sdk::RealRect expected;  // left, top, right, bottom
  };
  // The square's corners are 90 degrees, so a miter of width 4 reaches 2 out on each axis, the
  // same as a round join, and both give -2 and 12.
  const Case kCases[] = {
      {"square, miter", square, true, true, 4, doc::LineJoin::kMiter, doc::LineCap::kButt, 4, {-2, 12, 12, -2}},
      {"square, round", square, true, true, 4, doc::LineJoin::kRound, doc::LineCap::kButt, 4, {-2, 12, 12, -2}},
      {"square, unstroked", square, true, false, 4, doc::LineJoin::kMiter, doc::LineCap::kButt, 4, {0, 10, 10, 0}},
      {"spike, miter", spike, true, true, 2, doc::LineJoin::kMiter, doc::LineCap::kButt, 10, {-base, apex, 10 + base, -1}},
      {"apex past the limit", spike, true, true, 2, doc::LineJoin::kMiter, doc::LineCap::kButt, 4,
       {-base, 20 + 5 / std::sqrt(425.0), 10 + base, -1}},
      // A bevel reaches no further than its two edges' offset ends: a side's normal, of length 1.
      {"spike, bevel", spike, true, true, 2, doc::LineJoin::kBevel, doc::LineCap::kButt, 10,
       {-20 / std::sqrt(425.0), 20 + 5 / std::sqrt(425.0), 10 + 20 / std::sqrt(425.0), -1}},
      {"line, butt", line, false, true, 4, doc::LineJoin::kMiter, doc::LineCap::kButt, 4, {0, 2, 10, -2}},
      {"diagonal, butt", diagonal, false, true, 4, doc::LineJoin::kMiter, doc::LineCap::kButt, 4,
       {-std::sqrt(2.0), 10 + std::sqrt(2.0), 10 + std::sqrt(2.0), -std::sqrt(2.0)}},
      {"diagonal, projecting", diagonal, false, true, 4, doc::LineJoin::kMiter, doc::LineCap::kProjecting, 4,
       {-corners, 10 + corners, 10 + corners, -corners}},
      {"line, zero width", line, false, true, 0, doc::LineJoin::kMiter, doc::LineCap::kButt, 4, {0, 0, 10, 0}},
  };
  // Each case builds a fresh path with its own segments and stroke, checks the bounds with the
  // stroke, then checks that leaving the stroke out brings the bottom back to the outline's 0.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const sdk::ArtHandle path = newArt(sdk::kArtPath);
    document().setSegments(path, c.segments);
    document().setClosed(path, c.closed);
    doc::PathStyle style = document().pathStyle(path);
    style.strokePaint = c.stroked;
    style.stroke.width = c.width;
    style.stroke.join = c.join;
    style.stroke.cap = c.cap;
    style.stroke.miterLimit = c.miterLimit;
    document().setPathStyle(path, style);
    sdk::RealRect bounds;
    ASSERT_EQ(art.getArtTransformBounds(path, nullptr, sdk::kBoundsWithStroke, &bounds), sdk::kNoError);
    EXPECT_NEAR(bounds.left, c.expected.left, 1e-9);
    EXPECT_NEAR(bounds.top, c.expected.top, 1e-9);
    EXPECT_NEAR(bounds.right, c.expected.right, 1e-9);
    EXPECT_NEAR(bounds.bottom, c.expected.bottom, 1e-9);
    ASSERT_EQ(art.getArtTransformBounds(path, nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNoError);
    // All the shapes have their lowest anchor at y = 0, so without the stroke the bottom is 0 in
    // every case.
    EXPECT_EQ(bounds.bottom, 0);
    document().dispose(path);
  }

  // A group of a stroked square inside a symbol, placed at twice its size: the stroke doubles too.
  const sdk::ArtHandle symbolGroup = document().symbolArt(document().newSymbol("framed"));
  const sdk::ArtHandle framed = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, symbolGroup);
  document().setSegments(framed, square);
  document().setClosed(framed, true);
  doc::PathStyle style = document().pathStyle(framed);
  style.strokePaint = true;
  style.stroke.width = 4;
  document().setPathStyle(framed, style);
  // symbols().back() is the "framed" symbol made just above; it is placed at scale 2 and moved 100
  // to the right.
  const sdk::ArtHandle instance = document().newSymbolInstance(document().symbols().back(), {2, 0, 0, 2, 100, 0},
                                                                doc::PaintOrder::kInsideOnTop, nullptr);
  sdk::RealRect bounds;
  ASSERT_EQ(art.getArtTransformBounds(instance, nullptr, sdk::kBoundsWithStroke, &bounds), sdk::kNoError);
  // The outline from 0 to 10 maps to 100 to 120; the stroke's half width of 2 doubles to 4, which
  // gives 96 and 124.
  EXPECT_NEAR(bounds.left, 96, 1e-9);
  EXPECT_NEAR(bounds.right, 124, 1e-9);
  ASSERT_EQ(art.getArtTransformBounds(instance, nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNoError);
  EXPECT_NEAR(bounds.right, 120, 1e-9);
}

}  // namespace
