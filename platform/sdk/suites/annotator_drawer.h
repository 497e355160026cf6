// The host's "AI Annotator Drawer Suite", version 9: drawing over a document view in its pixels,
// with the drawer of an "AI Annotation" / "AI Draw" message.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct AnnotatorDrawerSuite {
  static constexpr char kName[] = "AI Annotator Drawer Suite";
  static constexpr int32_t kVersion = 9;

  ErrorCode (*setColor)(DrawerHandle drawer, const RGBColor16* colour);
  ErrorCode (*setLineWidth)(DrawerHandle drawer, double width);
  // The rectangle the text takes when drawn with its top left corner at `at`.
  ErrorCode (*getTextBounds)(DrawerHandle drawer, HostStringHandle text, const IntPoint* at, IntRect* bounds);
  ErrorCode (*fillRect)(DrawerHandle drawer, const IntRect* rect);
  // The style of the texts drawn next (0: the host's plain annotation text).
  ErrorCode (*setTextStyle)(DrawerHandle drawer, int32_t style);
  ErrorCode (*drawTextInRect)(DrawerHandle drawer, HostStringHandle text, const IntRect* rect);
  // One cubic Bezier segment from p0 to p3 with the control points p1 and p2.
  ErrorCode (*drawBezier)(DrawerHandle drawer, const IntPoint* p0, const IntPoint* p1, const IntPoint* p2,
                          const IntPoint* p3);
  // `count` cubic Bezier segments, each four points of `points` in drawBezier's order: what
  // `count` calls of drawBezier draw, in one call.
  ErrorCode (*drawBeziers)(DrawerHandle drawer, const IntPoint* points, int32_t count);
};

}  // namespace sdk
