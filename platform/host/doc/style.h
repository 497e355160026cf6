// Paint of path art: colours of the host's seven kinds and the path style that holds fill and stroke.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/sdk/types.h"

namespace host::doc {

// Gray is ink: 0 white, 1 black. Channels are 0..1.
struct GrayColor {
  double gray = 0;
  bool operator==(const GrayColor&) const = default;
};
struct FourColor {
  double cyan = 0, magenta = 0, yellow = 0, black = 0;
  bool operator==(const FourColor&) const = default;
};
struct ThreeColor {
  double red = 0, green = 0, blue = 0;
  bool operator==(const ThreeColor&) const = default;
};
// A custom (spot) colour of the document; tint 0 is the full colour, 1 white.
struct CustomColorRef {
  uint64_t id = 0;
  double tint = 0;
  bool operator==(const CustomColorRef&) const = default;
};
inline bool operator==(const sdk::RealMatrix& a, const sdk::RealMatrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// A pattern is kept as the opaque id it was given; the paint carries the matrix that places its
// tile on the path.
struct PatternRef {
  uint64_t id = 0;
  sdk::RealMatrix matrix{};
  bool operator==(const PatternRef&) const = default;
};
// Gradient paint: the document's gradient (its ramp of stops) and where the ramp lies on the path.
// In the paint's own space a linear ramp starts at `origin` and runs `length` along `angle`
// (degrees); a radial ramp has its centre at `origin` and radius `length`, its highlight (focal
// point) `highlightLength` x length away from the centre along `highlightAngle` (degrees).
// `matrix` maps the paint's space to artwork coordinates.
struct GradientRef {
  uint64_t id = 0;
  sdk::RealPoint origin{};
  double angle = 0;
  double length = 1;
  sdk::RealMatrix matrix{};
  double highlightAngle = 0;
  double highlightLength = 0;
  bool operator==(const GradientRef& o) const {
    return id == o.id && origin.h == o.origin.h && origin.v == o.origin.v && angle == o.angle &&
           length == o.length && matrix == o.matrix && highlightAngle == o.highlightAngle &&
           highlightLength == o.highlightLength;
  }
};
struct NoColor {
  bool operator==(const NoColor&) const = default;
};

// The alternatives are ordered so that index() is the host's colour kind code.
using Color = std::variant<GrayColor, FourColor, PatternRef, CustomColorRef, GradientRef, ThreeColor, NoColor>;

enum class ColorKind : int16_t { kGray = 0, kFour = 1, kPattern = 2, kCustom = 3, kGradient = 4, kThree = 5, kNone = 6 };
inline ColorKind colorKind(const Color& color) { return static_cast<ColorKind>(color.index()); }

// What the variant's == says (the same alternative, equal by its own ==), with the alternative
// compared in line rather than through the variant's table of visits: every path a reader makes
// has its paint compared with the last path's.
template <typename C>
bool sameAlternative(const Color& a, const Color& b) {
  return *std::get_if<C>(&a) == *std::get_if<C>(&b);
}
inline bool sameColor(const Color& a, const Color& b) {
  if (a.index() != b.index()) return false;
  switch (colorKind(a)) {
    case ColorKind::kGray: return sameAlternative<GrayColor>(a, b);
    case ColorKind::kFour: return sameAlternative<FourColor>(a, b);
    case ColorKind::kPattern: return sameAlternative<PatternRef>(a, b);
    case ColorKind::kCustom: return sameAlternative<CustomColorRef>(a, b);
    case ColorKind::kGradient: return sameAlternative<GradientRef>(a, b);
    case ColorKind::kThree: return sameAlternative<ThreeColor>(a, b);
    default: return true;  // no colour, or both valueless
  }
}

// A custom colour's process definition.
struct CustomColor {
  std::string name;
  std::variant<FourColor, ThreeColor> process;
  bool operator==(const CustomColor&) const = default;
};

// A gradient of the document: a linear or radial ramp of stops. A stop's colour is gray,
// four-colour, three-colour or custom; `rampPoint` is its place on the ramp (0..100) and
// `midPoint` where the blend to the next stop is half way (13..87, percent of the gap).
enum class GradientType : int16_t { kLinear = 0, kRadial = 1 };
struct GradientStop {
  double midPoint = 50;
  double rampPoint = 0;
  Color color = GrayColor{};
  double opacity = 1;
  bool operator==(const GradientStop&) const = default;
};
struct Gradient {
  std::string name;
  GradientType type = GradientType::kLinear;
  std::vector<GradientStop> stops;  // by ramp point; at least two
  bool operator==(const Gradient&) const = default;
};

enum class LineCap : int16_t { kButt = 0, kRound = 1, kProjecting = 2 };
enum class LineJoin : int16_t { kMiter = 0, kRound = 1, kBevel = 2 };

// A paint's opacity (0..1) multiplies its colours' alpha, the fill's and the stroke's apart; the
// art's own opacity applies to the art as a whole, on top.
struct FillStyle {
  Color color = NoColor{};
  bool overprint = false;
  double opacity = 1;
  bool operator==(const FillStyle& o) const {
    return overprint == o.overprint && opacity == o.opacity && sameColor(color, o.color);
  }
};

struct StrokeStyle {
  Color color = NoColor{};
  bool overprint = false;
  double width = 1;
  std::vector<double> dash;  // empty: solid
  double dashOffset = 0;
  LineCap cap = LineCap::kButt;
  LineJoin join = LineJoin::kMiter;
  double miterLimit = 4;
  double opacity = 1;
  // Every field, the numbers first and the dashes last, the cheap tests before the dear ones.
  bool operator==(const StrokeStyle& o) const {
    return overprint == o.overprint && width == o.width && dashOffset == o.dashOffset && cap == o.cap &&
           join == o.join && miterLimit == o.miterLimit && opacity == o.opacity && sameColor(color, o.color) &&
           dash == o.dash;
  }
};

struct PathStyle {
  bool fillPaint = false;
  FillStyle fill;
  bool strokePaint = false;
  StrokeStyle stroke;
  bool clip = false;     // the path clips its clip group
  bool evenOdd = false;  // fill rule; nonzero otherwise
  bool operator==(const PathStyle& o) const {
    return fillPaint == o.fillPaint && strokePaint == o.strokePaint && clip == o.clip && evenOdd == o.evenOdd &&
           fill == o.fill && stroke == o.stroke;
  }
};

// The style a new document starts with: white fill, black 1 pt stroke.
PathStyle defaultPathStyle();

}  // namespace host::doc
