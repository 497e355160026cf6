#include "platform/host/suites/annotator_drawer.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "platform/host/app.h"
#include "platform/host/utf.h"

namespace host {
namespace {

// Text is drawn in cells of this size, one per UTF-16 unit.
constexpr int32_t kCharWidth = 7;
constexpr int32_t kLineHeight = 12;

std::string rectText(const sdk::IntRect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

// Appends " n" for each number: an outline logs one call per curve, so no temporary strings.
void appendNumbers(std::string& text, std::initializer_list<int32_t> numbers) {
  char digits[12];
  for (const int32_t n : numbers) {
    text += ' ';
    text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }
}

// Logs one drawing call of the drawer.
sdk::ErrorCode log(sdk::DrawerHandle drawer, std::string call) {
  HostApp* app = HostApp::current();
  AnnotationDrawing* drawing = app == nullptr ? nullptr : app->annotators().findDrawing(drawer);
  if (drawing == nullptr) return sdk::kBadHandle;
  drawing->calls.push_back(std::move(call));
  return sdk::kNoError;
}

const std::string* textOf(sdk::HostStringHandle text) {
  HostApp* app = HostApp::current();
  return app == nullptr ? nullptr : app->strings().find(text);
}

sdk::ErrorCode setColor(sdk::DrawerHandle drawer, const sdk::RGBColor16* colour) {
  if (colour == nullptr) return sdk::kBadParameter;
  return log(drawer, "color " + std::to_string(colour->red) + " " + std::to_string(colour->green) + " " +
                         std::to_string(colour->blue));
}

sdk::ErrorCode setLineWidth(sdk::DrawerHandle drawer, double width) {
  return log(drawer, "lineWidth " + std::to_string(width));
}

sdk::ErrorCode getTextBounds(sdk::DrawerHandle drawer, sdk::HostStringHandle text, const sdk::IntPoint* at,
                             sdk::IntRect* bounds) {
  const std::string* utf8 = textOf(text);
  if (utf8 == nullptr) return sdk::kBadHandle;
  if (at == nullptr || bounds == nullptr) return sdk::kBadParameter;
  const auto width = static_cast<int32_t>(utf8ToUtf16(*utf8).value_or(u"").size()) * kCharWidth;
  *bounds = {at->h, at->v, at->h + width, at->v + kLineHeight};
  return log(drawer, "textBounds " + rectText(*bounds));
}

sdk::ErrorCode fillRect(sdk::DrawerHandle drawer, const sdk::IntRect* rect) {
  if (rect == nullptr) return sdk::kBadParameter;
  return log(drawer, "fill " + rectText(*rect));
}

sdk::ErrorCode setTextStyle(sdk::DrawerHandle drawer, int32_t style) {
  return log(drawer, "textStyle " + std::to_string(style));
}

sdk::ErrorCode drawTextInRect(sdk::DrawerHandle drawer, sdk::HostStringHandle text, const sdk::IntRect* rect) {
  const std::string* utf8 = textOf(text);
  if (utf8 == nullptr) return sdk::kBadHandle;
  if (rect == nullptr) return sdk::kBadParameter;
  return log(drawer, "text " + rectText(*rect) + " " + *utf8);
}

sdk::ErrorCode drawBezier(sdk::DrawerHandle drawer, const sdk::IntPoint* p0, const sdk::IntPoint* p1,
                          const sdk::IntPoint* p2, const sdk::IntPoint* p3) {
  if (p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr) return sdk::kBadParameter;
  std::string call;
  call.reserve(96);
  call = "bezier";
  appendNumbers(call, {p0->h, p0->v, p1->h, p1->v, p2->h, p2->v, p3->h, p3->v});
  return log(drawer, std::move(call));
}

constexpr sdk::AnnotatorDrawerSuite kTable{setColor,     setLineWidth,   getTextBounds, fillRect,
                                           setTextStyle, drawTextInRect, drawBezier};

}  // namespace

const sdk::AnnotatorDrawerSuite& annotatorDrawerSuiteTable() { return kTable; }

}  // namespace host
