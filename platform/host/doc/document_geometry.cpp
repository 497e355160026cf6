#include "platform/host/doc/document.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "platform/host/doc/document_state.h"
#include "platform/host/doc/geometry.h"
#include "platform/host/doc/text_layout.h"

namespace host::doc {

namespace {

// Adds `style` with its gradient and pattern paint moved by `m` as `paint` asks to `moved`, under
// `id`; adds nothing where nothing it asks for moves (most paths' paint is plain colour, which no
// matrix moves). False when a moved paint's matrix would overflow.
bool movePaint(Id id, const PathStyle& style, const sdk::RealMatrix& m, const PaintToMove& paint,
               std::vector<std::pair<Id, PathStyle>>& moved) {
  const auto movedBy = [&](const Color& color, bool patterns) {
    return (paint.gradients && std::holds_alternative<GradientRef>(color)) ||
           (patterns && std::holds_alternative<PatternRef>(color));
  };
  if (!movedBy(style.fill.color, paint.fillPatterns) && !movedBy(style.stroke.color, paint.strokePatterns)) return true;
  const auto move = [&](Color& color, bool patterns) {
    if (auto* g = std::get_if<GradientRef>(&color); g && paint.gradients) {
      g->matrix = concatMatrices(g->matrix, m);
      return isFinite(g->matrix);
    }
    if (auto* p = std::get_if<PatternRef>(&color); p && patterns) {
      p->matrix = concatMatrices(p->matrix, m);
      return isFinite(p->matrix);
    }
    return true;
  };
  PathStyle result = style;
  if (!move(result.fill.color, paint.fillPatterns) || !move(result.stroke.color, paint.strokePatterns)) return false;
  if (!(result == style)) moved.emplace_back(id, std::move(result));
  return true;
}

// The text frame moved by `m`: its matrix, its runs' stroke widths as `strokeScale` asks against
// the scale the matrix gives them, and the paint `paint` names; none where a number overflows.
std::optional<TextFrame> transformedText(const TextFrame& text, const sdk::RealMatrix& m, double strokeScale,
                                         const PaintToMove& paint) {
  TextFrame moved = text;
  moved.matrix = concatMatrices(text.matrix, m);
  if (!isFinite(moved.matrix)) return std::nullopt;
  const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  const double widths = strokeScale == scale || scale == 0 ? 1 : strokeScale / scale;
  for (TextRun& run : moved.runs) {
    std::vector<std::pair<Id, PathStyle>> styles;
    if (!movePaint(0, run.style, m, paint, styles)) return std::nullopt;
    if (!styles.empty()) run.style = std::move(styles.front().second);
    run.style.stroke.width *= widths;
    if (!std::isfinite(run.style.stroke.width)) return std::nullopt;
  }
  return moved;
}

// The walk of Document::Impl::addBounds.
using Linear = std::tuple<Id, double, double, double, double>;  // a symbol's art and a linear map
// Art waiting in a frame: `art`, then its next siblings when `siblings` says so (those that
// clip alone when `clippingOnly`). A group waits as its first child, so what waits grows with
// the depth of the art, not with the size of its groups.
struct Waiting {
  Id art;
  bool siblings = false, clippingOnly = false;
};
// Everything a frame measures goes through its one matrix.
struct Frame {
  Linear measured;
  sdk::RealMatrix matrix;
  BoundsBuilder bounds;
  std::vector<Waiting> pending;
};

// What art that holds no other art paints: a path's curves (or its stroke's outline), text's
// lines, an image's rectangle.
void addLeafBounds(BoundsBuilder& bounds, const ArtRecord& record, const sdk::RealMatrix& m, bool withStroke,
                   std::vector<sdk::PathSegment>& scratch) {
  if (record.type == ArtType::kPath) {
    const PathStyle& style = record.style().get();
    const auto& segments = record.segments().view(scratch);
    if (withStroke && style.strokePaint)
      addStrokedPath(bounds, segments, record.closed, style.stroke, m);
    else
      addPathCurves(bounds, segments, record.closed, m);
    return;
  }
  const ArtExtras& extras = record.extras.get();
  if (record.type == ArtType::kTextFrame) {
    if (extras.text)
      if (const auto box = textBox(*extras.text, m)) bounds.addRect(*box);
    return;
  }
  const Image& image = *extras.image;
  const sdk::RealMatrix placed = concatMatrices(extras.matrix, m);
  for (const double x : {image.x, image.x + image.width})
    for (const double y : {image.y, image.y + image.height}) bounds.addPoint(transformPoint(placed, {x, y}));
}

}  // namespace

// A symbol's bounds under one linear map are found once and moved by each instance's
// translation, so that symbols shown many times, or nested so that their instances multiply,
// cost their own art rather than every copy drawn. A frame measures one symbol's art under one
// linear map (the first frame the art asked for); an instance whose symbol is not measured yet
// waits in its frame until it is.
void Document::Impl::addBounds(BoundsBuilder& builder, Id id, const sdk::RealMatrix& matrix, bool withStroke) const {
  std::map<Linear, std::optional<sdk::RealRect>> known;
  std::vector<sdk::PathSegment> scratch;
  std::vector<Frame> frames;
  frames.push_back({{}, matrix, {}, {{id}}});
  while (frames.size() > 1 || !frames.back().pending.empty()) {
    if (frames.back().pending.empty()) {
      known.emplace(frames.back().measured, frames.back().bounds.rect());
      frames.pop_back();
      continue;
    }
    Frame& frame = frames.back();
    const Waiting at = frame.pending.back();
    if (const Id after = at.siblings ? get(at.art).next() : 0) frame.pending.back().art = after;
    else frame.pending.pop_back();
    if (at.clippingOnly && !isClipping(at.art)) continue;
    const Id next = at.art;
    const sdk::RealMatrix m = frame.matrix;
    const ArtRecord& record = get(next);
    switch (record.type) {
      case ArtType::kGroup:
      case ArtType::kCompoundPath: {
        if (const Id first = record.firstChild())
          frame.pending.push_back({first, true, record.clipGroup && hasClippingChild(next)});
        break;
      }
      case ArtType::kPluginArt:
        frame.pending.push_back({record.resultGroup()});
        break;
      case ArtType::kPath:
      case ArtType::kTextFrame:
      case ArtType::kPlaced:
      case ArtType::kRaster:
        addLeafBounds(frame.bounds, record, m, withStroke, scratch);
        break;
      case ArtType::kSymbolInstance: {
        const SymbolRecord* symbol = findSymbol(record.extras.get().symbol);
        if (!symbol) break;
        const Id art = symbol->art;
        const sdk::RealMatrix placed = concatMatrices(record.extras.get().matrix, m);
        const Linear linear{art, placed.a, placed.b, placed.c, placed.d};
        if (auto found = known.find(linear); found != known.end()) {
          if (const auto& r = found->second)
            frame.bounds.addRect({r->left + placed.tx, r->top + placed.ty, r->right + placed.tx, r->bottom + placed.ty});
          break;
        }
        // A symbol that shows itself (which no reader makes) adds nothing more.
        if (std::any_of(frames.begin() + 1, frames.end(), [&](const Frame& f) { return f.measured == linear; })) break;
        frame.pending.push_back({next});  // again once the symbol is measured
        frames.push_back({linear, {placed.a, placed.b, placed.c, placed.d, 0, 0}, {}, {{art}}});
        break;
      }
    }
  }
  if (auto r = frames.back().bounds.rect()) builder.addRect(*r);
}

bool Document::Impl::hasClippingChild(Id group) const {
  for (Id child = get(group).firstChild(); child; child = get(child).next())
    if (isClipping(child)) return true;
  return false;
}

// Whether transforming the art leaves every coordinate, stroke width and matrix in it finite,
// with the styles whose paint `paint` moves, in the order transformArt meets their paths; checked
// before anything changes, so a transform that would overflow changes nothing. One walk checks
// all: a walk of a large group finds most of it out of the cache again.
bool Document::Impl::transformsFinite(Id id, const sdk::RealMatrix& m, double strokeScale, const PaintToMove& paint,
                                      std::vector<std::pair<Id, PathStyle>>& movedPaint) const {
  return forEachToTransform(id, [&](Id art, const ArtRecord& record) {
    switch (record.type) {
      case ArtType::kPath: {
        const PathStyle& style = record.style().get();
        return std::isfinite(style.stroke.width * strokeScale) &&
               (!paint.any() || movePaint(art, style, m, paint, movedPaint)) && record.segments().transformsFinite(m);
      }
      case ArtType::kSymbolInstance:
      case ArtType::kPlaced:
      case ArtType::kRaster:
        return isFinite(concatMatrices(record.extras.get().matrix, m));
      case ArtType::kTextFrame: {
        const auto& text = record.extras.get().text;
        return !text || transformedText(*text, m, strokeScale, paint).has_value();
      }
      default:
        return true;
    }
  });
}

// `movedPaint` as transformsFinite answered it.
void Document::Impl::transformArt(Id id, const sdk::RealMatrix& m, double strokeScale, const PaintToMove& paintToMove,
                                  std::span<std::pair<Id, PathStyle>> movedPaint) {
  auto paint = movedPaint.begin();
  forEachToTransform(id, [&](Id art, const ArtRecord& record) {
    if (record.type == ArtType::kPath) {
      ArtRecord& path = edit(art);
      path.segments().transform(m, recentMoves);
      const bool painted = paint != movedPaint.end() && paint->first == art;
      if (painted || strokeScale != 1) {
        PathStyle style = painted ? std::move((paint++)->second) : path.style().get();
        style.stroke.width *= strokeScale;
        path.style().set(recentStyles.share(style, checkedBefore));
      }
    } else if (record.type == ArtType::kSymbolInstance || record.isImage()) {
      ArtExtras& instance = edit(art).extras.forWrite();
      instance.matrix = concatMatrices(instance.matrix, m);
    } else if (record.type == ArtType::kTextFrame && record.extras.get().text) {
      const auto moved = transformedText(*record.extras.get().text, m, strokeScale, paintToMove);
      edit(art).extras.forWrite().text = std::make_shared<const TextFrame>(*moved);
    }
    return true;
  });
}

// ---- Geometry

std::optional<sdk::RealRect> Document::bounds(ArtHandle art, const sdk::RealMatrix* matrix, bool withStroke) const {
  if (matrix) requireFinite(isFinite(*matrix), "a matrix");
  BoundsBuilder builder;
  impl_->addBounds(builder, toId(art), matrix ? *matrix : sdk::RealMatrix{}, withStroke);
  // Finite art under a finite matrix can still overflow.
  if (builder.rect()) requireFinite(isFinite(*builder.rect()), "the bounds");
  return builder.rect();
}

void Document::transform(ArtHandle art, const sdk::RealMatrix& matrix, double strokeScale, PaintToMove paint) {
  requireFinite(isFinite(matrix) && std::isfinite(strokeScale), "a matrix and its line scale");
  std::vector<std::pair<Id, PathStyle>> movedPaint;
  requireFinite(impl_->transformsFinite(toId(art), matrix, strokeScale, paint, movedPaint),
                "transformed coordinates and paint");
  impl_->transformArt(toId(art), matrix, strokeScale, paint, movedPaint);
  // Art with effects inside moved too: its look is made again, before the looks of the art that
  // holds it, which show it.
  if (impl_->state.withEffects.size() != 0) {
    std::vector<Id> inside;
    impl_->forEachToTransform(toId(art), [&](Id member, const ArtRecord& record) {
      if (member != toId(art) && !record.extras.get().effects.empty()) inside.push_back(member);
      return true;
    });
    for (auto member = inside.rbegin(); member != inside.rend(); ++member) impl_->notifyEffectArt(*member, true);
  }
  impl_->notifyEdit(toId(art));
}

void Document::transformPaint(ArtHandle art, const sdk::RealMatrix& matrix, PaintToMove paint) {
  requireFinite(isFinite(matrix), "a matrix");
  Id id = toId(art);
  // Checked for every path before any changes, so an overflow changes nothing. Only the styles the
  // matrix moves are copied.
  std::vector<std::pair<Id, PathStyle>> styles;
  impl_->forEachToTransform(id, [&](Id member, const ArtRecord& record) {
    if (record.type == ArtType::kPath)
      requireFinite(movePaint(member, record.style().get(), matrix, paint, styles), "a transformed paint");
    return true;
  });
  for (const auto& [path, style] : styles) impl_->edit(path).style().set(impl_->recentStyles.share(style, checkedBefore));
  if (!styles.empty()) impl_->notifyEdit(id);
}

}  // namespace host::doc
