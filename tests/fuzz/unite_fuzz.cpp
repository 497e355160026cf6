// Any bytes make up to three shapes of up to three outlines of lines and cubics, each shape under
// its own fill rule, crossing themselves and each other as they come (a coordinate byte of 255 is
// the one before it moved by 1e-7 pt, so that curves shorter than the grid come too): their union
// covers, at every point of a grid across them farther than 0.05 pt from their curves, what the
// shapes cover there, under either fill rule of the result.
#include <2geom/bezier-curve.h>
#include <2geom/path.h>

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
  Geom::Point last(bytes.coordinate(0), bytes.coordinate(0));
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

bool Inside(const Geom::PathVector& outlines, Geom::Point p, bool evenOdd) {
  int winding = 0;
  for (const Geom::Path& path : outlines) winding += path.winding(p);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  std::vector<host::FilledShape> shapes(1 + bytes.next() % 3);
  for (host::FilledShape& shape : shapes) {
    const std::uint8_t flags = bytes.next();
    shape.evenOdd = flags % 2 != 0;
    for (int k = 0; k <= (flags / 2) % 3; ++k) shape.outlines.push_back(Outline(bytes));
  }
  const host::UnitedShapes united = host::uniteShapes(shapes);
  std::vector<bool> held(shapes.size(), true);
  for (const std::size_t s : united.unheld) held[s] = false;
  constexpr int kSamples = 32;
  constexpr double kReach = 0.05;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const Geom::Point p(-64 + 128 * (i + 0.5) / kSamples, -64 + 128 * (j + 0.5) / kSamples);
      bool covered = false, unheld = false;
      for (std::size_t s = 0; s < shapes.size(); ++s)
        if (Inside(shapes[s].outlines, p, shapes[s].evenOdd)) (held[s] ? covered : unheld) = true;
      if (unheld && !covered) continue;
      const bool nonzero = Inside(united.outlines, p, false), evenOdd = Inside(united.outlines, p, true);
      if ((nonzero == covered && evenOdd == covered) || NearCurve(shapes, p, kReach)) continue;
      std::fprintf(stderr, "at (%g, %g) the shapes %s, the union under nonzero %s, under even-odd %s\n", p.x(), p.y(),
                   covered ? "cover" : "leave it", nonzero ? "covers" : "leaves it", evenOdd ? "covers" : "leaves it");
      std::abort();
    }
  return 0;
}
