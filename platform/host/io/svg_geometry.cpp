#include "platform/host/io/svg_geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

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

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Kept out of line and out of the parsing loop: a call there that takes the scanner would keep its
// reading position in memory.
[[noreturn, gnu::noinline, gnu::cold]] void fail(const char* begin, const char* at, const std::string& what) {
  throw GeometryError(what + " at character " + std::to_string(at - begin + 1));
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  void skipSeparators() {
    while (p_ != end_ && classOf(*p_) == kSeparator) ++p_;
  }
  bool atEnd() {
    skipSeparators();
    return p_ == end_;
  }
  char peek() const { return p_ != end_ ? *p_ : '\0'; }
  char take() { return *p_++; }
  bool nextIsNumber() {
    skipSeparators();
    return p_ != end_ && classOf(*p_) == kNumberStart;
  }
  // Plain decimals, as most numbers in path data are, read here; the rest by readDouble.
  double number() {
    const char* p = p_;
    while (p != end_ && classOf(*p) == kSeparator) ++p;
    p_ = p;
    const bool negative = p != end_ && *p == '-';
    p += negative;
    uint64_t digits = 0;
    const char* const whole = p;
    for (unsigned digit; p != end_ && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
      digits = digits * 10 + digit;
    unsigned long count = static_cast<unsigned long>(p - whole);
    unsigned long decimals = 0;
    if (p != end_ && *p == '.') {
      const char* const first = ++p;
      for (unsigned digit; p != end_ && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
        digits = digits * 10 + digit;
      decimals = static_cast<unsigned long>(p - first);
      count += decimals;
    }
    // Digits exact as a double and a power of ten within the table: one rounding, as from_chars.
    // One comparison tells 1 to 15 digits; a letter with 0x20 set is lower case.
    if (count - 1 >= 15 || (p != end_ && (*p | 0x20) == 'e')) return anyNumber();
    const double magnitude =
        decimals ? static_cast<double>(digits) / kPowersOfTen[decimals] : static_cast<double>(digits);
    p_ = p;
    return negative ? -magnitude : magnitude;
  }
  // Any number readDouble takes, a leading '+' too.
  double anyNumber() {
    const char* const start = p_;
    const char* const first = p_ != end_ && *p_ == '+' ? p_ + 1 : p_;
    double value = 0;
    auto [ptr, ec] = readDouble(first, end_, value);
    if (ec != std::errc() || ptr == first || (first != start && *first == '-')) error("a number expected");
    p_ = ptr;
    if (!std::isfinite(value)) error("number out of range");
    return value;
  }
  // An arc flag: a single "0" or "1", which may stand without separator before the next number.
  bool flag() {
    skipSeparators();
    char c = peek();
    if (c != '0' && c != '1') error("an arc flag (0 or 1) expected");
    ++p_;
    return c == '1';
  }
  [[noreturn]] void error(const std::string& what) const { fail(begin_, p_, what); }

 private:
  const char* const begin_;
  const char* p_;
  const char* const end_;
};

// Appends the elliptical arc from `from` to `to` (SVG's endpoint parameterisation) as cubics of at
// most a quarter turn each. The centre and angles are found on the unit circle the ellipse maps to,
// so that radii far smaller or larger than the chord neither overflow nor vanish.
// Out of line: arcs are rare, and the parsing loop stays small without them.
[[gnu::noinline]] void appendArc(std::vector<Cubic>& out, RealPoint from, double rx, double ry, double rotationDegrees,
                                 bool largeArc, bool sweep, RealPoint to) {
  if (from.h == to.h && from.v == to.v) return;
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
    out.push_back({from, to, to});
    return;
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
  if (!std::isfinite(delta + theta1 + cx + cy + rx + ry)) throw GeometryError("the arc is out of range");
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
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
    out.push_back({add(start, scale(derivative(t0), k)), sub(end, scale(derivative(t1), k)), end});
    start = end;
  }
}

bool isFinite(RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }
// All finite: a difference of a number from itself is 0 for every finite one and NaN otherwise,
// so one comparison checks them all. Summed as a tree, so that the additions need not wait for
// one another.
bool areFinite(RealPoint a, RealPoint b, RealPoint c) {
  return ((a.h - a.h) + (a.v - a.v)) + (((b.h - b.h) + (b.v - b.v)) + ((c.h - c.h) + (c.v - c.v))) == 0;
}

bool isLetter(char c) { return classOf(c) == kLetter; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Both handles out and pointing in opposite directions along one line. Handles on one line
// exactly (as most are) need not be measured.
bool isSmooth(const sdk::PathSegment& s) {
  double ix = s.p.h - s.in.h, iy = s.p.v - s.in.v, ox = s.out.h - s.p.h, oy = s.out.v - s.p.v;
  if (!(ix * ox + iy * oy > 0)) return false;  // a handle not out among them
  const double cross = ix * oy - iy * ox;
  return cross == 0 || std::fabs(cross) <= 1e-9 * std::hypot(ix, iy) * std::hypot(ox, oy);
}

// Path data into `out`, which takes move(start), curve(c1, c2, end) and close() in order.
template <typename Out>
void parseInto(std::string_view data, Out& out) {
  Scanner in(data);
  RealPoint current, start;
  RealPoint lastControl;  // reflected by S and T
  bool begun = false;     // a subpath was begun
  bool open = false;      // and not closed since
  char previous = 0;
  char command = 0;
  std::vector<Cubic> arc;
  // Points read (see `point`) are checked as they are read; sums and reflections of finite numbers
  // can still overflow: a curve of points computed is checked whole.
  const auto checkedCurve = [&](RealPoint c1, RealPoint c2, RealPoint end) {
    if (!open) {
      // Drawing after "Z" starts a new subpath at the closed one's start.
      out.move(start);
      open = true;
    }
    out.curve(c1, c2, end);
  };
  const auto curve = [&](RealPoint c1, RealPoint c2, RealPoint end) {
    if (!areFinite(c1, c2, end)) in.error("coordinates out of range");
    checkedCurve(c1, c2, end);
  };
  // From the current point, which is finite.
  const auto lineTo = [&](RealPoint p) {
    if (!isFinite(p)) in.error("coordinates out of range");
    checkedCurve(current, p, p);
    current = p;
  };
  while (!in.atEnd()) {
    char c = in.peek();
    if (isLetter(c)) {
      command = in.take();
      if (!begun && command != 'M' && command != 'm') in.error("a path must begin with a move");
    } else if (!command) {
      in.error("a path must begin with a move");
    } else if (command == 'Z' || command == 'z') {
      in.error("a command expected");
    }
    const bool relative = (command >= 'a' && command <= 'z');
    const RealPoint base = relative ? current : RealPoint{};
    const auto point = [&] {
      double x = in.number();
      double y = in.number();
      RealPoint p = add(base, RealPoint{x, y});
      if (!isFinite(p)) in.error("coordinates out of range");
      return p;
    };
    switch (upper(command)) {
      case 'M':
        current = start = point();
        out.move(start);
        begun = open = true;
        command = relative ? 'l' : 'L';  // further pairs are lines
        previous = 'M';
        continue;
      case 'L': {
        const RealPoint p = point();
        checkedCurve(current, p, p);
        current = p;
        break;
      }
      case 'H':
        lineTo({in.number() + base.h, current.v});
        break;
      case 'V':
        lineTo({current.h, in.number() + base.v});
        break;
      case 'C': {
        RealPoint c1 = point(), c2 = point(), end = point();
        checkedCurve(c1, c2, end);
        lastControl = c2;
        current = end;
        break;
      }
      case 'S': {
        bool follows = previous == 'C' || previous == 'S';
        RealPoint c1 = follows ? sub(scale(current, 2), lastControl) : current;
        RealPoint c2 = point(), end = point();
        if (!isFinite(c1)) in.error("coordinates out of range");
        checkedCurve(c1, c2, end);
        lastControl = c2;
        current = end;
        break;
      }
      case 'Q':
      case 'T': {
        bool smooth = upper(command) == 'T';
        bool follows = previous == 'Q' || previous == 'T';
        RealPoint q = smooth ? (follows ? sub(scale(current, 2), lastControl) : current) : point();
        RealPoint end = point();
        curve(lerp(current, q, 2.0 / 3), lerp(end, q, 2.0 / 3), end);
        lastControl = q;
        current = end;
        break;
      }
      case 'A': {
        double rx = in.number(), ry = in.number(), rotation = in.number();
        bool largeArc = in.flag(), sweep = in.flag();
        RealPoint end = point();
        arc.clear();
        try {
          appendArc(arc, current, rx, ry, rotation, largeArc, sweep, end);
        } catch (const GeometryError& e) {
          in.error(e.what());
        }
        for (const Cubic& piece : arc) curve(piece.c1, piece.c2, piece.end);
        current = end;
        break;
      }
      case 'Z':
        if (begun && open) {
          out.close();
          open = false;
        }
        current = start;
        break;
      default:
        in.error(std::string("unknown path command '") + command + "'");
    }
    previous = upper(command);
    if (previous != 'Z' && !in.nextIsNumber() && !in.atEnd() &&
        !isLetter(in.peek()))
      in.error("a number or command expected");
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

std::vector<Subpath> parsePathData(std::string_view data) {
  SubpathsOut out;
  parseInto(data, out);
  return std::move(out.subpaths);
}

// Flattened: the points the parser makes, passed to functions, went through memory in halves.
[[gnu::flatten]] void parsePathData(std::string_view data, PathSegments& out) {
  parseInto(data, out);
  out.finish();
}

void PathSegments::start(const sdk::RealMatrix& m) {
  m_ = m;
  segments_.clear();
  pieces_.clear();
  finished_ = true;
}

void PathSegments::add(const Subpath& subpath) {
  move(subpath.start);
  for (const Cubic& c : subpath.curves) curve(c.c1, c.c2, c.end);
  if (subpath.closed) close();
  finish();
}

void PathSegments::finish() {
  if (finished_) return;
  finished_ = true;
  Piece& piece = pieces_.back();
  sdk::PathSegment& first = segments_[piece.first];
  if (piece.closed && piece.count > 1 && segments_.back().p.h == first.p.h && segments_.back().p.v == first.p.v) {
    first.in = segments_.back().in;
    segments_.pop_back();
    --piece.count;
  }
  for (std::size_t i = piece.first; i < segments_.size(); ++i) segments_[i].corner = !isSmooth(segments_[i]);
}

std::vector<double> parseNumberList(std::string_view list) {
  Scanner in(list);
  std::vector<double> result;
  while (!in.atEnd()) result.push_back(in.number());
  return result;
}

std::vector<RealPoint> parsePoints(std::string_view points) {
  Scanner in(points);
  std::vector<RealPoint> result;
  while (!in.atEnd()) {
    double x = in.number();
    if (in.atEnd()) in.error("a point needs two coordinates");
    result.push_back({x, in.number()});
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
