// Any bytes make up to three shapes of up to three outlines of lines and cubics, each shape under
// its own fill rule, crossing themselves and each other as they come (a coordinate byte of 255 is
// the one before it moved by 1e-7 pt, so that curves shorter than the grid come too): their union
// covers, at every point of a grid across them farther than 0.05 pt from their curves, what the
// shapes cover there, under either fill rule of the result, both told by the crossings of their
// flattened outlines. The same holds of the shapes scaled by a power of two from 2^-8 to 2^20 and
// moved far off the origin (the reach and the flattening scaled with them): half a point across,
// miles wide, or thousands of points away, the union covers the same.
#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/transforms.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host/suites/shape_union.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool done() const { return at_ >= size_; }
  // A coordinate: half points from -64 to 63.5, or the last one moved by 1e-7.
  double coordinate(double last) {
    const std::uint8_t b = next();
    return b == 255 ? last + 1e-7 : (double(b) - 128) / 2;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

Geom::Path Outline(Bytes& bytes) {
  const double x0 = bytes.coordinate(0);  // x before y, whatever order the compiler reads arguments in
  Geom::Point last(x0, bytes.coordinate(0));
  Geom::Path path(last);
  const int segments = 2 + bytes.next() % 6;
  for (int k = 0; k < segments; ++k) {
    const bool cubic = bytes.next() % 2 != 0;
    const auto point = [&] {
      const double x = bytes.coordinate(last.x());
      return Geom::Point(x, bytes.coordinate(last.y()));
    };
    if (cubic) {
      const Geom::Point a = point(), b = point(), c = point();
      path.appendNew<Geom::CubicBezier>(a, b, c);
      last = c;
    } else {
      last = point();
      path.appendNew<Geom::LineSegment>(last);
    }
  }
  path.close(true);
  return path;
}

// Outlines as polygons of chords within 0.01 pt (at scale 1) of their curves, so that a point
// farther from the curves than that is judged by its crossings alone: lib2geom's own winding
// misjudges points far from a cubic whose handle lies a hair off its end.
using Polygon = std::vector<Geom::Point>;

std::vector<Polygon> Flattened(const Geom::PathVector& outlines, double scale) {
  std::vector<Polygon> polygons;
  for (const Geom::Path& path : outlines) {
    Polygon& polygon = polygons.emplace_back(1, path.initialPoint());
    for (auto c = path.begin(); c != path.end_closed(); ++c) {
      // A chord of a time step h lies within |B''| h^2 / 8 of the curve.
      double bend = 0;
      if (const auto* cubic = dynamic_cast<const Geom::CubicBezier*>(&*c))
        bend = 6 * std::max(Geom::L2((*cubic)[0] - 2 * (*cubic)[1] + (*cubic)[2]),
                            Geom::L2((*cubic)[1] - 2 * (*cubic)[2] + (*cubic)[3]));
      const int chords = std::max(1, int(std::ceil(std::sqrt(bend / (8 * 0.01 * scale)))));
      for (int k = 1; k <= chords; ++k) polygon.push_back(c->pointAt(double(k) / chords));
    }
  }
  return polygons;
}

bool Inside(const std::vector<Polygon>& polygons, Geom::Point p, bool evenOdd) {
  int winding = 0;
  for (const Polygon& polygon : polygons)
    for (std::size_t k = 0; k < polygon.size(); ++k) {
      const Geom::Point a = polygon[k], b = polygon[(k + 1) % polygon.size()];
      const double side = Geom::cross(b - a, p - a);
      if (a.y() <= p.y() && p.y() < b.y() && side > 0) ++winding;
      if (b.y() <= p.y() && p.y() < a.y() && side < 0) --winding;
    }
  return evenOdd ? winding % 2 != 0 : winding != 0;
}

bool NearCurve(const std::vector<host::FilledShape>& shapes, Geom::Point p, double reach) {
  for (const host::FilledShape& shape : shapes)
    for (const Geom::Path& path : shape.outlines)
      for (const Geom::Curve& c : path) {
        Geom::Rect box = c.boundsFast();
        box.expandBy(reach);
        if (box.contains(p) && Geom::distance(p, c.pointAt(c.nearestTime(p))) <= reach) return true;
      }
  return false;
}

// Where the shapes are united: scaled by 2^k about the origin, then moved by `offset`.
struct Placing {
  int k = 0;
  Geom::Point offset;
};

// The shapes' union as placed checked against the shapes as placed, on the grid of points placed
// with them.
void Check(const std::vector<host::FilledShape>& given, const Placing& placing) {
  const double scale = std::ldexp(1.0, placing.k);
  const Geom::Affine move = Geom::Scale(scale) * Geom::Translate(placing.offset);
  std::vector<host::FilledShape> shapes = given;
  for (host::FilledShape& shape : shapes) shape.outlines *= move;
  const host::UnitedShapes united = host::uniteShapes(shapes);
  std::vector<std::vector<Polygon>> inputs;
  for (const host::FilledShape& shape : shapes) inputs.push_back(Flattened(shape.outlines, scale));
  const std::vector<Polygon> result = Flattened(united.outlines, scale);
  std::vector<bool> held(shapes.size(), true);
  for (const std::size_t s : united.unheld) held[s] = false;
  constexpr int kSamples = 32;
  constexpr double kReach = 0.05;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const Geom::Point at(-64 + 128 * (i + 0.5) / kSamples, -64 + 128 * (j + 0.5) / kSamples);
      const Geom::Point p = at * move;
      bool covered = false, unheld = false;
      for (std::size_t s = 0; s < shapes.size(); ++s)
        if (Inside(inputs[s], p, shapes[s].evenOdd)) (held[s] ? covered : unheld) = true;
      if (unheld && !covered) continue;
      const bool nonzero = Inside(result, p, false), evenOdd = Inside(result, p, true);
      if ((nonzero == covered && evenOdd == covered) || NearCurve(shapes, p, kReach * scale)) continue;
      std::fprintf(stderr, "scaled by 2^%d and moved by (%g, %g), at (%g, %g) the shapes %s, the union under nonzero %s, under even-odd %s\n",
                   placing.k, placing.offset.x(), placing.offset.y(), at.x(), at.y(), covered ? "cover" : "leave it",
                   nonzero ? "covers" : "leaves it", evenOdd ? "covers" : "leaves it");
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  std::vector<host::FilledShape> shapes(1 + bytes.next() % 3);
  for (host::FilledShape& shape : shapes) {
    const std::uint8_t flags = bytes.next();
    shape.evenOdd = flags % 2 != 0;
    for (int k = 0; k <= (flags / 2) % 3; ++k) shape.outlines.push_back(Outline(bytes));
  }
  // As given, half a point across, far off, and at a scale and place the byte after the shapes
  // chooses (none: as given).
  const std::uint8_t chosen = bytes.next();
  constexpr double kFar[] = {0, 12500, -300000, 4e6};
  for (const Placing& placing : {Placing{}, Placing{-8, {}}, Placing{0, {12500, -12500}},
                                 Placing{(chosen + 8) % 29 - 8, {kFar[chosen / 29 % 4], -kFar[chosen / 29 % 4]}}})
    Check(shapes, placing);
  return 0;
}
