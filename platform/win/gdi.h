// Device contexts and drawing objects. Nothing is rasterised: every drawing call is recorded, with
// the pen and brush in effect, in the log of the window the context belongs to (a memory context
// keeps its own). Tests read the calls back; the host's renderer replays them.
#pragma once

#include <string>
#include <vector>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

// ---- drawing objects ---------------------------------------------------------------------------

enum class GdiKind { None, Pen, Brush, Bitmap, Region, Font };
enum class PenStyle { Solid, Dash, Null };
// A memory context starts with the 1 × 1 default picture selected.
enum class StockObject { WhiteBrush, BlackBrush, NullBrush, BlackPen, WhitePen, NullPen, DialogFont, DefaultBitmap };

struct PenInfo {
  PenStyle style = PenStyle::Solid;
  int32_t width = 1;
  Color color = 0;
  friend bool operator==(const PenInfo&, const PenInfo&) = default;
};

struct BrushInfo {
  bool hollow = false;
  Color color = 0;
  friend bool operator==(const BrushInfo&, const BrushInfo&) = default;
};

struct BitmapInfo {
  int32_t width = 0;
  int32_t height = 0;
  Module module = nullptr;  // where the picture came from
  int32_t resourceId = 0;   // 0 for a bitmap made in memory
};

WIN_API GdiObject createPen(PenStyle style, int32_t width, Color color);
WIN_API GdiObject createSolidBrush(Color color);
WIN_API GdiObject stockObject(StockObject which);
WIN_API GdiObject createEllipticRegion(Rect box);
WIN_API GdiObject createRectRegion(Rect box);
WIN_API GdiObject createFont(std::u16string face, int32_t points);
// A picture resource of the module (PNG data); null when there is none.
WIN_API GdiObject loadBitmap(Module module, int32_t id);
// The same picture scaled to width × height (0 × 0: its own size).
WIN_API GdiObject loadImage(Module module, int32_t id, int32_t width, int32_t height);
WIN_API GdiObject createBitmap(int32_t width, int32_t height);
// Stock objects and objects a window owns (a region given to it) cannot be deleted; a stale
// handle is refused.
WIN_API bool deleteObject(GdiObject object);
WIN_API GdiKind objectKind(GdiObject object);
WIN_API bool penInfo(GdiObject pen, PenInfo& out);
WIN_API bool brushInfo(GdiObject brush, BrushInfo& out);
WIN_API bool bitmapInfo(GdiObject bitmap, BitmapInfo& out);
WIN_API bool regionBox(GdiObject region, Rect& out);
// Objects made and not deleted, stock objects not counted.
WIN_API size_t liveObjectCount();

// ---- image lists -------------------------------------------------------------------------------

// A row of equal pictures, each with the colour that shows what lies behind it (with Mask).
namespace image_list {
inline constexpr uint32_t Mask = 0x1, ColorDeviceDependent = 0xFE;
}
struct ImageEntry {
  BitmapInfo bitmap{};
  Color mask = 0;
  bool masked = false;
};

// Null for a size or count below 1 (a size) or 0 (the counts).
WIN_API ImageList createImageList(int32_t width, int32_t height, uint32_t flags, int32_t initial, int32_t grow);
WIN_API bool destroyImageList(ImageList list);
// Copies the bitmap in (the caller keeps and deletes its own) with `mask` as the colour that is
// not drawn; answers the new image's index, -1 for a stale list or a bitmap of another size.
WIN_API int32_t imageListAddMasked(ImageList list, GdiObject bitmap, Color mask);
WIN_API int32_t imageListCount(ImageList list);  // -1 for a stale list
WIN_API bool imageListImageSize(ImageList list, Size& out);
WIN_API bool imageListEntry(ImageList list, int32_t index, ImageEntry& out);
WIN_API size_t liveImageListCount();

// ---- device contexts ---------------------------------------------------------------------------

struct PaintInfo {
  Dc dc = nullptr;
  bool erase = false;
  Rect paint{};
};

WIN_API Dc getDc(Window w);
WIN_API bool releaseDc(Window w, Dc dc);
// Starts a paint cycle: the window's drawing log starts afresh, the background is erased when asked.
WIN_API Dc beginPaint(Window w, PaintInfo& paint);
WIN_API void endPaint(Window w, const PaintInfo& paint);
WIN_API Dc createCompatibleDc(Dc dc);
WIN_API bool deleteDc(Dc dc);
WIN_API size_t liveDcCount();
WIN_API Window dcWindow(Dc dc);

// Answers the object it replaces (the context's default at first).
WIN_API GdiObject selectObject(Dc dc, GdiObject object);

enum class RasterMix : int32_t { Black = 1, NotCopyPen = 4, XorPen = 7, CopyPen = 13, White = 16 };
enum class StretchMode : int32_t { BlackOnWhite = 1, ColorOnColor = 3, Halftone = 4 };
enum class RasterOp : uint32_t { SourceCopy = 0x00CC0020, PatternCopy = 0x00F00021 };
namespace edge {
inline constexpr uint32_t RaisedOuter = 0x1, SunkenOuter = 0x2, RaisedInner = 0x4, SunkenInner = 0x8;
inline constexpr uint32_t Raised = RaisedOuter | RaisedInner;
inline constexpr uint32_t Sunken = SunkenOuter | SunkenInner;
inline constexpr uint32_t Etched = SunkenOuter | RaisedInner;
inline constexpr uint32_t Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8;
inline constexpr uint32_t AllSides = Left | Top | Right | Bottom;
}  // namespace edge
namespace text_format {
inline constexpr uint32_t Left = 0x0, Center = 0x1, Right = 0x2, VCenter = 0x4, SingleLine = 0x20, WordBreak = 0x10;
}

WIN_API RasterMix setRasterMix(Dc dc, RasterMix mix);
WIN_API StretchMode setStretchMode(Dc dc, StretchMode mode);
WIN_API Color setTextColor(Dc dc, Color color);
WIN_API bool setTransparentText(Dc dc, bool transparent);

WIN_API bool fillRect(Dc dc, Rect rect, GdiObject brush);
WIN_API bool frameRect(Dc dc, Rect rect, GdiObject brush);
WIN_API bool drawEdge(Dc dc, Rect rect, uint32_t edgeKind, uint32_t sides);
WIN_API bool ellipse(Dc dc, Rect box);
WIN_API bool rectangle(Dc dc, Rect box);
WIN_API bool line(Dc dc, Point from, Point to);
WIN_API bool polygon(Dc dc, const std::vector<Point>& points);
WIN_API bool drawText(Dc dc, std::u16string_view text, Rect box, uint32_t format);
// Copies the bitmap selected into the source context, scaled.
WIN_API bool stretchBlt(Dc dst, Rect dstRect, Dc src, Rect srcRect, RasterOp op);
WIN_API bool bitBlt(Dc dst, Rect dstRect, Dc src, Point srcOrigin, RasterOp op);

// ---- the recording -----------------------------------------------------------------------------

enum class DrawOp {
  SelectObject,
  SetRasterMix,
  SetStretchMode,
  SetTextColor,
  FillRect,
  FrameRect,
  DrawEdge,
  Ellipse,
  Rectangle,
  Line,
  Polygon,
  Text,
  StretchBlt,
};

struct DrawCall {
  DrawOp op = DrawOp::FillRect;
  Rect rect{};          // the target rectangle (the line's ends as left/top, right/bottom)
  Rect source{};        // the source rectangle of a blit
  Color color = 0;      // the brush of FillRect/FrameRect, the colour set by SetTextColor
  PenInfo pen{};        // the pen in effect for shapes and lines
  BrushInfo brush{};    // the brush in effect for shapes
  uint32_t flags = 0;   // edge kind and sides (kind << 16 | sides), raster mode, text format
  GdiKind objectKind = GdiKind::None;  // SelectObject: what was selected
  BitmapInfo bitmap{};  // StretchBlt: the source picture
  std::u16string text;
  std::vector<Point> points;
};

// Everything drawn for the window since its last paint started (and through its own contexts).
WIN_API std::vector<DrawCall> drawingLog(Window w);
WIN_API void clearDrawingLog(Window w);
// One line per call, for messages of failed tests.
WIN_API std::string describe(const DrawCall& call);

}  // namespace win
