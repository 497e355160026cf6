#include "platform/host/suites/pathfinder.h"

#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>

#include <cstdint>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/suites/document_access.h"
#include "platform/host/suites/shape_union.h"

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
    if (straight && a.p.h == b.p.h && a.p.v == b.p.v) continue;  // a repeated anchor adds no curve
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

// What the unite takes from its input art, in document order: the shapes (a path, or a compound
// path as one shape under its fill rule) with the art each came from, every path in them (the
// first gives the result's style), and the path and compound path art itself, area or none. Other
// art (symbol instances, plug-in art) is not taken: it stays where it is, unchanged.
struct Taken {
  std::vector<FilledShape> shapes;
  std::vector<sdk::ArtHandle> shapeArts, paths, arts;
};

void collectShapes(const doc::Document& d, sdk::ArtHandle art, Taken& taken) {
  const doc::ArtType type = d.type(art);
  if (type == doc::ArtType::kPath || type == doc::ArtType::kCompoundPath) {
    std::vector<sdk::ArtHandle> members;
    collectPaths(d, art, members);
    FilledShape shape{{}, d.pathStyle(art).evenOdd};
    for (sdk::ArtHandle path : members)
      if (auto piece = outline(d.segments(path))) shape.outlines.push_back(std::move(*piece));
    taken.paths.insert(taken.paths.end(), members.begin(), members.end());
    taken.arts.push_back(art);
    if (shape.outlines.empty()) return;
    taken.shapes.push_back(std::move(shape));
    taken.shapeArts.push_back(art);
    return;
  }
  if (type != doc::ArtType::kGroup) return;
  for (sdk::ArtHandle child : d.children(art)) collectShapes(d, child, taken);
}

// Removes the groups inside `art` that the unite left empty, and `art` itself when it is one.
void disposeEmptyGroups(doc::Document& d, sdk::ArtHandle art) {
  if (d.type(art) != doc::ArtType::kGroup) return;
  for (sdk::ArtHandle child : d.children(art)) disposeEmptyGroups(d, child);
  if (d.firstChild(art) == nullptr) d.dispose(art);
}

// The warning for shapes the unite left out, each named by its art's name or else by where it lies.
std::string unheldWarning(const doc::Document& d, const std::vector<FilledShape>& shapes,
                          const std::vector<sdk::ArtHandle>& shapeArts, const std::vector<std::size_t>& unheld) {
  constexpr std::size_t kNamed = 10;
  std::ostringstream text;
  text.imbue(std::locale::classic());  // a place reads the same whatever the process's locale
  text.precision(6);
  text << "The unite left out " << unheld.size() << (unheld.size() == 1 ? " shape" : " shapes")
       << " too small to hold at " << (unheld.size() == 1 ? "its place" : "their places")
       << " beside the shapes it overlaps:";
  for (std::size_t k = 0; k < unheld.size() && k < kNamed; ++k) {
    const std::string name = d.name(shapeArts[unheld[k]]);
    text << (k == 0 ? " " : ", ");
    if (!name.empty()) {
      text << '"' << name << '"';
    } else {
      const Geom::Rect box = *shapes[unheld[k]].outlines.boundsFast();
      text << "the " << (shapes[unheld[k]].outlines.size() > 1 ? "compound path" : "path") << " at (" << box.left()
           << ", " << box.top() << ")";
    }
  }
  if (unheld.size() > kNamed) text << " and " << unheld.size() - kNamed << " more";
  text << '.';
  return text.str();
}

sdk::ErrorCode unite(const sdk::PathfinderOptions* options, sdk::ArtHandle* arts, int32_t count) {
  if (options == nullptr || arts == nullptr || count <= 0) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    Taken taken;
    for (int32_t i = 0; i < count; ++i) collectShapes(d, arts[i], taken);
    const UnitedShapes found = uniteShapes(taken.shapes);
    if (!found.unheld.empty())
      HostApp::current()->alerts().showAlert("warning",
                                             unheldWarning(d, taken.shapes, taken.shapeArts, found.unheld));
    const Geom::PathVector& united = found.outlines;
    if (united.empty()) return;
    const doc::PathStyle style = d.pathStyle(taken.paths.front());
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
    for (sdk::ArtHandle art : taken.arts) d.dispose(art);
    for (int32_t i = 0; i < count; ++i)
      if (d.isValid(arts[i])) disposeEmptyGroups(d, arts[i]);
  });
}

constexpr sdk::PathfinderSuite kPathfinderSuite{unite};

}  // namespace

const sdk::PathfinderSuite& pathfinderSuiteTable() { return kPathfinderSuite; }

}  // namespace host
