#include "platform/host/suites/pathfinder.h"

#include <2geom/bezier-curve.h>
#include <2geom/intersection-graph.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>

#include <optional>
#include <vector>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

Geom::Point toGeom(const sdk::RealPoint& p) { return {p.h, p.v}; }
sdk::RealPoint toSdk(const Geom::Point& p) { return {p.x(), p.y()}; }

// The closed outline of a path's segments; nothing for a path without an area.
std::optional<Geom::Path> outline(const std::vector<sdk::PathSegment>& segments) {
  if (segments.size() < 2) return std::nullopt;
  Geom::Path path(toGeom(segments[0].p));
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const sdk::PathSegment& a = segments[i];
    const sdk::PathSegment& b = segments[(i + 1) % segments.size()];
    const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
    if (straight)
      path.appendNew<Geom::LineSegment>(toGeom(b.p));
    else
      path.appendNew<Geom::CubicBezier>(toGeom(a.out), toGeom(b.in), toGeom(b.p));
  }
  path.close(true);
  return path;
}

// The segments of a closed outline: each curve starts at a segment, whose out-handle and the next
// segment's in-handle are the curve's inner control points.
std::vector<sdk::PathSegment> segmentsOf(const Geom::Path& path) {
  struct Piece {
    Geom::Point start, out, in;
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < path.size_closed(); ++i) {
    const Geom::Curve& curve = path[i];
    if (curve.isDegenerate()) continue;
    Piece piece{curve.initialPoint(), curve.initialPoint(), curve.finalPoint()};
    if (const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&curve); bezier != nullptr) {
      const Geom::Point p0 = bezier->controlPoint(0), p3 = bezier->finalPoint();
      if (bezier->order() == 3) {
        piece.out = bezier->controlPoint(1);
        piece.in = bezier->controlPoint(2);
      } else if (bezier->order() == 2) {
        // Degree elevation keeps a quadratic's shape.
        const Geom::Point p1 = bezier->controlPoint(1);
        piece.out = p0 + (p1 - p0) * (2.0 / 3);
        piece.in = p3 + (p1 - p3) * (2.0 / 3);
      }
    }
    pieces.push_back(piece);
  }
  std::vector<sdk::PathSegment> segments(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    segments[k].p = toSdk(pieces[k].start);
    segments[k].out = toSdk(pieces[k].out);
    segments[(k + 1) % pieces.size()].in = toSdk(pieces[k].in);
  }
  return segments;
}

// The paths inside the art, in document order.
void collectPaths(const doc::Document& d, sdk::ArtHandle art, std::vector<sdk::ArtHandle>& paths) {
  if (d.type(art) == doc::ArtType::kPath) {
    paths.push_back(art);
    return;
  }
  if (d.type(art) == doc::ArtType::kPluginArt) return;
  for (sdk::ArtHandle child : d.children(art)) collectPaths(d, child, paths);
}

// Unites shape by shape. A pair the boolean operation cannot resolve stays as two outlines.
Geom::PathVector unionOf(const std::vector<Geom::Path>& outlines) {
  Geom::PathVector united;
  for (const Geom::Path& next : outlines) {
    Geom::PathVector shape(next);
    if (united.empty()) {
      united = shape;
      continue;
    }
    Geom::PathIntersectionGraph graph(united, shape);
    if (graph.valid()) {
      united = graph.getUnion();
    } else {
      united.push_back(next);
    }
  }
  return united;
}

sdk::ErrorCode unite(const sdk::PathfinderOptions* options, sdk::ArtHandle* arts, int32_t count) {
  if (options == nullptr || arts == nullptr || count <= 0) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    std::vector<sdk::ArtHandle> paths;
    for (int32_t i = 0; i < count; ++i) collectPaths(d, arts[i], paths);
    std::vector<Geom::Path> outlines;
    for (sdk::ArtHandle path : paths)
      if (auto shape = outline(d.segments(path))) outlines.push_back(std::move(*shape));
    if (outlines.empty()) return;
    const doc::PathStyle style = d.pathStyle(paths.front());
    const Geom::PathVector united = unionOf(outlines);
    const bool compound = united.size() > 1;
    const sdk::ArtHandle result =
        d.newArt(compound ? doc::ArtType::kCompoundPath : doc::ArtType::kPath, doc::PaintOrder::kAbove, arts[0]);
    for (const Geom::Path& piece : united) {
      const sdk::ArtHandle path =
          compound ? d.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnBottom, result) : result;
      d.setSegments(path, segmentsOf(piece));
      d.setClosed(path, true);
    }
    d.setPathStyle(result, style);
    for (int32_t i = 0; i < count; ++i) d.dispose(arts[i]);
  });
}

constexpr sdk::PathfinderSuite kTable{unite};

}  // namespace

const sdk::PathfinderSuite& pathfinderSuiteTable() { return kTable; }

}  // namespace host
