// The host's "AI Path Style Suite", version 14: the paint of path art.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// The host's colour kinds.
enum ColorKind : int16_t {
  kColorGray = 0,       // c[0]: ink, 0 white, 1 black
  kColorFour = 1,       // c[0..3]: cyan, magenta, yellow, black
  kColorPattern = 2,    // object: the pattern
  kColorCustom = 3,     // object: the custom colour, at `tint` (0 the full colour, 1 white)
  kColorGradient = 4,   // object: the gradient
  kColorThree = 5,      // c[0..2]: red, green, blue
  kColorNone = 6,
};

struct Color {
  int16_t kind = kColorNone;
  Real c[4] = {};
  void* object = nullptr;
  Real tint = 0;
  // Gradient paint: in the paint's own space a linear ramp starts at `origin` and runs `length`
  // along `angle` (degrees); a radial ramp is centred on `origin` with radius `length` and its
  // highlight `highlightLength` x length away along `highlightAngle` (degrees). Gradient and
  // pattern paint: `matrix` maps the paint's space to artwork coordinates.
  RealPoint origin{};
  Real angle = 0;
  Real length = 1;
  RealMatrix matrix{};
  Real highlightAngle = 0;
  Real highlightLength = 0;
};

enum LineCap : int16_t { kCapButt = 0, kCapRound = 1, kCapProjecting = 2 };
enum LineJoin : int16_t { kJoinMiter = 0, kJoinRound = 1, kJoinBevel = 2 };

constexpr int kMaxDashComponents = 6;

struct FillStyle {
  Color color;
  bool overprint = false;
};

struct StrokeStyle {
  Color color;
  bool overprint = false;
  Real width = 1;
  int16_t dashCount = 0;  // 0: solid
  Real dash[kMaxDashComponents] = {};
  Real dashOffset = 0;
  int16_t cap = kCapButt;
  int16_t join = kJoinMiter;
  Real miterLimit = 4;
};

struct PathStyle {
  bool fillPaint = false;
  FillStyle fill;
  bool strokePaint = false;
  StrokeStyle stroke;
  bool clip = false;     // the path clips its clip group
  bool evenOdd = false;  // fill rule; nonzero otherwise
};

struct PathStyleSuite {
  static constexpr char kName[] = "AI Path Style Suite";
  static constexpr int32_t kVersion = 14;

  // The style of a path; a compound path answers the style of its first path. kBadParameter for
  // other art.
  ErrorCode (*getPathStyle)(ArtHandle art, PathStyle* style);
  // A compound path takes the style for every path in it. kBadParameter for other art.
  ErrorCode (*setPathStyle)(ArtHandle art, const PathStyle* style);
  // The document's current style, the one new paths get.
  ErrorCode (*getCurrentPathStyle)(PathStyle* style);
};

}  // namespace sdk
