// What the live 3D path filter and its rotate tool ask of the host beyond moving art: the current
// view's bounds, a layer's colour, the current path style, tagging art, and taking back the
// changes of the current transaction.
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/layer.h"
#include "platform/host/suites/path_style.h"
#include "platform/host/suites/tag.h"
#include "platform/host/suites/undo.h"

namespace {

namespace doc = host::doc;

// Each test gets a host with a fresh empty document, so the art, styles and undo history start
// from nothing.
class ViewLayerUndoSuites : public ::testing::Test {
 protected:
  ViewLayerUndoSuites() { app.setDocument(std::make_unique<doc::Document>()); }

  doc::Document& document() { return *app.document(); }
  sdk::ArtHandle newPath() {
    sdk::ArtHandle out = nullptr;
    // EXPECT rather than ASSERT because gtest's ASSERT cannot sit in a function that returns a
    // value. If the call fails, the test is marked failed and nullptr is returned.
    EXPECT_EQ(host::artSuiteTable().newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, nullptr, &out), sdk::kNoError);
    return out;
  }

  host::HostApp app{host::HostOptions{}};
};

TEST_F(ViewLayerUndoSuites, TheViewShowsTheArtboard) {
  const sdk::DocumentViewSuite& view = host::documentViewSuiteTable();
  sdk::RealRect bounds;
  // A null view is accepted, and the answer is compared with the document's artboard field by
  // field.
  ASSERT_EQ(view.getDocumentViewBounds(nullptr, &bounds), sdk::kNoError);
  const sdk::RealRect artboard = document().artboard();
  EXPECT_EQ(bounds.left, artboard.left);
  EXPECT_EQ(bounds.top, artboard.top);
  EXPECT_EQ(bounds.right, artboard.right);
  EXPECT_EQ(bounds.bottom, artboard.bottom);
  // Top is above bottom, so y grows upward in these bounds.
  EXPECT_GT(bounds.top, bounds.bottom);
  // A null out-parameter is refused before any document is looked at.
  EXPECT_EQ(view.getDocumentViewBounds(nullptr, nullptr), sdk::kBadParameter);
  // With the document removed, the same valid call answers kNoDocument and not kBadParameter.
  app.setDocument(nullptr);
  EXPECT_EQ(view.getDocumentViewBounds(nullptr, &bounds), sdk::kNoDocument);
}

TEST_F(ViewLayerUndoSuites, ALayerGroupAnswersItsLayersColourOtherArtIsRefused) {
  const sdk::LayerSuite& layers = host::layerSuiteTable();
  const sdk::ArtHandle layer = document().currentLayer();
  doc::LayerInfo info = document().layerInfo(layer);
  // Each channel is a 16-bit value, and the three are set unequal so that a swapped channel shows
  // up.
  info.color = {0x8000, 0x8000, 0x4000};
  document().setLayerInfo(layer, info);
  sdk::RGBColor16 colour;
  ASSERT_EQ(layers.getLayerColor(layer, &colour), sdk::kNoError);
  EXPECT_EQ(colour.red, 0x8000);
  EXPECT_EQ(colour.green, 0x8000);
  EXPECT_EQ(colour.blue, 0x4000);
  // A plain path is not a layer's group, so it is refused. The null out-parameter below is refused
  // as well.
  EXPECT_EQ(layers.getLayerColor(newPath(), &colour), sdk::kBadParameter);
  EXPECT_EQ(layers.getLayerColor(layer, nullptr), sdk::kBadParameter);
}

TEST_F(ViewLayerUndoSuites, TheCurrentPathStyleIsTheOneNewPathsGet) {
  doc::PathStyle style = document().currentPathStyle();
  // Two fields are changed so that the test can tell the set style from the default one.
  style.stroke.width = 7;
  style.fillPaint = false;
  document().setCurrentPathStyle(style);
  sdk::PathStyle current;
  ASSERT_EQ(host::pathStyleSuiteTable().getCurrentPathStyle(&current), sdk::kNoError);
  EXPECT_EQ(current.stroke.width, 7);
  EXPECT_FALSE(current.fillPaint);
  sdk::PathStyle ofNewPath;
  // The path is made after the style was set, so it must carry that width and fill flag.
  ASSERT_EQ(host::pathStyleSuiteTable().getPathStyle(newPath(), &ofNewPath), sdk::kNoError);
  EXPECT_EQ(ofNewPath.stroke.width, current.stroke.width);
  EXPECT_EQ(ofNewPath.fillPaint, current.fillPaint);
}

TEST_F(ViewLayerUndoSuites, ATagIsSetAndReplacedByName) {
  const sdk::TagSuite& tags = host::tagSuiteTable();
  const sdk::ArtHandle art = newPath();
  ASSERT_EQ(tags.setTag(art, "ZvBT_KALEIDON4_TagName", "string", "first"), sdk::kNoError);
  // The second call uses the same name and replaces the first value. The count below stays 1
  // instead of growing to 2.
  ASSERT_EQ(tags.setTag(art, "ZvBT_KALEIDON4_TagName", "string", "ZvBT_KALEIDON4_PG_WGr"), sdk::kNoError);
  char value[64] = {};
  ASSERT_EQ(tags.getTag(art, "ZvBT_KALEIDON4_TagName", "string", value, sizeof value), sdk::kNoError);
  EXPECT_STREQ(value, "ZvBT_KALEIDON4_PG_WGr");
  EXPECT_EQ(document().tags(art).size(), 1u);
  // An empty name and a null type are both refused as parameters.
  EXPECT_EQ(tags.setTag(art, "", "string", "x"), sdk::kBadParameter);
  EXPECT_EQ(tags.setTag(art, "name", nullptr, "x"), sdk::kBadParameter);
  document().dispose(art);
  // The name and type are valid here, so kBadHandle can come only from the disposed art.
  EXPECT_EQ(tags.setTag(art, "name", "string", "x"), sdk::kBadHandle);
}

TEST_F(ViewLayerUndoSuites, UndoingTheChangesRestoresTheDocumentAndTheActionGoesOn) {
  const sdk::UndoSuite& undo = host::undoSuiteTable();
  const sdk::ArtHandle kept = newPath();
  document().setName(kept, "kept");
  // userAction runs the lambda as one transaction. undoChanges inside it takes back the new path
  // and the rename made so far, but leaves the transaction open.
  app.userAction([&] {
    const sdk::ArtHandle made = newPath();
    document().setName(kept, "renamed");
    ASSERT_EQ(undo.undoChanges(), sdk::kNoError);
    EXPECT_FALSE(document().isValid(made));
    EXPECT_EQ(document().name(kept), "kept");
    // The transaction is still open: what follows is the action's one undo step.
    document().setName(kept, "after");
  });
  // Only "after" survives the action, and one undo brings back "kept". canUndo being false then
  // shows that the action left exactly one step. The path made before it, outside any action, left
  // none.
  EXPECT_EQ(document().name(kept), "after");
  document().undo();
  EXPECT_EQ(document().name(kept), "kept");
  EXPECT_FALSE(document().canUndo());
  // Outside a transaction there is nothing to take back.
  EXPECT_EQ(undo.undoChanges(), sdk::kBadParameter);
}

}  // namespace
