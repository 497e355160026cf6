// What the loaded plug-in's tools draw while they drag (the lens outline, the brush tools' area
// circle) is art the host places as the plug-in asks: on top of the current layer, whichever layer
// holds the selection, and gone at the release.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/user_events.h"

namespace {

namespace doc = host::doc;
namespace fs = std::filesystem;

// Each test gets a new temporary profile directory and loads the built plug-in with it, and
// startup must succeed. TearDown destroys the app before removing that directory.
class ToolFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidon-feedback-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    profile_ = pattern;
    host::HostOptions options;
    options.pluginPath = fs::path(KALEIDON_BUILD_BIN) / "KALEIDON.aip";
    options.userProfileDir = profile_;
    app_ = std::make_unique<host::HostApp>(options);
    app_->loadPlugin();
    ASSERT_EQ(app_->startup(), sdk::kNoError);
  }
  void TearDown() override {
    // The app is reset first, so it is gone before its profile directory is removed.
    app_.reset();
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
  }

  fs::path profile_;
  std::unique_ptr<host::HostApp> app_;
};

TEST_F(ToolFeedback, GoesOnTopOfTheCurrentLayerWhileTheToolDrags) {
  auto document = std::make_unique<doc::Document>();
  const sdk::ArtHandle current = document->currentLayer();
  doc::LayerInfo info;
  info.name = "Above";
  const sdk::ArtHandle above = document->newLayer(info);
  const sdk::ArtHandle square = document->newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, above);
  // Each segment has its anchor and both handles at the same point, so the sides are straight, and
  // its last field is set to true.
  document->setSegments(square, {{{0, 0}, {0, 0}, {0, 0}, true},
                                 {{100, 0}, {100, 0}, {100, 0}, true},
                                 {{100, -100}, {100, -100}, {100, -100}, true},
                                 {{0, -100}, {0, -100}, {0, -100}, true}});
  document->setClosed(square, true);
  document->setName(square, "square");
  document->setAttributes(square, doc::kArtSelected, doc::kArtSelected);
  host::openDocument(*app_, std::move(document));
  doc::Document& opened = *app_->document();
  // Opening the document keeps the original layer current, even though the selection lies on
  // "Above".
  ASSERT_EQ(opened.currentLayer(), current);

  for (const char* tool : {"KALEIDON6: レンズ ツール", "KALEIDON6: クラフト ツール"}) {
    SCOPED_TRACE(tool);
    ASSERT_EQ(host::selectTool(*app_, app_->tools().handleNamed(tool)), sdk::kNoError);
    std::vector<sdk::ArtHandle> drawn, beside;
    std::size_t segments = 0;
    host::DragOptions options;
    // The hook runs while the drag is still under way, so it sees the feedback art before the
    // release removes it.
    options.beforeRelease = [&] {
      drawn = opened.children(current);
      beside = opened.children(above);
      // Segments are counted only when exactly one path was drawn, so a wrong kind or number of
      // art leaves the count at 0.
      if (drawn.size() == 1 && opened.type(drawn.front()) == doc::ArtType::kPath) segments = opened.segmentCount(drawn.front());
    };
    // The drag runs from (40, -40) to (60, -60), inside the selected square.
    ASSERT_EQ(host::dragTool(*app_, {{40, -40}, {60, -60}}, options), sdk::kNoError);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(segments, 4u);
    // The layer holding the selection gains nothing: the feedback goes on the current layer only.
    EXPECT_EQ(beside, std::vector<sdk::ArtHandle>{square});
    EXPECT_TRUE(opened.children(current).empty()) << "gone at the release";
  }
}

}  // namespace
