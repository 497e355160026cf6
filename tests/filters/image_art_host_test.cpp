// Images among the sources of the filters in the loaded KALEIDON.aip, driven by kaleidon-host: the
// branches each filter takes for art other than groups and paths. The 3D path and the trail pass a
// selected image over; the cutout shades none; the shadow moves the image's copy with its shadow
// and leaves the art's copy in place; the neon's and the trail's copies keep it where it was.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace image_art_host {

using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::Named;
using kaleidon::testing::TopArt;
using nlohmann::json;

// A red PNG of 4 by 3 pixels: an image alone, a square, and a group of a frame and an image.
constexpr char kImageSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="120">
  <image id="picture" x="10" y="10" width="40" height="30"
         href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVR4nGP4z8AARww4OQD1MQv1NXv7ggAAAABJRU5ErkJggg=="/>
  <rect id="square" x="60" y="10" width="40" height="40" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
  <g id="framed" fill="#ffff00" stroke="#ff0000" stroke-width="4">
    <rect id="frame" x="110" y="10" width="40" height="40"/>
    <image id="inner" x="115" y="15" width="30" height="30"
           href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVR4nGP4z8AARww4OQD1MQv1NXv7ggAAAABJRU5ErkJggg=="/>
  </g>
</svg>
)svg";

class ImageArtInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kImageSources; }
};

// Every art of `type` in the art and what it holds, in document order.
void Collect(const json& art, const std::string& type, std::vector<json>& out) {
  if (art.value("type", "") == type) out.push_back(art);
  if (art.contains("children"))
    for (const json& child : art["children"]) Collect(child, type, out);
}
std::vector<json> AllOf(const json& art, const std::string& type) {
  std::vector<json> found;
  Collect(art, type, found);
  return found;
}

// The image as it stands: its pixels, rectangle and matrix.
json Placement(const json& image) {
  return {image["href"], image["x"], image["y"], image["width"], image["height"], image["matrix"]};
}

// "適用" with the open panel on the art named `names`, saved as `file`, then undone.
std::string ApplyAgain(const std::string& names, const std::string& file) {
  return "select " + names + "\nnotify selection\nui click 1421\nsave " + file + "\nundo\n";
}
// The same with the panel of `filter`, opened from the menu.
std::string Apply(const std::string& filter, const std::string& names, const std::string& file) {
  return "menu 'Live " + filter + "'\nui target 'KALEIDON6: Live " + filter + "'\n" + ApplyAgain(names, file);
}

TEST_F(ImageArtInHost, EachFiltersBranchForImagesKeepsThemAsItsRuleSays) {
  const HostOutcome outcome =
      run("open sources.svg\nsave opened.json\n" + Apply("3Dパス", "picture square", "path3d.json") +
          Apply("カットアウト", "framed", "cutout.json") + Apply("シャドウ", "framed", "shadow.json") +
          Apply("ネオン", "framed", "neon.json") + Apply("トレイル", "picture square", "trail.json") +
          ApplyAgain("framed", "trail-group.json"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json opened = document("opened.json");
  const json picture = Placement(*Named(opened, "picture"));
  const json inner = Placement(AllOf(*Named(opened, "framed"), "raster").at(0));

  // A selected image is passed over: the live object holds the square alone, the image stays.
  for (const char* file : {"path3d.json", "trail.json"}) {
    SCOPED_TRACE(file);
    const json applied = document(file);
    std::vector<json> liveObjects;
    for (const json& art : TopArt(applied))
      if (art["type"] == "plugin") liveObjects.push_back(art);
    ASSERT_EQ(liveObjects.size(), 1u);
    EXPECT_TRUE(AllOf(liveObjects[0]["edit"], "raster").empty());
    EXPECT_EQ(AllOf(liveObjects[0]["edit"], "path").size(), 1u);
    ASSERT_NE(Named(applied, "picture"), nullptr);
    EXPECT_EQ(Placement(*Named(applied, "picture")), picture);
  }

  // The cutout shades the frame alone: its source keeps the image, its look has none.
  const json cutoutDocument = document("cutout.json");
  const json* cutout = LiveObjectOf(cutoutDocument, "framed");
  ASSERT_NE(cutout, nullptr);
  EXPECT_EQ(AllOf((*cutout)["edit"], "raster").size(), 1u);
  EXPECT_TRUE(AllOf((*cutout)["result"], "raster").empty());
  EXPECT_FALSE(AllOf((*cutout)["result"], "path").empty());

  // The shadow: the art's copy keeps the image in place; the shadow's copy moves it as it moves the
  // frame.
  const json shadowDocument = document("shadow.json");
  const json* shadow = LiveObjectOf(shadowDocument, "framed");
  ASSERT_NE(shadow, nullptr);
  const json& copies = (*shadow)["result"]["children"][0]["children"];
  ASSERT_EQ(copies.size(), 2u);
  const std::vector<json> artImage = AllOf(copies[0], "raster"), shadowImage = AllOf(copies[1], "raster");
  ASSERT_EQ(artImage.size(), 1u);
  ASSERT_EQ(shadowImage.size(), 1u);
  EXPECT_EQ(Placement(artImage[0]), inner);
  const json sourceAnchor = AllOf(copies[0], "path").at(0)["segments"][0]["anchor"];
  const json shadowAnchor = AllOf(copies[1], "path").at(0)["segments"][0]["anchor"];
  const double dx = shadowAnchor[0].get<double>() - sourceAnchor[0].get<double>();
  const double dy = shadowAnchor[1].get<double>() - sourceAnchor[1].get<double>();
  EXPECT_GT(dx * dx + dy * dy, 1.0);
  EXPECT_NEAR(shadowImage[0]["matrix"][4].get<double>() - artImage[0]["matrix"][4].get<double>(), dx, 1e-9);
  EXPECT_NEAR(shadowImage[0]["matrix"][5].get<double>() - artImage[0]["matrix"][5].get<double>(), dy, 1e-9);
  EXPECT_EQ(shadowImage[0]["href"], inner[0]);

  // The neon's and the trail's copies of the group each hold the image where it was.
  for (const char* file : {"neon.json", "trail-group.json"}) {
    SCOPED_TRACE(file);
    const json applied = document(file);
    const json* live = LiveObjectOf(applied, "framed");
    ASSERT_NE(live, nullptr);
    const std::vector<json> images = AllOf((*live)["result"], "raster");
    EXPECT_GT(images.size(), 1u);
    for (const json& image : images) EXPECT_EQ(Placement(image), inner);
  }
}

}  // namespace image_art_host
