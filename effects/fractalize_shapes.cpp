/*
 * Turns the built-in generator shapes, each kept as path-operator text, into path segments, then
 * flips and scales them by the fractalize parameters. ParseGeneratorText hands numbers and
 * one-letter operators to a ShapeBuilder, which holds the pending anchor and its handles and
 * writes each finished segment into the caller's array. The builder also sets the count when it
 * reaches a paint operator. Callers parse twice: first with no array to learn the count, then with
 * an array of that size, because writes stop at the count passed in. ParseGeneratorShape then
 * mirrors the shape (only where the table marks it) and scales its height.
 */
#include "effects/fractalize_shapes.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "presets/leading_number.h"

namespace kaleidon {
namespace {

using sdk::PathSegment;
using sdk::RealPoint;

struct GeneratorShape {
  const char* name;
  const char* text;  // the path lines, then the end-of-file line
  // Nonzero when the vertical reverse flag may mirror this shape; ParseGeneratorShape ignores that
  // flag for shapes marked 0.
  int32_t flipMark;
};

constexpr GeneratorShape kShapes[kGeneratorShapeCount] = {
    {"直角二等辺三角形", "84.9849 602.5654 m\n155.6948 673.2764 L\n226.4058 602.5654 L\nS\n%%EOF\n", 0},
    {"直角三角形１", "129.6089 553.6523 m\n204.6089 596.9531 l\n229.6089 553.6523 l\nB\n%%EOF\n", 1},
    {"直角三角形２", "122 533 m\n222 583 l\n222 533 l\nS\n%%EOF\n", 1},
    {"正三角形１", "124.1738 529.7393 m\n174.1738 616.3418 l\n224.1733 529.7393 l\nS\n%%EOF\n", 0},
    {"正三角形２",
     "124.1738 529.7393 m\n174.1738 616.3418 l\n224.1733 529.7393 l\n324.1738 529.7393 l\nS\n%%EOF\n", 1},
    {"正三角形３",
     "69.8262 578.6523 m\n99.8262 578.6523 L\n114.8262 604.6328 L\n129.8262 578.6519 L\n159.8262 578.6519 l\nS\n"
     "%%EOF\n",
     0},
    {"台形１", "66.5654 558 m\n116.5654 644.6025 l\n216.5654 644.6025 l\n266.5654 558 l\nS\n%%EOF\n", 0},
    {"台形２",
     "66.5654 558 m\n116.5654 644.6025 l\n216.5654 644.6025 l\n266.5654 558 l\n366.5654 558 l\nS\n%%EOF\n", 1},
    {"台形３",
     "-33.4346 558 m\n66.5654 558 l\n116.5654 644.6025 l\n216.5654 644.6025 l\n266.5654 558 l\n366.5654 558 l\nS\n"
     "%%EOF\n",
     0},
    {"正方形１", "141.5654 487.3477 m\n141.5654 587.3477 l\n241.5654 587.3477 l\n241.5654 487.3477 l\nS\n%%EOF\n", 0},
    {"正方形２",
     "114.3911 535.1738 m\n114.3911 635.1738 l\n214.3911 635.1738 l\n214.3911 535.1738 l\n314.3906 535.1738 l\nB\n"
     "%%EOF\n",
     1},
    {"正方形３",
     "60.0435 589.522 m\n90.0435 589.522 l\n90.0435 619.522 l\n120.0435 619.522 l\n120.0435 589.522 l\n"
     "150.0435 589.522 l\nS\n%%EOF\n",
     0},
    {"逆正三角形",
     "66.5654 558 m\n166.5654 558 l\n116.5654 644.6025 l\n216.5654 644.6025 l\n166.5654 558 l\n266.5654 558 l\nS\n"
     "%%EOF\n",
     0},
    {"半円",
     "110.0435 565.6089 m\n110.0435 593.2231 132.4292 615.6089 160.0435 615.6089 c\n"
     "187.6577 615.6089 210.0435 593.2231 210.0435 565.6089 c\nB\n%%EOF\n",
     0},
};

constexpr std::size_t kMaxTokenLength = 255;
constexpr std::size_t kMaxOperands = 20;

// The path state the operators build, and where they write.
class ShapeBuilder {
 public:
  // `count` is both the capacity on entry and the result on exit; with no array nothing is
  // written, but the count is still produced.
  ShapeBuilder(PathSegment* segments, int16_t& count) : segments_(segments), capacity_(count), count_(count) {
    if (segments_ == nullptr) capacity_ = 0;
  }

  // Past kMaxOperands, each new value overwrites the last slot rather than growing the stack.
  void push(double value) {
    if (operands_.size() < kMaxOperands) {
      operands_.push_back(value);
    } else {
      operands_.back() = value;
    }
  }
  void clearOperands() { operands_.clear(); }

  // An anchor's segment is written only when the next operator supplies its out-handle. So each
  // drawing operator first emits the previous anchor, then starts a new one. Upper-case variants
  // mark that new anchor as a corner.
  void execute(char op) {
    switch (op) {
      case 'm':
        if (!take(2)) return;
        anchor_ = in_ = out_ = point(0);
        corner_ = false;
        index_ = 0;
        return;
      // A line leaves the previous out-handle on its anchor, and the new anchor's handles sit on
      // it too.
      case 'l': case 'L':
        if (!take(2)) return;
        emit(out_);
        next(op == 'L');
        anchor_ = in_ = out_ = point(0);
        return;
      // The first control point becomes the previous anchor's out-handle, the second becomes the
      // new anchor's in-handle, and the third becomes the anchor.
      case 'c': case 'C':
        if (!take(6)) return;
        emit(point(0));
        next(op == 'C');
        in_ = point(2);
        anchor_ = out_ = point(4);
        return;
      // The first control point coincides with the current anchor, so the previous out-handle
      // stays on it.
      case 'v': case 'V':
        if (!take(4)) return;
        emit(anchor_);
        next(op == 'V');
        in_ = point(0);
        anchor_ = out_ = point(2);
        return;
      // The second control point coincides with the end point, so the new anchor's handles sit on
      // it.
      case 'y': case 'Y':
        if (!take(4)) return;
        emit(point(0));
        next(op == 'Y');
        anchor_ = in_ = out_ = point(2);
        return;
      // Example: "122 533 m 222 583 l 222 533 l S" emits segments 0 and 1 at the two lines, then
      // segment 2 here, and sets the count to 3.
      case 'B': case 'F': case 'N': case 'S':
        emit(out_);
        count_ = static_cast<int16_t>(std::min<int32_t>(index_ + 1, INT16_MAX));
        return;
      case 'b': case 'f': case 'n': case 's':
        // The last anchor is the first one again: only its in-handle and corner are kept.
        if (capacity_ > 0) {
          segments_[0].in = in_;
          segments_[0].corner = corner_;
        }
        return;
      default:
        return;
    }
  }

 private:
  // The operator's operands are the last `n` on the stack; too few and it does nothing.
  bool take(std::size_t n) {
    if (operands_.size() < n) return false;
    taken_ = operands_.data() + (operands_.size() - n);
    return true;
  }
  RealPoint point(std::size_t i) const { return {taken_[i], taken_[i + 1]}; }
  // Out-of-range indexes and a zero capacity drop the write silently, so the counting pass and a
  // short array are both harmless.
  void emit(RealPoint out) {
    if (index_ >= 0 && index_ < capacity_) segments_[index_] = {anchor_, in_, out, corner_};
  }
  void next(bool corner) {
    if (index_ < INT16_MAX) ++index_;
    corner_ = corner;
  }

  PathSegment* segments_;
  int32_t capacity_;
  int16_t& count_;
  std::vector<double> operands_;
  const double* taken_ = nullptr;
  RealPoint anchor_{}, in_{}, out_{};
  bool corner_ = false;
  int32_t index_ = 0;
};

bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }
bool IsSeparator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '%'; }

RealPoint Scaled(RealPoint p, RealPoint origin, double sx, double sy) {
  return {(p.h - origin.h) * sx, (p.v - origin.v) * sy};
}

}  // namespace

// Out-of-range rows, such as 0 or one past kGeneratorShapeCount, fall back to the first shape.
int32_t GeneratorRow(int32_t generator) {
  return generator >= 1 && generator <= kGeneratorShapeCount ? generator : 1;
}

const char* GeneratorShapeName(int32_t generator) { return kShapes[GeneratorRow(generator) - 1].name; }

bool GeneratorHasFlipMark(int32_t generator) { return kShapes[GeneratorRow(generator) - 1].flipMark != 0; }

// Only one-character words are run as operators. Every word, run or not, clears the operand stack,
// so numbers never carry over to a later operator.
void ParseGeneratorText(std::string_view text, PathSegment* segments, int16_t& count) {
  ShapeBuilder builder(segments, count);
  std::string number;
  std::string word;
  const auto endToken = [&] {
    if (!number.empty()) {
      // Single precision, as the text form was written.
      builder.push(static_cast<double>(ReadLeadingReal<float>(number).value));
      number.clear();
    }
    if (word.empty()) return false;
    if (word.size() == 1) builder.execute(word[0]);
    builder.clearOperands();
    word.clear();
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsNumberChar(c)) {
      if (number.size() < kMaxTokenLength) number += c;
    } else if (IsSeparator(c)) {
      const bool hadWord = endToken();
      // A '%' that does not directly follow a word starts either the end-of-file marker, which
      // stops parsing, or a comment that is skipped to its line end.
      if (c != '%' || hadWord) continue;
      if (text.substr(i + 1, 4) == "%EOF") return;
      const std::size_t lineEnd = text.find('\n', i);
      if (lineEnd == std::string_view::npos) return;
      i = lineEnd;
    } else if (c == '(') {
      number.clear();
      builder.clearOperands();
      for (++i; i < text.size() && text[i] != ')'; ++i)
        if (text[i] == '\\') ++i;
    } else if (word.size() < kMaxTokenLength) {
      word += c;
    }
  }
  endToken();
}

sdk::ErrorCode ParseGeneratorShape(const FractalizeParams& params, PathSegment* segments, int16_t& count) {
  const int32_t row = GeneratorRow(params.generator);
  ParseGeneratorText(kShapes[row - 1].text, segments, count);
  // Called without an array, only the count is wanted, so no flip or scale is applied.
  if (segments == nullptr || count <= 0) return sdk::kNoError;
  double h = params.genHeight / 100;
  if (params.reverseH != 0) h = -h;
  const std::span<PathSegment> shape(segments, static_cast<std::size_t>(count));
  // Mirrors x about the first anchor, swaps each in- and out-handle, and reverses the order, so
  // the mirrored shape still runs from its new first anchor. Example: (122,533), (222,583),
  // (222,533) become (-100,0), (-100,50), (0,0).
  if (kShapes[row - 1].flipMark != 0 && params.reverseV != 0) {
    const RealPoint origin = shape.front().p;
    for (PathSegment& s : shape) {
      const RealPoint in = s.in;
      s.p = Scaled(s.p, origin, -1, 1);
      s.in = Scaled(s.out, origin, -1, 1);
      s.out = Scaled(in, origin, -1, 1);
    }
    std::reverse(shape.begin(), shape.end());
  }
  // Scales y about the (possibly new) first anchor. A genHeight of 50 with reverseH set gives h =
  // -0.5, so a point 50 above the origin ends 25 below it.
  if (h != 1) {
    const RealPoint origin = shape.front().p;
    for (PathSegment& s : shape) {
      s.p = Scaled(s.p, origin, 1, h);
      s.in = Scaled(s.in, origin, 1, h);
      s.out = Scaled(s.out, origin, 1, h);
    }
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
