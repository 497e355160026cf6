#include "platform/host/io/svg_geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/host/doc/geometry.h"
#include "platform/host/io/files.h"

namespace host::io::svg {

namespace {

using sdk::RealPoint;

// The length of the handles of a quarter ellipse.
constexpr double kKappa = 0.5522847498307936;

RealPoint add(RealPoint a, RealPoint b) { return {a.h + b.h, a.v + b.v}; }
RealPoint sub(RealPoint a, RealPoint b) { return {a.h - b.h, a.v - b.v}; }
RealPoint scale(RealPoint a, double s) { return {a.h * s, a.v * s}; }
RealPoint lerp(RealPoint a, RealPoint b, double t) { return add(a, scale(sub(b, a), t)); }

// Character classes of path data and number lists, one lookup for each character read.
enum : uint8_t { kSeparator = 1, kNumberStart = 2, kLetter = 4 };
constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> c{};
  for (int ch : {' ', '\t', '\n', '\r', '\f', ','}) c[ch] = kSeparator;
  for (int ch = '0'; ch <= '9'; ++ch) c[ch] = kNumberStart;
  for (int ch : {'-', '+', '.'}) c[ch] = kNumberStart;
  // Path commands are ASCII letters, whatever the locale.
  for (int ch = 'a'; ch <= 'z'; ++ch) c[ch] = kLetter;
  for (int ch = 'A'; ch <= 'Z'; ++ch) c[ch] = kLetter;
  return c;
}();
uint8_t classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
// What may go on after a number's whole part: its decimals or exponent.
constexpr std::array<bool, 256> kGoesOn = [] {
  std::array<bool, 256> c{};
  for (int ch : {'.', 'e', 'E'}) c[ch] = true;
  return c;
}();

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Kept out of line and out of the parsing loops, which keep their reading position in a register.
[[noreturn, gnu::noinline, gnu::cold]] void fail(const char* begin, const char* at, const std::string& what) {
  throw GeometryError(what + " at character " + std::to_string(at - begin + 1));
}

// Text to read, copied with a '\0' after it (as a std::string holds it): no class above takes
// that, so it ends every scan with no test of the end for each character.
struct Text {
  explicit Text(const std::string& copy) : begin(copy.data()), end(copy.data() + copy.size()) {}
  const char* begin;
  const char* end;
};

const char* skipSeparators(const char* p) {
  while (classOf(*p) == kSeparator) ++p;
  return p;
}

struct Reading {
  double value;
  const char* next;
};

// Any number readDouble takes, a leading '+' too, from `p` (at no separator).
[[gnu::noinline]] Reading readAnyNumber(Text text, const char* p) {
  const char* const first = *p == '+' ? p + 1 : p;
  double value = 0;
  auto [next, ec] = readDouble(first, text.end, value);
  if (ec != std::errc() || next == first || (first != p && *first == '-')) fail(text.begin, p, "a number expected");
  if (!std::isfinite(value)) fail(text.begin, next, "number out of range");
  return {value, next};
}

// The number after the separators at `at`, which it moves past it. Plain decimals, as most
// numbers in path data are, are read here; the rest by readAnyNumber. Inline, so that `at` stays
// in a register of the caller.
[[gnu::always_inline]] inline double readNumber(const char*& at, Text text) {
  const char* const start = skipSeparators(at);
  const char* p = start;
  // A branch, where a sum would make every later character's load wait for this comparison.
  bool negative = false;
  if (*p == '-') [[unlikely]] {
    negative = true;
    ++p;
  }
  uint64_t digits = 0;
  const char* const whole = p;
  for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) digits = digits * 10 + digit;
  unsigned long count = static_cast<unsigned long>(p - whole);
  unsigned long decimals = 0;
  bool exponent = false;
  if (kGoesOn[static_cast<unsigned char>(*p)]) {
    if (*p == '.') {
      const char* const first = ++p;
      for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
        digits = digits * 10 + digit;
      decimals = static_cast<unsigned long>(p - first);
      count += decimals;
    }
    exponent = (*p | 0x20) == 'e';
  }
  // Digits exact as a double and a power of ten within the table: one rounding, as from_chars.
  // One comparison tells 1 to 15 digits; a letter with 0x20 set is lower case.
  if (count - 1 >= 15 || exponent) {
    const Reading any = readAnyNumber(text, start);
    at = any.next;
    return any.value;
  }
  // Signed, which converts in one instruction: at most 15 digits.
  const auto exact = static_cast<double>(static_cast<int64_t>(digits));
  const double magnitude = decimals ? exact / kPowersOfTen[decimals] : exact;
  at = p;
  return negative ? -magnitude : magnitude;
}

// An arc flag: a single "0" or "1", which may stand without separator before the next number.
[[gnu::always_inline]] inline bool readFlag(const char*& at, Text text) {
  const char* const p = skipSeparators(at);
  if (*p != '0' && *p != '1') fail(text.begin, p, "an arc flag (0 or 1) expected");
  at = p + 1;
  return *p == '1';
}

// An arc's cubics: at most a turn, so at most four quarter turns.
struct Arc {
  std::array<Cubic, 4> pieces;
  int count = 0;
  bool inRange = true;  // else none: its centre or angles overflow
};

// The elliptical arc from `from` to `to` (SVG's endpoint parameterisation) as cubics of at most a
// quarter turn each. The centre and angles are found on the unit circle the ellipse maps to, so
// that radii far smaller or larger than the chord neither overflow nor vanish.
// Out of line: arcs are rare, and the parsing loop stays small without them.
[[gnu::noinline]] Arc arcCubics(RealPoint from, double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
                                RealPoint to) {
  Arc arc;
  if (from.h == to.h && from.v == to.v) return arc;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  double phi = rotationDegrees * std::numbers::pi / 180;
  double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  double dx = (from.h - to.h) / 2, dy = (from.v - to.v) / 2;
  double x1 = cosPhi * dx + sinPhi * dy;
  double y1 = -sinPhi * dx + cosPhi * dy;
  // Radii too small to reach the end are scaled up until they do; starting the scaling from the
  // half chord gives the same ellipse and keeps tiny radii from overflowing the quotients below.
  double halfChord = std::hypot(x1, y1), larger = std::max(rx, ry);
  if (larger > 0 && larger < halfChord) {
    rx = rx / larger * halfChord;
    ry = ry / larger * halfChord;
  }
  if (rx == 0 || ry == 0 || halfChord == 0) {
    arc.pieces[arc.count++] = {from, to, to};
    return arc;
  }
  double px = x1 / rx, py = y1 / ry;  // the start on the unit circle, relative to the chord's middle
  double d = std::hypot(px, py);
  if (d > 1) {
    rx *= d;
    ry *= d;
    px /= d;
    py /= d;
    d = 1;
  }
  // The centre lies off the chord's middle by `coef` times the chord's normal.
  double coef = std::sqrt(std::max(0.0, (1 - d) * (1 + d))) / d * (largeArc == sweep ? -1 : 1);
  double ux = px - coef * py, uy = py + coef * px;    // the start seen from the centre
  double vx = -px - coef * py, vy = -py + coef * px;  // the end seen from the centre
  double cx1 = coef * rx * py, cy1 = -coef * ry * px;
  double cx = cosPhi * cx1 - sinPhi * cy1 + (from.h + to.h) / 2;
  double cy = sinPhi * cx1 + cosPhi * cy1 + (from.v + to.v) / 2;
  auto angle = [](double ax, double ay, double bx, double by) {
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  };
  double theta1 = angle(1, 0, ux, uy);
  double delta = angle(ux, uy, vx, vy);
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;
  if (!std::isfinite(delta + theta1 + cx + cy + rx + ry)) {
    arc.inRange = false;
    return arc;
  }
  // |delta| is at most a turn; the clamp keeps its rounding within the four pieces.
  int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)), 1, 4);
  double step = delta / pieces;
  double k = 4.0 / 3.0 * std::tan(step / 4);
  auto point = [&](double t) {
    double x = rx * std::cos(t), y = ry * std::sin(t);
    return RealPoint{cosPhi * x - sinPhi * y + cx, sinPhi * x + cosPhi * y + cy};
  };
  auto derivative = [&](double t) {
    double x = -rx * std::sin(t), y = ry * std::cos(t);
    return RealPoint{cosPhi * x - sinPhi * y, sinPhi * x + cosPhi * y};
  };
  RealPoint start = from;
  for (int i = 0; i < pieces; ++i) {
    double t0 = theta1 + i * step, t1 = t0 + step;
    RealPoint end = i + 1 == pieces ? to : point(t1);
    arc.pieces[arc.count++] = {add(start, scale(derivative(t0), k)), sub(end, scale(derivative(t1), k)), end};
    start = end;
  }
  return arc;
}

// A difference of a number from itself is 0 for every finite one and NaN otherwise.
bool isFinite(RealPoint p) { return (p.h - p.h) + (p.v - p.v) == 0; }
// All finite, with one comparison. Summed as a tree, so that the additions need not wait for
// one another.
bool areFinite(RealPoint a, RealPoint b, RealPoint c) {
  return ((a.h - a.h) + (a.v - a.v)) + (((b.h - b.h) + (b.v - b.v)) + ((c.h - c.h) + (c.v - c.v))) == 0;
}

// Both handles out and pointing in opposite directions along one line. Handles on one line
// exactly (as most are) need not be measured.
bool isSmooth(const sdk::PathSegment& s) {
  double ix = s.p.h - s.in.h, iy = s.p.v - s.in.v, ox = s.out.h - s.p.h, oy = s.out.v - s.p.v;
  if (!(ix * ox + iy * oy > 0)) return false;  // a handle not out among them
  const double cross = ix * oy - iy * ox;
  return cross == 0 || std::fabs(cross) <= 1e-9 * std::hypot(ix, iy) * std::hypot(ox, oy);
}

// Path data into `out`, which takes move(start), curve(c1, c2, end) and close() in order. Each
// command reads its sets of arguments in a loop of its own. The lambdas are inlined: called, they
// would take the reading position and the points through memory.
template <typename Out>
void parseInto(Text text, Out& out) {
  const char* const begin = text.begin;
  const char* const end = text.end;
  const char* p = skipSeparators(begin);
  if (p == end) return;
  if (classOf(*p) != kLetter) fail(begin, p, "a path must begin with a move");
  char command = *p++;
  if ((command | 0x20) != 'm') fail(begin, p, "a path must begin with a move");
  RealPoint current, start;
  RealPoint lastControl;  // reflected by S and T
  bool open = false;      // a subpath was begun and not closed since
  char previous = 0;      // the command before, in upper case
  const auto number = [&]() __attribute__((always_inline)) { return readNumber(p, text); };
  // Numbers read are finite; sums and reflections of them can still overflow.
  const auto point = [&](RealPoint base) __attribute__((always_inline)) {
    const double x = number();
    const double y = number();
    const RealPoint q = add(base, RealPoint{x, y});
    if (!isFinite(q)) fail(begin, p, "coordinates out of range");
    return q;
  };
  const auto draw = [&](RealPoint c1, RealPoint c2, RealPoint end) __attribute__((always_inline)) {
    if (!open) {
      // Drawing after "Z" starts a new subpath at the closed one's start.
      out.move(start);
      open = true;
    }
    out.curve(c1, c2, end);
  };
  // After a command's arguments: whether another set follows, else a command or the end.
  const auto repeats = [&]() __attribute__((always_inline)) {
    p = skipSeparators(p);
    if (p == end) return false;
    const uint8_t next = classOf(*p);
    if (next == kNumberStart) return true;
    if (next != kLetter) fail(begin, p, "a number or command expected");
    return false;
  };
  for (;;) {
    const bool relative = command >= 'a';
    // Absolute points add 0 too, which makes -0 +0.
    const auto base = [&]() __attribute__((always_inline)) { return relative ? current : RealPoint{}; };
    switch (command | 0x20) {
      case 'm':
        current = start = point(base());
        out.move(start);
        open = true;
        previous = 'M';
        p = skipSeparators(p);
        // Further pairs are lines; anything else there but a command fails as a number would.
        if (p != end && classOf(*p) != kLetter) {
          command = relative ? 'l' : 'L';
          continue;
        }
        break;
      case 'l':
        do {
          const RealPoint q = point(base());
          draw(current, q, q);
          current = q;
        } while (repeats());
        previous = 'L';
        break;
      case 'h':
      case 'v': {
        const bool horizontal = (command | 0x20) == 'h';
        do {
          const double to = number() + (horizontal ? base().h : base().v);
          const RealPoint q = horizontal ? RealPoint{to, current.v} : RealPoint{current.h, to};
          if (!std::isfinite(to)) fail(begin, p, "coordinates out of range");
          draw(current, q, q);
          current = q;
        } while (repeats());
        previous = horizontal ? 'H' : 'V';
        break;
      }
      case 'c':
        do {
          const RealPoint c1 = point(base()), c2 = point(base()), end = point(base());
          draw(c1, c2, end);
          lastControl = c2;
          current = end;
        } while (repeats());
        previous = 'C';
        break;
      case 's': {
        bool follows = previous == 'C' || previous == 'S';
        do {
          const RealPoint c1 = follows ? sub(scale(current, 2), lastControl) : current;
          const RealPoint c2 = point(base()), end = point(base());
          if (!isFinite(c1)) fail(begin, p, "coordinates out of range");
          draw(c1, c2, end);
          lastControl = c2;
          current = end;
          follows = true;
        } while (repeats());
        previous = 'S';
        break;
      }
      case 'q':
      case 't': {
        const bool smooth = (command | 0x20) == 't';
        bool follows = previous == 'Q' || previous == 'T';
        do {
          const RealPoint q = smooth ? (follows ? sub(scale(current, 2), lastControl) : current) : point(base());
          const RealPoint end = point(base());
          const RealPoint c1 = lerp(current, q, 2.0 / 3), c2 = lerp(end, q, 2.0 / 3);
          if (!areFinite(c1, c2, end)) fail(begin, p, "coordinates out of range");
          draw(c1, c2, end);
          lastControl = q;
          current = end;
          follows = true;
        } while (repeats());
        previous = smooth ? 'T' : 'Q';
        break;
      }
      case 'a':
        do {
          const double rx = number(), ry = number(), rotation = number();
          const bool largeArc = readFlag(p, text), sweep = readFlag(p, text);
          const RealPoint to = point(base());
          // Told, not thrown: a handler here would keep the reading position in memory.
          const Arc arc = arcCubics(current, rx, ry, rotation, largeArc, sweep, to);
          if (!arc.inRange) fail(begin, p, "the arc is out of range");
          for (int i = 0; i < arc.count; ++i) {
            const Cubic& piece = arc.pieces[i];
            if (!areFinite(piece.c1, piece.c2, piece.end)) fail(begin, p, "coordinates out of range");
            draw(piece.c1, piece.c2, piece.end);
          }
          current = to;
        } while (repeats());
        previous = 'A';
        break;
      case 'z':
        if (open) {
          out.close();
          open = false;
        }
        current = start;
        previous = 'Z';
        p = skipSeparators(p);
        if (p != end && classOf(*p) != kLetter) fail(begin, p, "a command expected");
        break;
      default:
        fail(begin, p, std::string("unknown path command '") + command + "'");
    }
    // At a command or the end.
    if (p == end) break;
    command = *p++;
  }
}

// Path data as subpaths of cubics.
struct SubpathsOut {
  std::vector<Subpath> subpaths;
  void move(RealPoint start) { subpaths.push_back({start, {}, false}); }
  void curve(RealPoint c1, RealPoint c2, RealPoint end) { subpaths.back().curves.push_back({c1, c2, end}); }
  void close() { subpaths.back().closed = true; }
};

}  // namespace

// Fills PathSegments through a cursor that, the writer being a local of the reader, stays in a
// register. The matrix is read where the points are mapped: a copy held in registers left too
// few for the reader. Each anchor's corner flag is set when its handle out is known.
class SegmentWriter {
 public:
  explicit SegmentWriter(PathSegments& to)
      : to_(to), at_(to.room_.data() + to.used_), end_(to.room_.data() + to.room_.size()) {}

  void move(RealPoint start) {
    finish();
    if (at_ == end_) grow();
    const RealPoint p = map(start);
    to_.pieces_.push_back({used(), 0, false});
    at_->p = at_->in = at_->out = p;
    at_->corner = true;
    ++at_;
    drawing_ = true;
  }
  [[gnu::always_inline]] void curve(RealPoint c1, RealPoint c2, RealPoint end) {
    if (at_ == end_) grow();
    // Mapped before anything is stored: a store of a coordinate would make the matrix read again.
    const RealPoint out = map(c1), in = map(c2), p = map(end);
    sdk::PathSegment& last = at_[-1];
    last.out = out;
    last.corner = !isSmooth(last);
    // Member by member: a whole segment would be built on the stack first.
    at_->p = p;
    at_->in = in;
    at_->out = p;
    at_->corner = true;  // with no handle out
    ++at_;
  }
  void close() { to_.pieces_.back().closed = true; }
  // Ends the last subpath and leaves the segments in `to`.
  void finish() {
    if (drawing_) {
      drawing_ = false;
      PathSegments::Piece& piece = to_.pieces_.back();
      sdk::PathSegment& first = to_.room_[piece.first];
      const sdk::PathSegment& last = at_[-1];
      if (piece.closed && &last != &first && last.p.h == first.p.h && last.p.v == first.p.v) {
        first.in = last.in;
        first.corner = !isSmooth(first);
        --at_;
      }
      piece.count = used() - piece.first;
    }
    to_.used_ = used();
  }

 private:
  // Inline where the parser adds points: called, the points went through memory in halves.
  [[gnu::always_inline]] RealPoint map(RealPoint p) const {
    const RealPoint q = doc::transformPoint(to_.m_, p);
    return {q.h + 0.0, q.v + 0.0};
  }
  std::size_t used() const { return static_cast<std::size_t>(at_ - to_.room_.data()); }
  void grow() {
    at_ = grown(to_.room_, at_);
    end_ = to_.room_.data() + to_.room_.size();
  }
  // Static, so that the writer's address is taken nowhere and its members can stay in registers.
  [[gnu::noinline]] static sdk::PathSegment* grown(std::vector<sdk::PathSegment>& room, sdk::PathSegment* at) {
    const auto used = static_cast<std::size_t>(at - room.data());
    room.resize(std::max<std::size_t>(64, 2 * used));
    return room.data() + used;
  }

  PathSegments& to_;
  sdk::PathSegment* at_;
  sdk::PathSegment* end_;
  bool drawing_ = false;  // a subpath begun and not finished
};

std::vector<Subpath> parsePathData(std::string_view data) {
  const std::string copy(data);
  SubpathsOut out;
  parseInto(Text(copy), out);
  return std::move(out.subpaths);
}

// Flattened: the reader and its writer in one function, the writer's members become locals.
[[gnu::flatten]] void parsePathData(std::string_view data, PathSegments& out) {
  out.text_.assign(data);
  SegmentWriter writer(out);
  parseInto(Text(out.text_), writer);
  writer.finish();
}

void PathSegments::start(const sdk::RealMatrix& m) {
  m_ = m;
  used_ = 0;
  pieces_.clear();
}

void PathSegments::add(const Subpath& subpath) {
  SegmentWriter writer(*this);
  writer.move(subpath.start);
  for (const Cubic& c : subpath.curves) writer.curve(c.c1, c.c2, c.end);
  if (subpath.closed) writer.close();
  writer.finish();
}

std::vector<double> parseNumberList(std::string_view list) {
  const std::string copy(list);
  const Text text(copy);
  std::vector<double> result;
  for (const char* p = text.begin; (p = skipSeparators(p)) != text.end;) result.push_back(readNumber(p, text));
  return result;
}

std::vector<RealPoint> parsePoints(std::string_view points) {
  const std::string copy(points);
  const Text text(copy);
  std::vector<RealPoint> result;
  for (const char* p = text.begin; (p = skipSeparators(p)) != text.end;) {
    const double x = readNumber(p, text);
    if ((p = skipSeparators(p)) == text.end) fail(text.begin, p, "a point needs two coordinates");
    result.push_back({x, readNumber(p, text)});
  }
  return result;
}

Subpath rectangle(double x, double y, double width, double height, double rx, double ry) {
  rx = std::min(rx, width / 2);
  ry = std::min(ry, height / 2);
  Subpath s{{x + rx, y}, {}, true};
  auto line = [&](RealPoint p) {
    RealPoint from = s.curves.empty() ? s.start : s.curves.back().end;
    s.curves.push_back({from, p, p});
  };
  // A quarter ellipse from the current point to `to` around the corner `corner`.
  auto corner = [&](RealPoint corner, RealPoint to) {
    RealPoint from = s.curves.empty() ? s.start : s.curves.back().end;
    s.curves.push_back({lerp(from, corner, kKappa), lerp(to, corner, kKappa), to});
  };
  bool round = rx > 0 && ry > 0;
  if (!round) {
    s.start = {x, y};
    line({x + width, y});
    line({x + width, y + height});
    line({x, y + height});
    return s;  // the closing line back to the start is implied
  }
  line({x + width - rx, y});
  corner({x + width, y}, {x + width, y + ry});
  line({x + width, y + height - ry});
  corner({x + width, y + height}, {x + width - rx, y + height});
  line({x + rx, y + height});
  corner({x, y + height}, {x, y + height - ry});
  line({x, y + ry});
  corner({x, y}, s.start);
  return s;
}

Subpath ellipse(double cx, double cy, double rx, double ry) {
  RealPoint right{cx + rx, cy}, bottom{cx, cy + ry}, left{cx - rx, cy}, top{cx, cy - ry};
  double kx = rx * kKappa, ky = ry * kKappa;
  Subpath s{right, {}, true};
  s.curves.push_back({{right.h, right.v + ky}, {bottom.h + kx, bottom.v}, bottom});
  s.curves.push_back({{bottom.h - kx, bottom.v}, {left.h, left.v + ky}, left});
  s.curves.push_back({{left.h, left.v - ky}, {top.h - kx, top.v}, top});
  s.curves.push_back({{top.h + kx, top.v}, {right.h, right.v - ky}, right});
  return s;
}

Subpath polyline(const std::vector<RealPoint>& points, bool closed) {
  Subpath s{points.empty() ? RealPoint{} : points.front(), {}, closed};
  for (std::size_t i = 1; i < points.size(); ++i) s.curves.push_back({points[i - 1], points[i], points[i]});
  return s;
}

}  // namespace host::io::svg
