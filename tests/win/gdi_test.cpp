// Drawing: what is recorded, and which objects may be deleted when.
#include "platform/win/resources.h"
#include "tests/win/win_fixture.h"

namespace {

using namespace win;
using wintest::WinTest;

// A 3 × 2 PNG header is all the window layer reads of a picture.
const unsigned char kPicture[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0,    0,   0,   3,   0,    0,    0,    2,    8, 6, 0, 0,  0};

// Adds nothing to WinTest; the tests use its control helper and its live counts.
class GdiTest : public WinTest {};

TEST_F(GdiTest, ShapesAreRecordedWithThePenAndBrushInEffect) {
  Window w = control(kStaticClass, 1, {0, 0, 40, 40});
  Dc dc = getDc(w);
  GdiObject pen = createPen(PenStyle::Solid, 2, rgb(0xCB, 0xCB, 0xCB));
  GdiObject brush = createSolidBrush(rgb(0xF0, 0xF0, 0xF0));
  GdiObject oldPen = selectObject(dc, pen);
  GdiObject oldBrush = selectObject(dc, brush);
  // The ellipse should record the pen and brush selected at the time of drawing, not the old ones
  // restored just after it.
  ellipse(dc, {1, 2, 30, 31});
  // The old objects are put back before deleting, because an object selected into a context cannot
  // be deleted (next test).
  selectObject(dc, oldPen);
  selectObject(dc, oldBrush);
  EXPECT_FALSE(deleteObject(stockObject(StockObject::BlackPen)));
  EXPECT_TRUE(deleteObject(pen));
  EXPECT_TRUE(deleteObject(brush));
  EXPECT_FALSE(deleteObject(brush)) << "a stale handle is refused";
  EXPECT_TRUE(releaseDc(w, dc));
  auto log = drawingLog(w);
  // The ellipse is the third of five log entries.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2].op, DrawOp::Ellipse);
  EXPECT_EQ(log[2].rect, (Rect{1, 2, 30, 31}));
  EXPECT_EQ(log[2].pen, (PenInfo{PenStyle::Solid, 2, rgb(0xCB, 0xCB, 0xCB)}));
  EXPECT_EQ(log[2].brush, (BrushInfo{false, rgb(0xF0, 0xF0, 0xF0)}));
  // Both counts being zero shows that every object and context made here was released.
  EXPECT_EQ(liveObjectCount(), 0u);
  EXPECT_EQ(liveDcCount(), 0u);
}

TEST_F(GdiTest, AnObjectSelectedIntoAContextCannotBeDeleted) {
  Window w = control(kStaticClass, 1, {0, 0, 40, 40});
  Dc dc = getDc(w);
  GdiObject brush = createSolidBrush(0);
  GdiObject old = selectObject(dc, brush);
  EXPECT_FALSE(deleteObject(brush));
  selectObject(dc, old);
  EXPECT_TRUE(deleteObject(brush));
  releaseDc(w, dc);
}

TEST_F(GdiTest, BlitsNameThePictureOfTheSourceContext) {
  Module module = moduleNamed("gdi-test");
  ResourceEntry entry{ResourceKind::Bitmap, 648, kPicture, sizeof kPicture};
  addResources(module, std::span(&entry, 1));
  // ID 649 was never registered, so no bitmap is loaded for it.
  EXPECT_EQ(loadBitmap(module, 649), nullptr);
  GdiObject picture = loadBitmap(module, 648);
  BitmapInfo info;
  // Width 3 and height 2 are read from the picture's header.
  ASSERT_TRUE(bitmapInfo(picture, info));
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  Window w = control(kButtonClass, 1, {0, 0, 24, 15}, button::OwnerDraw);
  Dc dc = getDc(w);
  Dc memory = createCompatibleDc(dc);
  // Selecting the picture into the memory context lets the blit's log entry name the picture by
  // its resource ID, 648.
  GdiObject old = selectObject(memory, picture);
  setStretchMode(dc, StretchMode::Halftone);
  // The whole 3 by 2 source is stretched into the destination rectangle from (2, 2) to (22, 13).
  stretchBlt(dc, {2, 2, 22, 13}, memory, {0, 0, 3, 2}, RasterOp::SourceCopy);
  selectObject(memory, old);
  deleteDc(memory);
  releaseDc(w, dc);
  // The picture is deleted only after it is deselected and its memory context is gone.
  deleteObject(picture);
  auto log = drawingLog(w);
  ASSERT_EQ(log.back().op, DrawOp::StretchBlt);
  EXPECT_EQ(log.back().rect, (Rect{2, 2, 22, 13}));
  EXPECT_EQ(log.back().bitmap.resourceId, 648);
  // The entry's flags hold the stretch mode that was set on the destination context before the
  // blit.
  EXPECT_EQ(log.back().flags, static_cast<uint32_t>(StretchMode::Halftone));
  EXPECT_EQ(liveObjectCount(), 0u);
  EXPECT_EQ(liveDcCount(), 0u);
}

TEST_F(GdiTest, AWindowOwnsItsRegionAndDeletesItWithItself) {
  Window w = control(kTrackbarClass, 1, {0, 0, 30, 30});
  GdiObject first = createEllipticRegion({0, 0, 30, 30});
  // Once given to the window, a region belongs to it: deleteObject refuses it, replacing it
  // deletes the old one and destroying the window deletes the current one.
  ASSERT_TRUE(setWindowRegion(w, first, true));
  EXPECT_FALSE(deleteObject(first)) << "the system owns a region given to a window";
  GdiObject second = createEllipticRegion({0, 0, 20, 20});
  setWindowRegion(w, second, true);
  EXPECT_EQ(objectKind(first), GdiKind::None) << "the replaced region is deleted";
  destroyWindow(w);
  EXPECT_EQ(objectKind(second), GdiKind::None);
  EXPECT_EQ(liveObjectCount(), 0u);
}

TEST_F(GdiTest, APaintCycleStartsTheWindowsLogAfresh) {
  Window w = control(kStaticClass, 1, {0, 0, 40, 40});
  // Pending messages are handled first, so the fillRect is the only entry when the log is counted.
  dispatchPending();
  Dc dc = getDc(w);
  GdiObject brush = createSolidBrush(0);
  fillRect(dc, {0, 0, 1, 1}, brush);
  releaseDc(w, dc);
  deleteObject(brush);
  EXPECT_EQ(drawingLog(w).size(), 1u);
  invalidate(w, false);
  // Invalidating and then updating runs a paint cycle, which empties the log.
  updateWindow(w);
  EXPECT_TRUE(drawingLog(w).empty());
}

TEST_F(GdiTest, ImageListsTakeScaledPicturesOfTheirOwnSizeOnly) {
  Module module = moduleNamed("gdi-test");
  ResourceEntry entry{ResourceKind::Bitmap, 648, kPicture, sizeof kPicture};
  addResources(module, std::span(&entry, 1));
  // A zero first size is refused, and so is a negative fourth argument.
  EXPECT_EQ(createImageList(0, 21, image_list::Mask, 1, 1), nullptr);
  EXPECT_EQ(createImageList(32, 21, image_list::Mask, -1, 1), nullptr);
  ImageList list = createImageList(33, 22, image_list::ColorDeviceDependent | image_list::Mask, 2, 2);
  ASSERT_NE(list, nullptr);
  GdiObject natural = loadBitmap(module, 648);
  GdiObject scaled = loadImage(module, 648, 33, 22);
  // Only a bitmap of exactly the list's size, 33 by 22, is accepted; loadImage scales the 3 by 2
  // picture to that size.
  EXPECT_EQ(imageListAddMasked(list, natural, 0), -1) << "a 3 x 2 picture does not fit 33 x 22";
  EXPECT_EQ(imageListAddMasked(list, createSolidBrush(0), 0), -1);
  // Each successful add returns its index, here 0 and then 1.
  EXPECT_EQ(imageListAddMasked(list, scaled, rgb(0, 0, 0)), 0);
  EXPECT_EQ(imageListAddMasked(list, scaled, rgb(1, 2, 3)), 1);
  EXPECT_TRUE(deleteObject(scaled)) << "the list keeps a copy";
  EXPECT_EQ(imageListCount(list), 2);
  ImageEntry image;
  ASSERT_TRUE(imageListEntry(list, 1, image));
  // The entry keeps the source's resource ID, the scaled size and the mask colour given when it
  // was added.
  EXPECT_EQ(image.bitmap.resourceId, 648);
  EXPECT_EQ(image.bitmap.width, 33);
  EXPECT_EQ(image.bitmap.height, 22);
  EXPECT_EQ(image.mask, rgb(1, 2, 3));
  EXPECT_TRUE(image.masked);
  EXPECT_FALSE(imageListEntry(list, 2, image));
  EXPECT_FALSE(imageListEntry(list, -1, image));
  EXPECT_TRUE(destroyImageList(list));
  EXPECT_FALSE(destroyImageList(list)) << "a stale list is refused";
  // A destroyed list reports a count of -1, and adding to it fails with -1.
  EXPECT_EQ(imageListCount(list), -1);
  EXPECT_EQ(imageListAddMasked(list, natural, 0), -1);
  EXPECT_EQ(liveImageListCount(), 0u);
}

}  // namespace
