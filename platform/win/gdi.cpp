/*
 * Keeps an in-memory model of GDI. Pens, brushes, regions, fonts, bitmaps, image lists and device
 * contexts live in maps inside one process-wide Gdi state, keyed by handles that are counters cast
 * to pointer types. Drawing functions rasterise nothing; each one appends a DrawCall, stamped with
 * the context's current pen and brush, to the owning window's log, or to a memory context's own
 * log. Stock objects are made lazily and cached, and addDc selects stock pen, brush and font into
 * every new context. beginPaint clears a window's log, and resetGdi drops everything except stock
 * objects, so cached stock handles survive it.
 */
#include "platform/win/gdi.h"

#include <map>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "platform/win/internal.h"
#include "platform/win/resources.h"

namespace win {

namespace {

// One record serves every kind of object; only the fields matching `kind` carry meaning and the
// rest keep their defaults. `stock` and `ownedByWindow` both make deleteObject refuse the object.
struct ObjectRecord {
  GdiKind kind = GdiKind::None;
  PenInfo pen;
  BrushInfo brush;
  BitmapInfo bitmap;
  Rect region{};
  bool ellipticRegion = false;
  std::u16string fontFace;
  int32_t fontPoints = 0;
  bool stock = false;
  bool ownedByWindow = false;
};

// The four handle slots hold what selectObject put there, starting from the stock defaults that
// addDc sets. A window context has no log of its own: its calls go to windowLogs under `window`,
// so several contexts of one window share a single log.
struct DcRecord {
  Window window = nullptr;  // null for a memory context
  bool memory = false;
  GdiObject pen = nullptr;
  GdiObject brush = nullptr;
  GdiObject bitmap = nullptr;
  GdiObject font = nullptr;
  RasterMix mix = RasterMix::CopyPen;
  StretchMode stretch = StretchMode::BlackOnWhite;
  Color textColor = 0;
  bool transparentText = false;
  std::vector<DrawCall> log;  // a memory context's own drawing
};

struct ImageListRecord {
  Size size;
  bool masked = false;
  std::vector<ImageEntry> images;
};

// Each handle counter starts at 1, so no handle is null, and is never wound back, so a deleted
// handle stays stale instead of naming a later object. The three counters are separate: an object,
// a context and an image list can have the same numeric handle, told apart only by which map is
// searched.
struct Gdi {
  std::unordered_map<uintptr_t, ObjectRecord> objects;
  std::unordered_map<uintptr_t, ImageListRecord> imageLists;
  uintptr_t nextImageList = 1;
  std::map<StockObject, GdiObject> stock;
  std::unordered_map<uintptr_t, DcRecord> dcs;
  std::map<Window, std::vector<DrawCall>> windowLogs;
  uintptr_t nextObject = 1;
  uintptr_t nextDc = 1;
};

Gdi& gdi() {
  // Allocated with new and never freed, so the state is never destroyed at exit and calls made
  // during static destruction still find it.
  static Gdi& state = *new Gdi;
  return state;
}

GdiObject addObject(ObjectRecord rec) {
  auto& g = gdi();
  // The handle is the counter's current value: the first object made gets handle 1, the next gets
  // 2.
  auto h = reinterpret_cast<GdiObject>(g.nextObject++);
  g.objects.emplace(reinterpret_cast<uintptr_t>(h), std::move(rec));
  return h;
}

ObjectRecord* objectOf(GdiObject h) {
  auto& objects = gdi().objects;
  auto it = objects.find(reinterpret_cast<uintptr_t>(h));
  return it == objects.end() ? nullptr : &it->second;
}

DcRecord* dcOf(Dc dc) {
  auto& dcs = gdi().dcs;
  auto it = dcs.find(reinterpret_cast<uintptr_t>(dc));
  return it == dcs.end() ? nullptr : &it->second;
}

// Builds the record for one stock object. `stock` is set so deleteObject refuses it and
// liveObjectCount and resetGdi pass over it.
ObjectRecord makeStock(StockObject which) {
  ObjectRecord r;
  r.stock = true;
  switch (which) {
    case StockObject::WhiteBrush: r.kind = GdiKind::Brush; r.brush = {false, rgb(255, 255, 255)}; break;
    case StockObject::BlackBrush: r.kind = GdiKind::Brush; r.brush = {false, 0}; break;
    case StockObject::NullBrush: r.kind = GdiKind::Brush; r.brush = {true, 0}; break;
    case StockObject::BlackPen: r.kind = GdiKind::Pen; r.pen = {PenStyle::Solid, 1, 0}; break;
    case StockObject::WhitePen: r.kind = GdiKind::Pen; r.pen = {PenStyle::Solid, 1, rgb(255, 255, 255)}; break;
    case StockObject::NullPen: r.kind = GdiKind::Pen; r.pen = {PenStyle::Null, 0, 0}; break;
    case StockObject::DialogFont: r.kind = GdiKind::Font; r.fontFace = u"Meiryo UI"; r.fontPoints = 9; break;
    case StockObject::DefaultBitmap: r.kind = GdiKind::Bitmap; r.bitmap = {1, 1, nullptr, 0}; break;
  }
  return r;
}

Dc addDc(DcRecord rec) {
  auto& g = gdi();
  // Every new context starts with these stock objects selected; each stockObject call may create
  // and cache its object on first use.
  rec.pen = stockObject(StockObject::BlackPen);
  rec.brush = stockObject(StockObject::WhiteBrush);
  rec.font = stockObject(StockObject::DialogFont);
  // Only memory contexts get a bitmap slot filled; a window context keeps null there, and
  // selectObject refuses bitmaps for it.
  if (rec.memory) rec.bitmap = stockObject(StockObject::DefaultBitmap);
  auto h = reinterpret_cast<Dc>(g.nextDc++);
  g.dcs.emplace(reinterpret_cast<uintptr_t>(h), std::move(rec));
  return h;
}

// operator[] creates an empty log for a window on its first call. A memory context always uses its
// own log, even when it carries a window.
std::vector<DrawCall>* logOf(DcRecord& d) {
  if (d.memory) return &d.log;
  return &gdi().windowLogs[d.window];
}

// Records a call with the pen and brush the context holds.
bool record(Dc dc, DrawCall call) {
  // A stale context yields false, which every drawing function passes on to its caller.
  DcRecord* d = dcOf(dc);
  if (!d) return false;
  // Pen and brush are copied by value when the call is logged, so later selections leave earlier
  // entries unchanged.
  if (ObjectRecord* pen = objectOf(d->pen)) call.pen = pen->pen;
  if (ObjectRecord* brush = objectOf(d->brush)) call.brush = brush->brush;
  logOf(*d)->push_back(std::move(call));
  return true;
}

// Width and height from a PNG header; 0 × 0 when the data is not a PNG.
Size pngSize(std::span<const unsigned char> data) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // At least 24 bytes are needed because the height field ends at offset 23. The first 8 bytes
  // must be the PNG signature; per the PNG format, offsets 16 and 20 hold the IHDR width and
  // height, big-endian.
  if (data.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin())) return {};
  auto be32 = [&](size_t at) {
    // Bytes 00 00 01 00 give 256. A value above INT32_MAX turns negative in the cast, and
    // loadImage then rejects it.
    return static_cast<int32_t>((uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                                (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]));
  };
  return {be32(16), be32(20)};
}

}  // namespace

// ---- drawing objects ---------------------------------------------------------------------------

GdiObject createPen(PenStyle style, int32_t width, Color color) {
  ObjectRecord r;
  r.kind = GdiKind::Pen;
  r.pen = {style, width, color};
  return addObject(std::move(r));
}

GdiObject createSolidBrush(Color color) {
  ObjectRecord r;
  r.kind = GdiKind::Brush;
  r.brush = {false, color};
  return addObject(std::move(r));
}

// The first call for a stock kind creates and caches the object; every later call returns the same
// handle. resetGdi keeps both the records and this cache.
GdiObject stockObject(StockObject which) {
  auto& g = gdi();
  auto it = g.stock.find(which);
  if (it != g.stock.end()) return it->second;
  GdiObject h = addObject(makeStock(which));
  g.stock.emplace(which, h);
  return h;
}

GdiObject createEllipticRegion(Rect box) {
  ObjectRecord r;
  r.kind = GdiKind::Region;
  r.region = box;
  r.ellipticRegion = true;
  return addObject(std::move(r));
}

GdiObject createRectRegion(Rect box) {
  ObjectRecord r;
  r.kind = GdiKind::Region;
  r.region = box;
  return addObject(std::move(r));
}

GdiObject createFont(std::u16string face, int32_t points) {
  ObjectRecord r;
  r.kind = GdiKind::Font;
  r.fontFace = std::move(face);
  r.fontPoints = points;
  return addObject(std::move(r));
}

// Passing 0 × 0 keeps the picture's own size.
GdiObject loadBitmap(Module module, int32_t id) { return loadImage(module, id, 0, 0); }

GdiObject loadImage(Module module, int32_t id, int32_t width, int32_t height) {
  // Negative sizes are refused. The resource must also be PNG data with a positive width and
  // height.
  if (width < 0 || height < 0) return nullptr;
  auto data = findResource(module, ResourceKind::Bitmap, id);
  if (!data) return nullptr;
  Size size = pngSize(*data);
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  ObjectRecord r;
  r.kind = GdiKind::Bitmap;
  // A requested size replaces the natural one axis by axis: loadImage(m, id, 32, 0) on a 16 × 16
  // picture records 32 × 16. Nothing is scaled; only the size, module and id are kept.
  r.bitmap = {width > 0 ? width : size.cx, height > 0 ? height : size.cy, module, id};
  return addObject(std::move(r));
}

GdiObject createBitmap(int32_t width, int32_t height) {
  ObjectRecord r;
  r.kind = GdiKind::Bitmap;
  r.bitmap = {width, height, nullptr, 0};
  return addObject(std::move(r));
}

bool deleteObject(GdiObject object) {
  ObjectRecord* r = objectOf(object);
  if (!r || r->stock || r->ownedByWindow) return false;
  // Every live context is scanned, so an object still selected anywhere cannot be deleted until it
  // has been selected out.
  for (auto& [handle, d] : gdi().dcs)
    if (d.pen == object || d.brush == object || d.bitmap == object || d.font == object) return false;
  gdi().objects.erase(reinterpret_cast<uintptr_t>(object));
  return true;
}

GdiKind objectKind(GdiObject object) {
  ObjectRecord* r = objectOf(object);
  return r ? r->kind : GdiKind::None;
}

bool penInfo(GdiObject pen, PenInfo& out) {
  ObjectRecord* r = objectOf(pen);
  if (!r || r->kind != GdiKind::Pen) return false;
  out = r->pen;
  return true;
}

bool brushInfo(GdiObject brush, BrushInfo& out) {
  ObjectRecord* r = objectOf(brush);
  if (!r || r->kind != GdiKind::Brush) return false;
  out = r->brush;
  return true;
}

bool bitmapInfo(GdiObject bitmap, BitmapInfo& out) {
  ObjectRecord* r = objectOf(bitmap);
  if (!r || r->kind != GdiKind::Bitmap) return false;
  out = r->bitmap;
  return true;
}

bool regionBox(GdiObject region, Rect& out) {
  ObjectRecord* r = objectOf(region);
  if (!r || r->kind != GdiKind::Region) return false;
  out = r->region;
  return true;
}

size_t liveObjectCount() {
  size_t n = 0;
  // Stock objects are skipped; regions owned by a window still count.
  for (const auto& [handle, r] : gdi().objects) n += r.stock ? 0 : 1;
  return n;
}

// ---- image lists -------------------------------------------------------------------------------

namespace {

ImageListRecord* imageListOf(ImageList list) {
  auto& lists = gdi().imageLists;
  auto it = lists.find(reinterpret_cast<uintptr_t>(list));
  return it == lists.end() ? nullptr : &it->second;
}

}  // namespace

ImageList createImageList(int32_t width, int32_t height, uint32_t flags, int32_t initial, int32_t grow) {
  // An initial count of 0 is allowed; `initial` only reserves capacity.
  if (width < 1 || height < 1 || initial < 0 || grow < 0) return nullptr;
  auto& g = gdi();
  ImageListRecord rec;
  rec.size = {width, height};
  // The masked flag is copied into each entry when the image is added.
  rec.masked = (flags & image_list::Mask) != 0;
  rec.images.reserve(static_cast<size_t>(initial));
  auto h = reinterpret_cast<ImageList>(g.nextImageList++);
  g.imageLists.emplace(reinterpret_cast<uintptr_t>(h), std::move(rec));
  return h;
}

bool destroyImageList(ImageList list) { return gdi().imageLists.erase(reinterpret_cast<uintptr_t>(list)) == 1; }

int32_t imageListAddMasked(ImageList list, GdiObject bitmap, Color mask) {
  ImageListRecord* l = imageListOf(list);
  ObjectRecord* b = objectOf(bitmap);
  if (!l || !b || b->kind != GdiKind::Bitmap) return -1;
  // Sizes must match exactly: a 16 × 16 list refuses a 32 × 16 bitmap.
  if (b->bitmap.width != l->size.cx || b->bitmap.height != l->size.cy) return -1;
  // The entry copies the BitmapInfo, so deleting the bitmap object afterwards leaves the list
  // intact.
  l->images.push_back(ImageEntry{b->bitmap, mask, l->masked});
  // The index is the new size minus one, so the first image added gets 0.
  return static_cast<int32_t>(l->images.size()) - 1;
}

int32_t imageListCount(ImageList list) {
  ImageListRecord* l = imageListOf(list);
  return l ? static_cast<int32_t>(l->images.size()) : -1;
}

bool imageListImageSize(ImageList list, Size& out) {
  ImageListRecord* l = imageListOf(list);
  if (!l) return false;
  out = l->size;
  return true;
}

bool imageListEntry(ImageList list, int32_t index, ImageEntry& out) {
  ImageListRecord* l = imageListOf(list);
  if (!l || index < 0 || static_cast<size_t>(index) >= l->images.size()) return false;
  out = l->images[static_cast<size_t>(index)];
  return true;
}

size_t liveImageListCount() { return gdi().imageLists.size(); }

// ---- device contexts ---------------------------------------------------------------------------

Dc getDc(Window w) {
  // Each call makes a new context, so several can exist for one window at the same time.
  if (!isWindow(w)) return nullptr;
  DcRecord d;
  d.window = w;
  return addDc(std::move(d));
}

bool releaseDc(Window w, Dc dc) {
  DcRecord* d = dcOf(dc);
  // Only a window context, released with the window it was taken for, is accepted; memory contexts
  // go through deleteDc.
  if (!d || d->memory || d->window != w) return false;
  gdi().dcs.erase(reinterpret_cast<uintptr_t>(dc));
  return true;
}

Dc beginPaint(Window w, PaintInfo& paint) {
  detail::WindowRecord* r = detail::record(w);
  if (!r) return nullptr;
  // The erase flag is read before detail::validate is called. The log is cleared before the
  // context is made, so whatever the EraseBackground handler draws lands in the fresh log.
  bool erase = r->eraseNeeded;
  detail::validate(w);
  gdi().windowLogs[w].clear();
  paint.dc = getDc(w);
  paint.paint = clientRect(w);
  // `erase` is true only when an erase was pending and the handler answered 0, meaning the
  // background still needs erasing. The paint rectangle is always the whole client area.
  paint.erase = erase && sendMessage(w, msg::EraseBackground, reinterpret_cast<WParam>(paint.dc)) == 0;
  return paint.dc;
}

// Releases the context beginPaint made; the drawing log is kept for drawingLog.
void endPaint(Window w, const PaintInfo& paint) { releaseDc(w, paint.dc); }

Dc createCompatibleDc(Dc dc) {
  DcRecord d;
  d.memory = true;
  // The window is inherited only so dcWindow can report it; drawing still goes to the memory
  // context's own log. An unknown source context gives a memory context with no window.
  if (DcRecord* from = dcOf(dc)) d.window = from->window;
  return addDc(std::move(d));
}

bool deleteDc(Dc dc) {
  DcRecord* d = dcOf(dc);
  // Window contexts are refused here and must go through releaseDc.
  if (!d || !d->memory) return false;
  gdi().dcs.erase(reinterpret_cast<uintptr_t>(dc));
  return true;
}

size_t liveDcCount() { return gdi().dcs.size(); }

Window dcWindow(Dc dc) {
  DcRecord* d = dcOf(dc);
  return d ? d->window : nullptr;
}

GdiObject selectObject(Dc dc, GdiObject object) {
  DcRecord* d = dcOf(dc);
  ObjectRecord* o = objectOf(object);
  // On any refusal the result is null and no slot changes. Regions and unknown kinds are never
  // selectable, and bitmaps go only into memory contexts.
  if (!d || !o) return nullptr;
  GdiObject* slot = nullptr;
  switch (o->kind) {
    case GdiKind::Pen: slot = &d->pen; break;
    case GdiKind::Brush: slot = &d->brush; break;
    case GdiKind::Bitmap:
      if (!d->memory) return nullptr;
      slot = &d->bitmap;
      break;
    case GdiKind::Font: slot = &d->font; break;
    default: return nullptr;
  }
  // At first the slot holds the stock default that addDc put there.
  GdiObject previous = *slot;
  *slot = object;
  DrawCall call;
  call.op = DrawOp::SelectObject;
  call.objectKind = o->kind;
  // The bitmap info is copied for every kind and stays at its defaults unless the object is a
  // bitmap.
  call.bitmap = o->bitmap;
  // The call is logged after the swap, so its pen and brush already reflect the new selection.
  record(dc, std::move(call));
  return previous;
}

namespace {

// Replaces one setting of the context and records the change; answers the setting it replaced.
template <class T>
T replaceSetting(Dc dc, T DcRecord::*setting, T value, DrawCall call) {
  DcRecord* d = dcOf(dc);
  if (!d) return T{};
  const T previous = std::exchange(d->*setting, value);
  record(dc, std::move(call));
  return previous;
}

// Modes travel in `flags` as their enum value, so SetStretchMode with Halftone logs flags 4; a
// text colour goes in `color` with flags 0.
DrawCall settingCall(DrawOp op, uint32_t flags, Color color = 0) {
  DrawCall call;
  call.op = op;
  call.flags = flags;
  call.color = color;
  return call;
}

}  // namespace

RasterMix setRasterMix(Dc dc, RasterMix mix) {
  return replaceSetting(dc, &DcRecord::mix, mix, settingCall(DrawOp::SetRasterMix, static_cast<uint32_t>(mix)));
}

StretchMode setStretchMode(Dc dc, StretchMode mode) {
  return replaceSetting(dc, &DcRecord::stretch, mode,
                        settingCall(DrawOp::SetStretchMode, static_cast<uint32_t>(mode)));
}

Color setTextColor(Dc dc, Color color) {
  return replaceSetting(dc, &DcRecord::textColor, color, settingCall(DrawOp::SetTextColor, 0, color));
}

bool setTransparentText(Dc dc, bool transparent) {
  // The setting is swapped without adding a log entry. A stale context returns false.
  DcRecord* d = dcOf(dc);
  if (!d) return false;
  bool previous = d->transparentText;
  d->transparentText = transparent;
  return previous;
}

namespace {

// The brush passed in supplies `color`, while record still stamps the context's selected brush
// into `brush`. A non-brush handle is refused before the context is looked up.
bool brushCall(Dc dc, DrawOp op, Rect rect, GdiObject brush) {
  ObjectRecord* b = objectOf(brush);
  if (!b || b->kind != GdiKind::Brush) return false;
  DrawCall call;
  call.op = op;
  call.rect = rect;
  call.color = b->brush.color;
  return record(dc, std::move(call));
}

bool shapeCall(Dc dc, DrawOp op, Rect rect) {
  DrawCall call;
  call.op = op;
  call.rect = rect;
  return record(dc, std::move(call));
}

}  // namespace

bool fillRect(Dc dc, Rect rect, GdiObject brush) { return brushCall(dc, DrawOp::FillRect, rect, brush); }

bool frameRect(Dc dc, Rect rect, GdiObject brush) { return brushCall(dc, DrawOp::FrameRect, rect, brush); }

bool drawEdge(Dc dc, Rect rect, uint32_t edgeKind, uint32_t sides) {
  DrawCall call;
  call.op = DrawOp::DrawEdge;
  call.rect = rect;
  // The edge kind goes in the high half and the sides in the low half: edge::Sunken (0xA) with
  // edge::AllSides (0xF) gives 0x000A000F.
  call.flags = (edgeKind << 16) | sides;
  return record(dc, std::move(call));
}

bool ellipse(Dc dc, Rect box) { return shapeCall(dc, DrawOp::Ellipse, box); }

bool rectangle(Dc dc, Rect box) { return shapeCall(dc, DrawOp::Rectangle, box); }

// The two end points are stored as the rectangle's corners.
bool line(Dc dc, Point from, Point to) { return shapeCall(dc, DrawOp::Line, Rect{from.x, from.y, to.x, to.y}); }

bool polygon(Dc dc, const std::vector<Point>& points) {
  DrawCall call;
  call.op = DrawOp::Polygon;
  call.points = points;
  return record(dc, std::move(call));
}

bool drawText(Dc dc, std::u16string_view text, Rect box, uint32_t format) {
  DcRecord* d = dcOf(dc);
  if (!d) return false;
  DrawCall call;
  call.op = DrawOp::Text;
  call.rect = box;
  call.text = std::u16string(text);
  // The text colour is copied when the call is made; later setTextColor calls leave this entry as
  // it is.
  call.color = d->textColor;
  call.flags = format;
  return record(dc, std::move(call));
}

bool stretchBlt(Dc dst, Rect dstRect, Dc src, Rect srcRect, RasterOp) {
  DcRecord* s = dcOf(src);
  // Both contexts must exist. A window context as source has no bitmap, so `call.bitmap` keeps its
  // defaults.
  if (!s || !dcOf(dst)) return false;
  DrawCall call;
  call.op = DrawOp::StretchBlt;
  call.rect = dstRect;
  call.source = srcRect;
  if (ObjectRecord* b = objectOf(s->bitmap)) call.bitmap = b->bitmap;
  call.flags = static_cast<uint32_t>(dcOf(dst)->stretch);  // every copy here is a plain source copy
  return record(dst, std::move(call));
}

bool bitBlt(Dc dst, Rect dstRect, Dc src, Point srcOrigin, RasterOp op) {
  // The source rectangle takes the destination's width and height, anchored at srcOrigin, so the
  // copy is logged unscaled.
  Rect source{srcOrigin.x, srcOrigin.y, srcOrigin.x + dstRect.width(), srcOrigin.y + dstRect.height()};
  return stretchBlt(dst, dstRect, src, source, op);
}

// ---- the recording -----------------------------------------------------------------------------

std::vector<DrawCall> drawingLog(Window w) {
  // Returns a copy. An unknown window gives an empty log without creating an entry, and
  // memory-context drawing never appears here.
  auto& logs = gdi().windowLogs;
  auto it = logs.find(w);
  return it == logs.end() ? std::vector<DrawCall>{} : it->second;
}

void clearDrawingLog(Window w) { gdi().windowLogs.erase(w); }

std::string describe(const DrawCall& call) {
  // Indexed by the DrawOp value, so the names must stay in the enum's declaration order; a new
  // DrawOp needs a name here.
  static const char* const kNames[] = {"select",  "mix",     "stretch-mode", "text-color", "fill",
                                       "frame",   "edge",    "ellipse",      "rectangle",  "line",
                                       "polygon", "text",    "stretch-blt"};
  std::ostringstream out;
  // Colours are printed in hex and the flags in decimal.
  out << kNames[static_cast<int>(call.op)] << " (" << call.rect.left << "," << call.rect.top << ","
      << call.rect.right << "," << call.rect.bottom << ") color=" << std::hex << call.color << " pen=" << call.pen.width
      << "/" << call.pen.color << " brush=" << call.brush.color << std::dec << " flags=" << call.flags;
  // The resource id is printed only for blits, since other calls leave the bitmap at its defaults.
  if (call.op == DrawOp::StretchBlt) out << " bitmap=" << call.bitmap.resourceId;
  return out.str();
}

// ---- what the rest of the layer needs ----------------------------------------------------------

namespace detail {

// Drops the window's log so nothing it drew is reported after it is gone.
void forgetDrawing(Window w) { gdi().windowLogs.erase(w); }

void markRegionOwned(GdiObject region) {
  // Only regions are marked. From then on deleteObject refuses the region and only
  // releaseOwnedRegion can remove it.
  if (ObjectRecord* r = objectOf(region); r && r->kind == GdiKind::Region) r->ownedByWindow = true;
}

void releaseOwnedRegion(GdiObject region) {
  // Erases only a region marked as owned; an unowned handle is left alone.
  if (ObjectRecord* r = objectOf(region); r && r->ownedByWindow) gdi().objects.erase(reinterpret_cast<uintptr_t>(region));
}

bool isRegion(GdiObject region) { return objectKind(region) == GdiKind::Region; }

void resetGdi() {
  auto& g = gdi();
  g.dcs.clear();
  g.windowLogs.clear();
  g.imageLists.clear();
  // The handle counters are not reset, so handles from before a reset stay stale. Stock records
  // and their cache survive, so handles from stockObject stay valid.
  std::erase_if(g.objects, [](const auto& entry) { return !entry.second.stock; });
}

}  // namespace detail

}  // namespace win
