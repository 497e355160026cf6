/*
 * Implements the annotator drawer suite by recording each drawing call into the AnnotationDrawing
 * the host keeps for a drawer handle, so nothing is rendered here. Every function first checks its
 * pointers and then goes through record, which looks the drawing up and answers kBadHandle for a
 * handle the host does not know. Text is measured with a fixed cell for each UTF-16 unit, and the
 * measured bounds are recorded as a call too.
 */
#include "platform/host/suites/annotator_drawer.h"

#include <string>

#include "platform/host/app.h"
#include "platform/host/utf.h"

namespace host {
namespace {

// Text is drawn in cells of this size, one per UTF-16 unit.
constexpr int32_t kCharWidth = 7;
// Text bounds are always one line of this height, whatever the text.
constexpr int32_t kLineHeight = 12;

using Kind = AnnotationDrawing::Kind;

// The drawing of a drawer the host handed out, else null.
AnnotationDrawing* drawingOf(sdk::DrawerHandle drawer) {
  HostApp* app = HostApp::current();
  return app == nullptr ? nullptr : app->annotators().findDrawing(drawer);
}

// Records one drawing call of the drawer.
template <class Record>
sdk::ErrorCode record(sdk::DrawerHandle drawer, Record&& add) {
  // The drawing is looked up on every call, so an unknown handle fails each call on its own, with
  // nothing recorded.
  AnnotationDrawing* drawing = drawingOf(drawer);
  if (drawing == nullptr) return sdk::kBadHandle;
  add(*drawing);
  return sdk::kNoError;
}

const std::string* utf8Of(sdk::HostStringHandle text) {
  HostApp* app = HostApp::current();
  return app == nullptr ? nullptr : app->strings().find(text);
}

sdk::ErrorCode setColor(sdk::DrawerHandle drawer, const sdk::RGBColor16* colour) {
  if (colour == nullptr) return sdk::kBadParameter;
  return record(drawer, [&](AnnotationDrawing& d) { d.add(Kind::kColor, {colour->red, colour->green, colour->blue}); });
}

sdk::ErrorCode setLineWidth(sdk::DrawerHandle drawer, double width) {
  return record(drawer, [&](AnnotationDrawing& d) { d.addLineWidth(width); });
}

sdk::ErrorCode getTextBounds(sdk::DrawerHandle drawer, sdk::HostStringHandle text, const sdk::IntPoint* at,
                             sdk::IntRect* bounds) {
  const std::string* utf8 = utf8Of(text);
  // The text handle is checked before the pointers, so a bad text handle gives kBadHandle even
  // when at or bounds is null.
  if (utf8 == nullptr) return sdk::kBadHandle;
  if (at == nullptr || bounds == nullptr) return sdk::kBadParameter;
  // Text that does not convert to UTF-16 counts as empty and has width 0. Example: "héllo" is five
  // UTF-16 units, so at (10, 20) the bounds are (10, 20, 45, 32).
  const auto width = static_cast<int32_t>(utf8ToUtf16(*utf8).value_or(u"").size()) * kCharWidth;
  *bounds = {at->h, at->v, at->h + width, at->v + kLineHeight};
  // *bounds is already filled when the drawer is checked, so the caller gets the bounds even when
  // kBadHandle is returned.
  return record(drawer, [&](AnnotationDrawing& d) {
    d.add(Kind::kTextBounds, {bounds->left, bounds->top, bounds->right, bounds->bottom});
  });
}

sdk::ErrorCode fillRect(sdk::DrawerHandle drawer, const sdk::IntRect* rect) {
  if (rect == nullptr) return sdk::kBadParameter;
  return record(drawer, [&](AnnotationDrawing& d) { d.add(Kind::kFill, {rect->left, rect->top, rect->right, rect->bottom}); });
}

sdk::ErrorCode setTextStyle(sdk::DrawerHandle drawer, int32_t style) {
  return record(drawer, [&](AnnotationDrawing& d) { d.add(Kind::kTextStyle, {style}); });
}

sdk::ErrorCode drawTextInRect(sdk::DrawerHandle drawer, sdk::HostStringHandle text, const sdk::IntRect* rect) {
  const std::string* utf8 = utf8Of(text);
  if (utf8 == nullptr) return sdk::kBadHandle;
  if (rect == nullptr) return sdk::kBadParameter;
  return record(drawer, [&](AnnotationDrawing& d) { d.addText(*rect, *utf8); });
}

sdk::ErrorCode drawBezier(sdk::DrawerHandle drawer, const sdk::IntPoint* p0, const sdk::IntPoint* p1,
                          const sdk::IntPoint* p2, const sdk::IntPoint* p3) {
  if (p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr) return sdk::kBadParameter;
  return record(drawer, [&](AnnotationDrawing& d) {
    d.add(Kind::kBezier, {p0->h, p0->v, p1->h, p1->v, p2->h, p2->v, p3->h, p3->v});
  });
}

sdk::ErrorCode drawBeziers(sdk::DrawerHandle drawer, const sdk::IntPoint* points, int32_t count) {
  // A count of zero needs no points; a negative count is refused.
  if (count < 0 || (points == nullptr && count > 0)) return sdk::kBadParameter;
  return record(drawer, [&](AnnotationDrawing& d) { d.addBeziers(points, count); });
}

// Aggregate initialisation is positional, so this order must match the members of
// sdk::AnnotatorDrawerSuite.
constexpr sdk::AnnotatorDrawerSuite kAnnotatorDrawerSuite{setColor,     setLineWidth,   getTextBounds, fillRect,
                                           setTextStyle, drawTextInRect, drawBezier,    drawBeziers};

}  // namespace

const sdk::AnnotatorDrawerSuite& annotatorDrawerSuiteTable() { return kAnnotatorDrawerSuite; }

}  // namespace host
