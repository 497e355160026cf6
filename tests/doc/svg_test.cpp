// SVG input and output: the path grammar, shapes, styles, transforms, clipping, layers, errors with
// their line, and the round trip through the writer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>

#include "platform/host/io/colors.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/mapped_file.h"
#include "platform/host/io/svg_geometry.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

#include <zlib.h>

namespace host::io {
namespace {

using doc::ArtHandle;
using doc::ArtType;

std::string svg(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" viewBox=\"0 0 200 100\">\n" +
         body + "\n</svg>\n";
}

ArtHandle named(const doc::Document& d, const std::string& name) {
  auto found = d.findArtByName(name);
  if (found.size() != 1) throw std::runtime_error("no single art named " + name);
  return found.front();
}

void expectPoint(sdk::RealPoint p, double x, double y, const std::string& what) {
  EXPECT_NEAR(p.h, x, 1e-9) << what;
  EXPECT_NEAR(p.v, y, 1e-9) << what;
}

TEST(PathData, CommandsBecomeCubics) {
  struct Case {
    const char* d;
    std::size_t subpaths;
    std::size_t curves;  // of the last subpath
    double endX, endY;   // of the last curve
    bool closed;
  };
  const Case cases[] = {
      {"M10 20 L30 40", 1, 1, 30, 40, false},
      {"m10 20 l20 20 h10 v-5", 1, 3, 40, 35, false},
      {"M0 0 10 0 10 10z", 1, 2, 10, 10, true},  // pairs after a move are lines
      {"M0 0C0 10 10 10 10 0S20 -10 20 0", 1, 2, 20, 0, false},
      {"M0 0Q5 10 10 0T20 0", 1, 2, 20, 0, false},
      {"M0 0h10Z l5 5", 2, 1, 5, 5, false},  // drawing after Z starts at the closed subpath's start
      {"M0,0a10,10 0 00 10,10", 1, 1, 10, 10, false},  // flags without separators
      {"M-1.5e1+2.5.5.5", 1, 1, .5, .5, false},
      {"M1 1", 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto subpaths = svg::parsePathData(c.d);
    ASSERT_EQ(subpaths.size(), c.subpaths) << c.d;
    const svg::Subpath& last = subpaths.back();
    ASSERT_EQ(last.curves.size(), c.curves) << c.d;
    EXPECT_EQ(last.closed, c.closed) << c.d;
    if (c.curves) expectPoint(last.curves.back().end, c.endX, c.endY, c.d);
  }
}

TEST(PathData, SmoothCurvesReflectTheLastControlPoint) {
  auto cubic = svg::parsePathData("M0 0C0 10 10 10 10 0S20 -10 20 0").front().curves;
  expectPoint(cubic[1].c1, 10, -10, "S");
  // A quadratic (5, 10) becomes the cubic with controls 2/3 of the way to it.
  auto quad = svg::parsePathData("M0 0Q5 10 10 0T20 0").front().curves;
  expectPoint(quad[0].c1, 10.0 / 3, 20.0 / 3, "Q");
  expectPoint(quad[1].c1, 10 + 10.0 / 3, -20.0 / 3, "T reflects (5, 10) to (15, -10)");
}

TEST(PathData, ArcsFollowTheEllipse) {
  // A half circle of radius 50 around (50, 0), drawn with the sweep flag set.
  auto curves = svg::parsePathData("M0 0 A50 50 0 0 1 100 0").front().curves;
  ASSERT_EQ(curves.size(), 2u);
  expectPoint(curves[0].end, 50, -50, "the sweep goes through y = -50");
  for (const auto& c : curves)
    for (double t : {0.25, 0.5, 0.75}) {
      sdk::RealPoint p0 = &c == &curves[0] ? sdk::RealPoint{0, 0} : curves[0].end;
      double u = 1 - t;
      double x = u * u * u * p0.h + 3 * u * u * t * c.c1.h + 3 * u * t * t * c.c2.h + t * t * t * c.end.h;
      double y = u * u * u * p0.v + 3 * u * u * t * c.c1.v + 3 * u * t * t * c.c2.v + t * t * t * c.end.v;
      EXPECT_NEAR(std::hypot(x - 50, y), 50, 0.02);
    }
  // Radii too small are scaled up, however small; a zero radius draws a line.
  EXPECT_EQ(svg::parsePathData("M0 0 A1 1 0 0 1 100 0").front().curves.size(), 2u);
  const std::pair<const char*, double> kTiny[] = {{"M0 0 A1e-200 1e-200 0 0 1 100 0", -50},
                                                   {"M0 0 A1e-320 2e-320 0 0 1 100 0", -100}};  // twice as high
  for (const auto& [d, top] : kTiny) {
    auto scaled = svg::parsePathData(d).front().curves;
    ASSERT_EQ(scaled.size(), 2u) << d;
    expectPoint(scaled[0].end, 50, top, d);
  }
  expectPoint(svg::parsePathData("M0 0 A0 5 0 0 1 100 0").front().curves[0].c2, 100, 0, "line");
}

TEST(PathData, RejectsMalformedData) {
  for (const char* d : {"L10 10", "M0 0 L10", "M0 0 X5 5", "M0 0 A5 5 0 2 0 10 10", "M0 0 Z 5", "M nan 0"})
    EXPECT_THROW(svg::parsePathData(d), svg::GeometryError) << d;
  // Finite numbers whose sums or reflections overflow.
  for (const char* d : {"m1e308 0 l1e308 0", "M0 0 h1e308 h1e308", "M-1e308 0 C0 0 0 0 1e308 0 S0 0 0 0",
                        "M-1e308 0 Q1e308 0 0 0", "M-1e308 0 A1e308 1e308 0 0 1 1e308 0", "M0 0 v1e308 v1e308",
                        "M0 1e308 Q0 0 0 1e308 T0 0", "M1e308 0 L-1e308 0 l-1e308 0"}) {
    try {
      svg::parsePathData(d);
      ADD_FAILURE() << d;
    } catch (const svg::GeometryError& e) {
      EXPECT_NE(std::string(e.what()).find("out of range"), std::string::npos) << d << ": " << e.what();
    }
  }
}

TEST(Colors, CssTexts) {
  struct Case {
    const char* text;
    CssColor color;
  };
  const Case cases[] = {
      {"#f80", {{1, 0x88 / 255.0, 0}}},
      {"SteelBlue", {{0x46 / 255.0, 0x82 / 255.0, 0xb4 / 255.0}}},
      {"rgb(255, 0, 50%)", {{1, 0, 0.5}}},
      // Alpha, in every form that carries it.
      {"#f808", {{1, 0x88 / 255.0, 0}, 0x88 / 255.0}},
      {"#FF880040", {{1, 0x88 / 255.0, 0}, 0x40 / 255.0}},
      {"rgba(255, 0, 0, 0.25)", {{1, 0, 0}, 0.25}},
      {"RGB(0 255 0 / 50%)", {{0, 1, 0}, 0.5}},
      {"rgba(0, 0, 255, 2)", {{0, 0, 1}, 1}},
      {"hsl(120, 100%, 50%)", {{0, 1, 0}}},
      {"hsl(0.5turn 100% 25%)", {{0, 0.5, 0.5}}},
      {"hsla(240, 100%, 50%, 0.5)", {{0, 0, 1}, 0.5}},
      {"hsl(-120, 100%, 50%)", {{0, 0, 1}}},
      {"hsl(0, 0%, 100%)", {{1, 1, 1}}},
  };
  for (const Case& c : cases) {
    auto color = parseCssColor(c.text);
    ASSERT_TRUE(color) << c.text;
    EXPECT_EQ(*color, c.color) << c.text;
  }
  for (const char* bad : {"#12345", "rgb(1,2)", "blurple", "#ggg", "rgba(1, 2, 3, 4, 5)", "rgb(1 2 / 3)", "hsl(x, 1%, 1%)"})
    EXPECT_FALSE(parseCssColor(bad)) << bad;
  EXPECT_EQ(cssColorText({1, 0x88 / 255.0, 0}), "#ff8800");
  EXPECT_EQ(parseCssColor(cssColorText({0.3, 0.5, 0.25}))->rgb, (doc::ThreeColor{0.3, 0.5, 0.25}));
}

// A colour's text read and written again is the same text, also for channels a hair off a byte's
// worth that no percentage says exactly.
TEST(Colors, TextReadAndWrittenAgainIsTheSame) {
  std::vector<double> channels = {0.3, 1.0 / 3, 0.9019607843137256};
  for (int byte = 0; byte <= 255; ++byte)
    for (double towards : {-1.0, 2.0}) channels.push_back(std::nextafter(byte / 255.0, towards));
  for (double channel : channels) {
    for (const doc::ThreeColor& color : {doc::ThreeColor{channel, 0.5, 0.25}, doc::ThreeColor{channel, 0, 1}}) {
      const std::string text = cssColorText(color);
      const auto read = parseCssColor(text);
      ASSERT_TRUE(read) << text;
      EXPECT_EQ(cssColorText(read->rgb), text) << std::setprecision(17) << channel;
    }
  }
}


// Numbers go out as the shortest text that reads back the same, whole ones too: from 100,000 on
// that may be the exponent form.
TEST(Numbers, ShortestTextThatReadsBack) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},           {-0.0, "0"},          {7, "7"},          {-12, "-12"},      {99999, "99999"},
      {-99999, "-99999"}, {100000, "1e+05"},    {-100000, "-1e+05"}, {123456, "123456"}, {1e15, "1e+15"},
      {0.5, "0.5"},       {-2.25, "-2.25"},     {99999.5, "99999.5"}, {1e-7, "1e-07"},  {2147483648.0, "2147483648"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
}
// Numbers read in files take what std::from_chars takes and give what it gives, bit for bit, those
// made from their digits and a power of ten included: fixed cases at the edges of that, then random
// ones.
TEST(Numbers, ReadAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "5.", "-5.", ".5", "-.5", "-", "", "+1", "1e5", "1e",
                                    "2E-3x", "inf", "-nan", "0x1p3", "00012.50", "1.5abc", "123456789012345",
                                    "1234567890123456", "99999999999999.9", "0.000000000000001", "0.1", "0.3",
                                    "9007199254740993", "-123456789.012345", "1e400", "1e-400", "7 8", "3,5",
                                    "1e22", "1e23", "-4.5e-22", "4.5e-23", "9007199254740992e22", "9007199254740993e-3",
                                    "123.456e-20", "1e+", "1e-x", "1E+05", "1e0005", "1e-0022", ".e5", "1.e2", ".5e1",
                                    "1234567890123456789", "12345678901234567890", "0.0000000000000000001",
                                    "1.7976931348623157e308", "4.9e-324", "0e999", "-0e-5", "2.5e3.5"};
  std::mt19937_64 random(7);
  for (int i = 0; i < 40000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 21), point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    // Half with an exponent, within the powers of ten made exactly and past them.
    if (random() % 2) text += std::string(random() % 2 ? "e" : "E+") + std::to_string(static_cast<int>(random() % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const char* first = text.data();
    const char* last = first + text.size();
    double expected = 0.25, got = 0.25;
    const auto want = std::from_chars(first, last, expected);
    const auto have = readDouble(first, last, got);
    EXPECT_EQ(have.ptr, want.ptr) << text;
    EXPECT_EQ(have.ec, want.ec) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected)) << text;
  }
}

TEST(PathData, ErrorsNameTheCharacterWhereReadingStopped) {
  struct Case {
    std::string d;
    const char* message;
  };
  const Case cases[] = {
      {std::string("M0 0\0L1 1", 9), "a number expected at character 5"},  // a '\0' inside is no end
      {"M0 0 L1 -", "a number expected at character 9"},
      {"M0 0 L1 +-2", "a number expected at character 9"},
      {"M0 0 L1 1e400", "a number expected at character 9"},
      {"M0 0 L1 inf", "number out of range at character 12"},
      {"M0 0 L1 2e", "unknown path command 'e' at character 11"},
      {"M0 0 A1 1 0 0", "an arc flag (0 or 1) expected at character 14"},
      {"M0 0 A1 1 0 0 2 1 1", "an arc flag (0 or 1) expected at character 15"},
      {"M-1e308 0 A1e308 1e308 0 0 1 1e308 0", "the arc is out of range at character 37"},
      {"M0 0 z 5", "a command expected at character 8"},
      {"M0 0 #", "a number expected at character 6"},  // after a move, as a line's number
      {"M0 0 L1 1 #", "a number or command expected at character 11"},
      {"L1 1", "a path must begin with a move at character 2"},
      {"5 5", "a path must begin with a move at character 1"},
      {"M0 0 X1 1", "unknown path command 'X' at character 7"},
      {"M0 0 C1 1 2 2", "a number expected at character 14"},
      {"M0 0 s1 1 2", "a number expected at character 12"},
      {"M0 0 t1", "a number expected at character 8"},
      {"M0 0 l1,", "a number expected at character 9"},
      {"M0 0 H1e308 1e308", ""},  // absolute: nothing summed
      {"M0 0 h1e308 1e308", "coordinates out of range at character 18"},
      {"M0 0 h1e308 h1e308", "coordinates out of range at character 19"},
  };
  for (const Case& c : cases) {
    std::string asSubpaths, asSegments;
    try {
      svg::parsePathData(c.d);
    } catch (const svg::GeometryError& e) {
      asSubpaths = e.what();
    }
    try {
      svg::PathSegments segments;
      segments.start({1, 0, 0, -1, 0, 0});
      svg::parsePathData(c.d, segments);
    } catch (const svg::GeometryError& e) {
      asSegments = e.what();
    }
    EXPECT_EQ(asSubpaths, c.message) << c.d;
    EXPECT_EQ(asSegments, c.message) << c.d;
  }
}

TEST(PathData, SegmentsShareTheClosingAnchorAndMarkCorners) {
  svg::PathSegments path;
  const auto read = [&](const std::string& d) {
    path.start({1, 0, 0, -1, 0, 0});  // as artwork space, y up
    svg::parsePathData(d, path);
  };
  // A closed round shape: four smooth anchors, the first taking the last curve's handle in.
  read("M2 7c0 -3 2 -5 5 -5s5 2 5 5-2 5-5 5-5-2-5-5z");
  ASSERT_EQ(path.size(), 1u);
  EXPECT_TRUE(path.closed(0));
  ASSERT_EQ(path.segments(0).size(), 4u);
  for (const sdk::PathSegment& s : path.segments(0)) EXPECT_FALSE(s.corner);
  const sdk::PathSegment first = path.segments(0)[0];
  expectPoint(first.p, 2, -7, "start");
  expectPoint(first.in, 2, -10, "in, from the last curve");
  expectPoint(first.out, 2, -4, "out, from the first curve");
  // Straight lines meet at corners; the last anchor, with no handle out, is one too.
  read("M0 0 L10 0 L10 10 z");
  ASSERT_EQ(path.segments(0).size(), 3u);
  for (const sdk::PathSegment& s : path.segments(0)) EXPECT_TRUE(s.corner);
  // No -0 where y = 0 is flipped; drawing after "z" starts again at the closed start.
  read("M0 0 h10 v10 z l5 5");
  ASSERT_EQ(path.size(), 2u);
  for (const sdk::PathSegment& s : path.all())
    for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}) EXPECT_FALSE(v == 0 && std::signbit(v));
  expectPoint(path.segments(1)[0].p, 0, 0, "the second subpath's start");
  expectPoint(path.segments(1)[1].p, 5, -5, "and its line");
  // A long path grows the room; one read after it into the same segments is as read alone.
  std::string d = "M0 0";
  for (int i = 0; i < 5000; ++i) d += " l1 0";
  read(d);
  ASSERT_EQ(path.all().size(), 5001u);
  expectPoint(path.all().back().p, 5000, 0, "the long path's end");
  read("M1 2 C3 4 5 6 7 8");
  svg::PathSegments alone;
  alone.start({1, 0, 0, -1, 0, 0});
  svg::parsePathData("M1 2 C3 4 5 6 7 8", alone);
  ASSERT_EQ(path.all().size(), alone.all().size());
  EXPECT_EQ(std::memcmp(path.all().data(), alone.all().data(), path.all().size_bytes()), 0);
}

TEST(PathData, SegmentsAreTheSubpathsMapped) {
  const sdk::RealMatrix m{2, 0.5, -0.25, 3, 10, -7};
  for (const char* d : {"M2 7c0 -3 2 -5 5 -5s5 2 5 5-2 5-5 5-5-2-5-5z", "M12.5,30.25 C12.5,40.1 20,45 30.75,45 L40.5,45.25Z",
                        "M10 80 Q52.5 10 95 80 T180 80 t85 0", "M80 80 A45 45 0 0 0 125 125 L125 80 Z a20 20 0 1 1 40 0",
                        "M0 0 10 10 20 0 V5 H-3 z m1 1 2 2 3 3 Z", "m1 1 z z l2 2 M3 3"}) {
    svg::PathSegments read, built;
    read.start(m);
    svg::parsePathData(d, read);
    built.start(m);
    for (const svg::Subpath& subpath : svg::parsePathData(d)) built.add(subpath);
    ASSERT_EQ(read.size(), built.size()) << d;
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read.closed(i), built.closed(i)) << d;
      ASSERT_EQ(read.segments(i).size(), built.segments(i).size()) << d;
      EXPECT_EQ(std::memcmp(read.segments(i).data(), built.segments(i).data(), read.segments(i).size_bytes()), 0) << d;
    }
  }
}

// Numbers in path data and number lists are the doubles std::from_chars makes of them, bit for bit,
// read in every form: plain decimals (the common form, read without readDouble), at the edges of
// the digits and decimals an exact reading takes, with exponents, signs and no separator at all.
TEST(Numbers, PathDataReadsNumbersAsFromChars) {
  std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "5.", "-5.", ".5", "-.5", "+1", "+.5", "1e5", "1E+05",
                                    "00012.50", "123456789012345", "1234567890123456", "999999999999999",
                                    "0.123456789012345", "0.1234567890123456", "99999999999999.9", "0.000000000000001",
                                    "0.0000000000000001", "0.1", "0.3", "9007199254740993", "-123456789.012345",
                                    "4.9e-324", "12345678901234567890", "-0.30000000000000004"};
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 18), point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 41) - 20);
    texts.push_back(text);
  }
  // One after the other, a blank or a comma between them, or nothing before a sign.
  std::string list;
  std::vector<double> expected;
  for (const std::string& text : texts) {
    const bool joins = text[0] == '-' || text[0] == '+';
    list += joins ? "" : (random() % 2 ? " " : ",");
    list += text;
    double value = 0;
    const char* first = text.data() + (text[0] == '+');
    ASSERT_EQ(std::from_chars(first, text.data() + text.size(), value).ptr, text.data() + text.size()) << text;
    expected.push_back(value);
  }
  const std::vector<double> read = svg::parseNumberList(list);
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint64_t>(read[i]), std::bit_cast<uint64_t>(expected[i])) << texts[i];
  // The same through path data, where a pair is a point (an absolute one with no -0).
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
    const svg::Subpath path = svg::parsePathData("M" + texts[i] + " " + texts[i + 1]).front();
    EXPECT_EQ(std::bit_cast<uint64_t>(path.start.h), std::bit_cast<uint64_t>(expected[i] + 0.0)) << texts[i];
    EXPECT_EQ(std::bit_cast<uint64_t>(path.start.v), std::bit_cast<uint64_t>(expected[i + 1] + 0.0)) << texts[i + 1];
  }
}

TEST(SvgReader, ShapesBecomePathsInArtworkCoordinates) {
  auto d = parseSvg(svg(R"svg(<rect id="r" x="10" y="20" width="30" height="40"/>
<line id="l" x1="0" y1="0" x2="5" y2="5"/>
<circle id="c" cx="50" cy="50" r="10"/>
<rect id="rr" x="0" y="0" width="20" height="10" rx="2"/>
<polygon id="p" points="0,0 10,0 5,5"/>
<rect id="nothing" width="0" height="10"/>)svg"),
                    "t.svg");
  ArtHandle rect = named(*d, "r");
  EXPECT_EQ(d->type(rect), ArtType::kPath);
  EXPECT_TRUE(d->closed(rect));
  auto segments = d->segments(rect);
  ASSERT_EQ(segments.size(), 4u);
  expectPoint(segments[0].p, 10, -20, "y grows upwards");
  expectPoint(segments[2].p, 40, -60, "opposite corner");
  EXPECT_TRUE(segments[0].corner);
  EXPECT_FALSE(d->closed(named(*d, "l")));
  auto circle = d->segments(named(*d, "c"));
  ASSERT_EQ(circle.size(), 4u);
  EXPECT_FALSE(circle[0].corner);  // smooth points
  EXPECT_EQ(d->segments(named(*d, "rr")).size(), 8u);
  EXPECT_EQ(d->segments(named(*d, "p")).size(), 3u);
  EXPECT_TRUE(d->findArtByName("nothing").empty());
  // SVG paints later elements on top: the first child is the last element.
  EXPECT_EQ(d->firstChild(d->layers().front()), named(*d, "p"));
  sdk::RealRect board = d->artboard();
  EXPECT_EQ(board.right, 200);
  EXPECT_EQ(board.bottom, -100);
}

// The artboard is what the image shows: a viewBox fitted whole into a size of another shape shows
// room beside it (as its alignment places it), one that overflows the size shows its middle, one
// stretched ("none") or sized in percentages stays as it is.
TEST(SvgReader, TheArtboardIsWhatTheViewportShows) {
  const struct {
    const char* root;
    sdk::RealRect board;
  } cases[] = {
      {R"(width="100" height="100" viewBox="0 0 20 10")", {0, 5, 20, -15}},
      {R"(width="100" height="100" viewBox="0 0 20 10" preserveAspectRatio="xMinYMin")", {0, 0, 20, -20}},
      {R"(width="100" height="100" viewBox="0 0 20 10" preserveAspectRatio="xMidYMid slice")", {5, 0, 15, -10}},
      {R"(width="16" height="16" viewBox="-1 -1 8 16")", {-5, 1, 11, -15}},
      {R"(width="100" height="100" viewBox="0 0 20 10" preserveAspectRatio="none")", {0, 0, 20, -10}},
      {R"(width="100%" height="100" viewBox="0 0 20 10")", {0, 0, 20, -10}},
      {R"(width="40" height="20" viewBox="0 0 20 10")", {0, 0, 20, -10}},
      {R"(width="40" height="20")", {0, 0, 40, -20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    auto d = parseSvg(std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg") + c.root + "><rect width=\"1\" height=\"1\"/></svg>",
                      "t.svg");
    const sdk::RealRect board = d->artboard();
    EXPECT_DOUBLE_EQ(board.left, c.board.left);
    EXPECT_DOUBLE_EQ(board.top, c.board.top);
    EXPECT_DOUBLE_EQ(board.right, c.board.right);
    EXPECT_DOUBLE_EQ(board.bottom, c.board.bottom);
  }
}

TEST(SvgReader, StylesInheritAndTransformsCompose) {
  auto d = parseSvg(svg(R"svg(<g id="g" fill="red" stroke="blue" stroke-width="2" transform="translate(10 0)">
  <rect id="a" width="1" height="1" transform="scale(3)" style="fill:#00ff00;stroke-linejoin:round"/>
  <rect id="b" width="1" height="1" opacity="0.25" fill-rule="evenodd" stroke="none"/>
</g>
<path id="hidden" d="M0 0h5" display="none"/>)svg"),
                    "t.svg");
  ArtHandle a = named(*d, "a"), b = named(*d, "b");
  doc::PathStyle styleA = d->pathStyle(a);
  EXPECT_EQ(styleA.fill.color, doc::Color(doc::ThreeColor{0, 1, 0}));
  EXPECT_EQ(styleA.stroke.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  EXPECT_DOUBLE_EQ(styleA.stroke.width, 6);  // scaled with the art
  EXPECT_EQ(styleA.stroke.join, doc::LineJoin::kRound);
  expectPoint(d->segments(a)[2].p, 13, -3, "scaled, then translated");
  doc::PathStyle styleB = d->pathStyle(b);
  EXPECT_EQ(styleB.fill.color, doc::Color(doc::ThreeColor{1, 0, 0}));
  EXPECT_FALSE(styleB.strokePaint);
  EXPECT_TRUE(styleB.evenOdd);
  EXPECT_EQ(d->opacity(b), 0.25);
  EXPECT_EQ(d->parent(a), named(*d, "g"));
  EXPECT_TRUE(d->attributes(named(*d, "hidden")) & doc::kArtHidden);
}

// What an element refers to may come after it in the file: the sheets, gradients, clip paths and
// elements shown again are all known before any art is made.
TEST(SvgReader, ReferencesAheadOfWhatTheyName) {
  const std::string art = R"svg(<rect id="r" class="c" width="4" height="2" fill="url(#g)" clip-path="url(#k)"/>
<use href="#r" x="5"/>)svg";
  const std::string targets = R"svg(<style>.c { stroke: #00f }</style>
<linearGradient id="g"><stop offset="0"/><stop offset="1" stop-color="red"/></linearGradient>
<linearGradient id="empty"/>
<clipPath id="k"><circle r="3"/></clipPath>)svg";
  const auto ahead = parseSvg(svg(art + "\n" + targets), "ahead.svg");
  const auto behind = parseSvg(svg(targets + "\n" + art), "behind.svg");
  EXPECT_EQ(writeJson(*ahead), writeJson(*behind));
  EXPECT_EQ(ahead->gradientIds().size(), 1u) << "a gradient without stops is none";
  const std::string json = writeJson(*ahead);
  EXPECT_NE(json.find("\"clip\":true"), std::string::npos) << json;
  EXPECT_NE(json.find("\"kind\":\"gradient\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"stroke\":{\"color\":{\"kind\":\"rgb\",\"red\":0,\"green\":0,\"blue\":1}"), std::string::npos)
      << json;
}

// Siblings styled alike share what they derive from their parent; any difference but geometry and
// id (a transform, a class, the element, a style, an opacity, another parent) derives anew.
TEST(SvgReader, SiblingsStyledAlikeAndOtherwise) {
  auto d = parseSvg(svg(R"svg(<style>.b { stroke: #00f } path { fill: #0f0 }</style>
<path id="p1" d="M0 0h1" fill="#f00" stroke="#000"/>
<path id="p2" d="M0 0h2" fill="#f00" stroke="#000"/>
<path id="p3" d="M0 0h2" fill="#f00" stroke="#000" transform="scale(2)"/>
<path id="p4" d="M0 0h2" fill="#f00" stroke="#000"/>
<path id="p5" d="M0 0h2" class="b"/>
<path id="p6" d="M0 0h2"/>
<rect id="r7" width="1" height="1"/>
<path id="p8" d="M0 0h2" style="fill:#00f"/>
<path id="p9" d="M0 0h2" opacity="0.5"/>
<path id="p10" d="M0 0h2"/>
<g fill="#f00"><rect id="r11" width="1" height="1"/></g>
<g fill="#00f"><rect id="r12" width="1" height="1"/></g>)svg"),
                    "t.svg");
  const doc::Color red = doc::ThreeColor{1, 0, 0}, green = doc::ThreeColor{0, 1, 0}, blue = doc::ThreeColor{0, 0, 1},
                   black = doc::ThreeColor{0, 0, 0}, none = doc::NoColor{};
  struct Expected {
    const char* id;
    doc::Color fill, stroke;
    double width, opacity;
  };
  // The sheet's rule for paths wins over their fill attribute.
  const Expected expected[] = {{"p1", green, black, 1, 1},   {"p2", green, black, 1, 1}, {"p3", green, black, 2, 1},
                               {"p4", green, black, 1, 1},   {"p5", green, blue, 1, 1},  {"p6", green, none, 1, 1},
                               {"r7", black, none, 1, 1},    {"p8", blue, none, 1, 1},   {"p9", green, none, 1, 0.5},
                               {"p10", green, none, 1, 1},   {"r11", red, none, 1, 1},   {"r12", blue, none, 1, 1}};
  for (const Expected& e : expected) {
    const ArtHandle art = named(*d, e.id);
    const doc::PathStyle& style = d->pathStyle(art);
    EXPECT_EQ(style.fillPaint ? style.fill.color : none, e.fill) << e.id;
    EXPECT_EQ(style.strokePaint ? style.stroke.color : none, e.stroke) << e.id;
    EXPECT_EQ(style.stroke.width, e.width) << e.id;
    EXPECT_EQ(d->opacity(art), e.opacity) << e.id;
  }
}

TEST(SvgReader, SeveralSubpathsMakeACompoundPath) {
  auto d = parseSvg(svg(R"svg(<path id="ring" fill-rule="evenodd" d="M0 0h10v10h-10z M2 2h6v6h-6z"/>)svg"), "t.svg");
  ArtHandle ring = named(*d, "ring");
  EXPECT_EQ(d->type(ring), ArtType::kCompoundPath);
  auto members = d->children(ring);
  ASSERT_EQ(members.size(), 2u);
  expectPoint(d->segments(members[0]).front().p, 0, 0, "first subpath first");
  EXPECT_TRUE(d->pathStyle(ring).evenOdd);
}

TEST(SvgReader, ClipPathsMakeClipGroups) {
  auto d = parseSvg(svg(R"svg(<defs><clipPath id="c"><circle id="disc" cx="50" cy="50" r="40"/></clipPath></defs>
<g id="clipped" clip-path="url(#c)"><rect id="under" width="100" height="100"/></g>
<rect id="alone" width="10" height="10" clip-path="url('#c')"/>)svg"),
                    "t.svg");
  ArtHandle group = named(*d, "clipped");
  EXPECT_TRUE(d->isClipGroup(group));
  auto children = d->children(group);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(d->name(children[0]), "disc");
  EXPECT_TRUE(d->pathStyle(children[0]).clip);
  EXPECT_FALSE(d->pathStyle(children[0]).fillPaint);
  EXPECT_EQ(d->bounds(group)->right, 90);
  ArtHandle alone = named(*d, "alone");
  ArtHandle wrapper = d->parent(alone);
  EXPECT_TRUE(d->isClipGroup(wrapper));
  EXPECT_EQ(d->children(wrapper).size(), 2u);
}

TEST(SvgReader, LayerGroupsBecomeLayers) {
  auto d = parseSvg(svg(R"svg(<rect id="loose" width="1" height="1"/>
<g inkscape:groupmode="layer" inkscape:label="Back"><rect id="back" width="1" height="1"/></g>
<rect id="after-back" width="1" height="1"/>
<g inkscape:groupmode="layer" inkscape:label="Front" display="none"/>)svg"),
                    "t.svg");
  auto layers = d->layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(d->layerInfo(layers[0]).name, "Front");
  EXPECT_FALSE(d->layerInfo(layers[0]).visible);
  EXPECT_EQ(d->layerInfo(layers[1]).name, "Back");
  EXPECT_EQ(d->layerInfo(layers[2]).name, "Layer 1");
  EXPECT_EQ(d->layerOf(named(*d, "after-back")), layers[1]);
  EXPECT_EQ(d->layerOf(named(*d, "loose")), layers[2]);
}

// <style> sheets: each case styles the art "t"; the fill it ends with names the rule that won. The
// order of the cascade itself is svg_cascade_test.cpp's.
TEST(SvgReader, StyleSheetsCascade) {
  struct Case {
    const char* what;
    std::string sheet;
    std::string art;
    doc::Color fill;
  };
  const doc::Color red = doc::ThreeColor{1, 0, 0}, lime = doc::ThreeColor{0, 1, 0}, blue = doc::ThreeColor{0, 0, 1};
  const std::string rect = R"(<rect id="t" width="1" height="1")";
  const Case cases[] = {
      {"type selector", "rect { fill: red }", rect + "/>", red},
      {"class selector", ".st0{fill:#00ff00}", rect + R"( class="st0"/>)", lime},
      {"CDATA", "<![CDATA[ rect > a, rect { fill: lime } ]]>", rect + "/>", lime},
      {"sheet over attribute", "rect { fill: blue }", rect + R"( fill="red"/>)", blue},
      {"style attribute over sheet", ".st0 { fill: blue }", rect + R"( class="st0" style="fill: red"/>)", red},
      {"inherited from a styled group", "g { fill: blue }", "<g>" + rect + "/></g>", blue},
      // What is marked important wins over what is not, the style attribute's over the sheet's.
      {"important over the style attribute", ".a { fill: blue !important }", rect + R"( class="a" style="fill: red"/>)",
       blue},
      {"ignored selectors and @-rules",
       "@import url(x.css); @media print { rect { fill: red } } #t, g rect, rect[id], rect:hover, g > rect, "
       "rect.st0, * { fill: red } rect { fill: lime }",
       rect + R"( class="st0"/>)", lime},
      {"a sheet in another language", "", R"(<style type="text/x-other">rect { fill: red }</style>)" + rect + "/>",
       doc::ThreeColor{0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto d = parseSvg(svg("<style>" + c.sheet + "</style>\n" + c.art), "t.svg");
    EXPECT_EQ(d->pathStyle(named(*d, "t")).fill.color, c.fill) << c.what;
  }
}

// Sheets reach every property the reader takes from attributes, and the result saves losslessly.
TEST(SvgReader, StyleSheetsSetEveryPropertyAndSaveAsRead) {
  auto d = parseSvg(svg(R"svg(<defs><style type="text/css"><![CDATA[
  .st0 { fill: none; stroke: #0000ff; stroke-width: 3; stroke-linecap: round; stroke-linejoin: bevel;
         stroke-miterlimit: 7; stroke-dasharray: 1 2; stroke-dashoffset: 1; opacity: 0.5 }
  .st1 { fill-rule: evenodd; display: none }
]]></style></defs>
<path id="a" class="st0" d="M0 0h10v10"/>
<path id="b" class="st1" d="M0 0h10v10h-10z M2 2h6v6h-6z"/>)svg"),
                    "t.svg");
  ArtHandle a = named(*d, "a"), b = named(*d, "b");
  doc::PathStyle styleA = d->pathStyle(a);
  EXPECT_FALSE(styleA.fillPaint);
  EXPECT_EQ(styleA.stroke.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  EXPECT_EQ(styleA.stroke.width, 3);
  EXPECT_EQ(styleA.stroke.cap, doc::LineCap::kRound);
  EXPECT_EQ(styleA.stroke.join, doc::LineJoin::kBevel);
  EXPECT_EQ(styleA.stroke.miterLimit, 7);
  EXPECT_EQ(styleA.stroke.dash, (std::vector<double>{1, 2}));
  EXPECT_EQ(styleA.stroke.dashOffset, 1);
  EXPECT_EQ(d->opacity(a), 0.5);
  EXPECT_TRUE(d->pathStyle(b).evenOdd);
  EXPECT_TRUE(d->attributes(b) & doc::kArtHidden);
  std::string written = writeSvg(*d);
  auto again = parseSvg(written, "again.svg");
  EXPECT_EQ(writeJson(*again), writeJson(*d)) << written;
  EXPECT_EQ(writeSvg(*again), written);
}

TEST(SvgReader, BadInputNamesTheLine) {
  struct Case {
    std::string text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"<svg>\n<rect>\n</svg>", 3, "malformed XML: </svg> closes <rect>"},
      // The XML itself, refused on the line where it goes wrong.
      {"", 1, "malformed XML: no root element"},
      {"<svg>\n<path/>", 2, "malformed XML: the file ends inside <svg>"},
      {"<svg>\n<path\n", 2, "malformed XML: the tag <path> is not closed"},
      {"<svg>\n<!-- x ->\n</svg>", 2, "malformed XML: a comment is not closed"},
      {"<svg>\n<?pi x\n</svg>", 2, "malformed XML: a processing instruction is not closed"},
      {"<svg>\n<![CDATA[ x ]>\n</svg>", 2, "malformed XML: a CDATA section is not closed"},
      {"<![CDATA[x]]>\n<svg/>", 1, "malformed XML: a CDATA section outside the root element"},
      {"<!DOCTYPE svg [\n<!ENTITY e \"]>\">\n<svg/>", 3, "malformed XML: a markup declaration expected in the DOCTYPE"},
      {"<!DOCTYPE svg [\n<!ENTITY e \"x\">", 1, "malformed XML: the DOCTYPE is not closed"},
      {"<svg>\n<!DOCTYPE svg>\n</svg>", 2, "malformed XML: a DOCTYPE after the root element starts"},
      {"<svg>\n<!ELEMENT x>\n</svg>", 2, "malformed XML: unknown markup"},
      {"<svg>\n< path/>\n</svg>", 2, "malformed XML: a name expected after '<'"},
      {"<svg>\n</ svg>", 2, "malformed XML: a name expected after '</'"},
      {"<svg>\n</svg >\n</svg>", 3, "malformed XML: </svg> closes no element"},
      {"<svg>\n<path d=M0/>\n</svg>", 2, "malformed XML: the value of d must be quoted"},
      {"<svg>\n<path d>\n</svg>", 2, "malformed XML: '=' expected after the attribute d"},
      {"<svg>\n<path d=\"M0 0/>\n</svg>", 2, "malformed XML: the value of d is not closed"},
      {"<svg>\n<path id=\"a\"d=\"M0 0\"/>\n</svg>", 2, "malformed XML: a blank expected before an attribute of <path>"},
      {"<svg>\n<path =\"a\"/>\n</svg>", 2, "malformed XML: an attribute name expected in <path>"},
      {"<svg>\n<path/ >\n</svg>", 2, "malformed XML: '>' expected after '/' in <path>"},
      {"<svg/>\n<svg/>", 2, "malformed XML: a second root element"},
      {"<svg/>\n\ntext", 3, "malformed XML: text outside the root element"},
      {std::string("\xFF\xFE\0\0<\0\0\0", 8), 1, "malformed XML: the file is in UTF-32"},
      // What XML forbids: characters, names, references and attributes.
      {std::string("<svg>\n<path id=\"a\0b\"/>\n</svg>", 26), 2, "malformed XML: the character U+0000 is not allowed"},
      {"<svg>\n<title>\x01</title>\n</svg>", 2, "malformed XML: the character U+0001 is not allowed"},
      {"<svg>\n<path id=\"caf\xE9\"/>\n</svg>", 2, "malformed XML: bytes that are not UTF-8 text"},
      {"<svg>\n<path id=\"\xED\xA0\x80\"/>\n</svg>", 2, "malformed XML: bytes that are not UTF-8 text"},
      {"<svg>\n<path id=\"\xEF\xBF\xBE\"/>\n</svg>", 2, "malformed XML: the character U+FFFE is not allowed"},
      {"<svg>\n<\xC3\x97/>\n</svg>", 2, "malformed XML: the name \xC3\x97 holds a character no name may hold"},
      {"<svg>\n<path id=\"&#0;\"/>\n</svg>", 2, "malformed XML: the character reference \"&#0;\" is no character"},
      {"<svg>\n<path id=\"&#xD800;\"/>\n</svg>", 2, "malformed XML: the character reference \"&#xD800;\" is no"},
      {"<svg>\n<path id=\"&#x110000;\"/>\n</svg>", 2, "malformed XML: the character reference"},
      {"<svg>\n<path id=\"&#X43;\"/>\n</svg>", 2, "malformed XML: a malformed character reference \"&#\""},
      {"<svg>\n<path id=\"&#;\"/>\n</svg>", 2, "malformed XML: a malformed character reference"},
      {"<svg>\n<path id=\"&amp\"/>\n</svg>", 2, "malformed XML: the reference &amp has no ';'"},
      {"<svg>\n<path id=\"a & b\"/>\n</svg>", 2, "malformed XML: '&' that starts no reference"},
      {"<svg>\n<path id=\"&nbsp;\"/>\n</svg>", 2, "malformed XML: the entity &nbsp; is not declared"},
      {"<!DOCTYPE svg SYSTEM \"svg11.dtd\">\n<svg>\n&nbsp;</svg>", 3, "not declared in the file (a DTD elsewhere"},
      {"<svg>\n<path id=\"a<b\"/>\n</svg>", 2, "malformed XML: '<' in an attribute value"},
      {"<svg>\n<path d=\"M0 0\" d=\"M1 1\"/>\n</svg>", 2, "malformed XML: the attribute d appears twice in <path>"},
      {"<svg xmlns:a=\"urn:x\" xmlns:b=\"urn:x\">\n<path a:d=\"1\" b:d=\"2\"/>\n</svg>", 2,
       "malformed XML: the attribute d of one namespace appears twice"},
      {"<svg>\n<title>a ]]> b</title>\n</svg>", 2, "malformed XML: ']]>' in text"},
      {"<svg>\n<!-- a -- b -->\n</svg>", 2, "malformed XML: '--' inside a comment"},
      {"<svg>\n<!-- a --->\n</svg>", 2, "malformed XML: '--' inside a comment"},
      {"<svg>\n</svg>\n&amp;", 3, "malformed XML: text outside the root element"},
      {"\n<?xml version=\"1.0\"?><svg/>", 2, "malformed XML: an XML declaration that is not at the start"},
      {"<?xml version=\"2.0\"?>\n<svg/>", 1, "malformed XML: the XML version \"2.0\" is not 1.x"},
      {"<?xml encoding=\"UTF-8\"?>\n<svg/>", 1, "malformed XML: the XML declaration has no version"},
      {"<svg>\n<?xml-stylesheet href=\"a\"?><?xml x?></svg>", 2, "malformed XML: an XML declaration that is not at"},
      {"<!DOCTYPE svg>\n<!DOCTYPE svg>\n<svg/>", 2, "malformed XML: a second DOCTYPE"},
      // Namespaces: every prefix declared, bound to a namespace, one ':' in a name.
      {"<svg>\n<a:path/></svg>", 2, "malformed XML: the prefix a is not declared"},
      {"<svg>\n<path inkscape:label=\"x\"/></svg>", 2, "malformed XML: the prefix inkscape is not declared"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"\n xmlns:a=\"\"/>", 2, "malformed XML: the prefix a is bound to no namespace"},
      {"<svg>\n<path a:b:c=\"1\"/></svg>", 2, "malformed XML: the name a:b:c is no name with a prefix"},
      {"<svg>\n<g xmlns:xml=\"urn:x\"/></svg>", 2, "malformed XML: the prefix xml cannot be bound"},
      // Entities: declared in the file, internal, not referring to themselves, elements whole.
      {"<!DOCTYPE svg [\n<!ENTITY a \"&b;\">\n<!ENTITY b \"&a;\">\n]>\n<svg>\n<path id=\"&a;\"/></svg>", 6,
       "malformed XML: the entity &a; refers to itself"},
      {"<!DOCTYPE svg [\n<!ENTITY open \"<g>\">\n]>\n<svg>\n&open;</g></svg>", 5,
       "malformed XML: <g> is not closed within the entity it starts in"},
      {"<!DOCTYPE svg [\n<!ENTITY e SYSTEM \"/etc/passwd\">\n]>\n<svg>\n&e;</svg>", 5,
       "malformed XML: the entity &e; is external: not read"},
      {"<!DOCTYPE svg [\n<!ENTITY e SYSTEM \"/etc/passwd\">\n]>\n<svg>\n<path id=\"&e;\"/></svg>", 5,
       "which an attribute value cannot refer to"},
      {"<!DOCTYPE svg [\n<!ENTITY lt2 \"&#60;\">\n]>\n<svg>\n<path id=\"&lt2;\"/></svg>", 5,
       "malformed XML: '<' in an attribute value"},
      {"<!DOCTYPE svg [\n<!ENTITY % p \"x\">\n<!ENTITY e \"%p;\">\n]><svg/>", 3,
       "malformed XML: a parameter entity reference inside a declaration"},
      // Attribute lists: types, defaults and their values as XML has them.
      {"<!DOCTYPE svg [\n<!ATTLIST path fill CDATA >\n]>\n<svg/>", 2,
       "malformed XML: a default value, #REQUIRED or #IMPLIED expected"},
      {"<!DOCTYPE svg [\n<!ATTLIST path\n fill COLOR \"red\">\n]>\n<svg/>", 3, "malformed XML: no attribute type COLOR"},
      {"<!DOCTYPE svg [\n<!ATTLIST path fill (red | blue \"red\">\n]>\n<svg/>", 2,
       "malformed XML: an attribute's list of values is not closed"},
      {"<!DOCTYPE svg [\n<!ATTLIST path fill CDATA #FIXED\"red\">\n]>\n<svg/>", 2,
       "malformed XML: a blank expected after #FIXED"},
      {"<!DOCTYPE svg [\n<!ATTLIST path fill CDATA \"a<b\">\n]>\n<svg/>", 2, "malformed XML: '<' in an attribute value"},
      {"<!DOCTYPE svg [\n<!ATTLIST path fill CDATA \"&c;\">\n<!ENTITY c \"red\">\n]>\n<svg/>", 2,
       "malformed XML: the entity &c; is not declared"},
      {"<!DOCTYPE svg [\n<!ATTLIST path fill CDATA \"red\"\n]>\n<svg/>", 3, "malformed XML: a name expected in <!ATTLIST"},
      {"<!DOCTYPE svg [\n<!ATTLIST svg xmlns:a CDATA \"\">\n]>\n<svg>\n</svg>", 4,
       "malformed XML: the prefix a is bound to no namespace"},
      {std::string("\xFF\xFE<\0\x00\xD8s\0", 8), 0, "the file's UTF-16 text holds an unpaired surrogate"},
      {"<html/>", 1, "not an SVG"},
      {svg("\n<path d=\"M0 0 L\"/>"), 3, "a number expected at character 7"},
      {svg("<foreignObject>hello</foreignObject>"), 2, "<foreignObject> is not supported"},
      {svg("<rect width=\"-1\" height=\"1\"/>"), 2, "must not be negative"},
      {svg("<g transform=\"rotate(1 2)\"/>"), 2, "wrong number of arguments"},
      {svg("<linearGradient id=\"g\"><stop offset=\"x\"/></linearGradient>\n<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>"), 2,
       "offset: \"x\" is not a number"},
      {svg("<style>.n { stroke-width: wide }</style>\n<rect class=\"n\" width=\"1\" height=\"1\"/>"), 3,
       "stroke-width: \"wide\" is not a number"},
      {svg("<style>rect { fill: red }</style>\n<foreignObject>hello</foreignObject>"), 3, "<foreignObject> is not supported"},
      // Line breaks inside an attribute's value count as the file has them.
      {svg("<path d=\"M0 0\n L1 1\"/>\n<rect width=\"-1\" height=\"1\"/>"), 4, "must not be negative"},
      // A sheet's value is refused as the attribute's is, on the line of the art it applies to.
      {svg("<style>.w { stroke-width: wide }</style>\n<rect/>\n<rect class=\"w\" width=\"1\" height=\"1\"/>"), 4,
       "stroke-width: \"wide\" is not a number"},
      // Numbers that overflow once units, transforms or sums apply.
      {svg("<rect width=\"1e308mm\" height=\"1\"/>"), 2, "width: out of range"},
      {svg("<g transform=\"translate(1e308)\">\n<rect x=\"1e308\" width=\"1\" height=\"1\"/></g>"), 3,
       "coordinates: out of range"},
      {svg("<g transform=\"scale(1e300)\">\n<path d=\"M0 0 L1 1 1e10 1\"/></g>"), 3, "coordinates: out of range"},
      {svg("<rect width=\"1\" height=\"1\" stroke-width=\"1e300\" transform=\"scale(1e300)\"/>"), 2,
       "stroke-width: out of range"},
      {svg("<g transform=\"matrix(1e200 0 0 1e200 0 0)\">\n<g transform=\"rotate(45) scale(1e200)\"/></g>"), 3,
       "transform: out of range"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"\n viewBox=\"1e308 0 1e308 1\"/>", 1, "viewBox: out of range"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 -1 1\"/>", 1, "viewBox: four numbers"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"-1\" height=\"1\"/>", 1, "must not be negative"},
      {svg("<symbol id=\"s\"/>\n<symbol id=\"s\"/>"), 3, "a second <symbol>"},
      {svg("<symbol id=\"s\" viewBox=\"0 0 1\"/>\n<use href=\"#s\"/>"), 2, "viewBox: four numbers"},
      {svg("<symbol id=\"s\" viewBox=\"0 0 1 1\" preserveAspectRatio=\"xMidYMed\"/>\n<use href=\"#s\"/>"), 2,
       "preserveAspectRatio: unknown value"},
      // A gradient whose numbers overflow once combined.
      {svg("<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"-1e308\" x2=\"1e308\">"
           "<stop offset=\"0\"/><stop offset=\"1\"/></linearGradient>\n<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>"),
       3, "fill: the gradient's geometry: out of range"},
  };
  // From a text and from a file, which is parsed where it is mapped.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kaleidon-svg-test-" + std::to_string(::getpid()) + ".svg");
  for (const Case& c : cases) {
    writeFileAtomically(file, c.text);
    for (const bool fromFile : {false, true}) {
      try {
        if (fromFile) readSvg(file);
        else parseSvg(c.text, "bad.svg");
        ADD_FAILURE() << c.text;
      } catch (const FileError& e) {
        EXPECT_EQ(e.file(), fromFile ? file.string() : "bad.svg");
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
  }
  std::filesystem::remove(file);
}

// `text` compressed as gzip writes it.
std::string gzipped(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A compressed file (.svgz) is read as the text it holds, lines counted in that text; one cut short
// or damaged is refused with that reason.
TEST(SvgReader, CompressedFilesAreReadAsTheTextTheyHold) {
  const std::string text = svg("<rect id=\"r\" width=\"5\" height=\"5\" fill=\"red\"/>");
  const std::string compressed = gzipped(text);
  const std::string plain = writeJson(*parseSvg(text, "t.svg"));
  EXPECT_EQ(writeJson(*parseSvg(compressed, "t.svgz")), plain);
  // Members one after the other make one text.
  const std::size_t half = text.size() / 2;
  EXPECT_EQ(writeJson(*parseSvg(gzipped(text.substr(0, half)) + gzipped(text.substr(half)), "t.svgz")), plain);
  std::string damaged = compressed;
  damaged[damaged.size() - 6] ^= 0x55;  // the check sum
  const std::pair<std::string, std::string> bad[] = {
      {compressed.substr(0, compressed.size() / 2), "t.svgz: the compressed file ends before its text does"},
      {damaged, "t.svgz: the compressed file is damaged: incorrect data check"},
      {gzipped(svg("<rect width=\"-1\" height=\"1\"/>")), "t.svgz:2: width must not be negative"},
  };
  for (const auto& [bytes, message] : bad) {
    try {
      parseSvg(bytes, "t.svgz");
      ADD_FAILURE() << message;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// A small compressed file that inflates to very much text (here 200 KB to 200 MB, in members of a
// megabyte of blanks) is refused once its text passes a megabyte and kMaxInflation times its size,
// before it costs the memory of all its text.
TEST(SvgReader, ACompressedFileIsRefusedOnceItsTextPassesItsBound) {
  const std::string megabyte = gzipped(std::string(std::size_t{1} << 20, ' '));
  std::string bomb = gzipped(svg("<rect width=\"1\" height=\"1\"/>"));
  for (int i = 0; i < 200; ++i) bomb += megabyte;
  const std::size_t bound = (std::size_t{1} << 20) + kMaxInflation * bomb.size();
  ASSERT_LT(bound, std::size_t{50} << 20);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  try {
    parseSvg(bomb, "bomb.svgz");
    ADD_FAILURE() << "a bomb opened";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "bomb.svgz: the compressed file holds more text than the reader takes from it: "
                                     "more than " + std::to_string(bound) + " bytes, a megabyte and 128 times its size "
                                     "(4 GB at most)");
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 150 << 10) << "kilobytes more at the peak";
}

// A file is parsed in its mapped pages, where references and line breaks are decoded in place:
// the file itself stays as it was.
TEST(SvgReader, AFileParsedInPlaceStaysAsItWas) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kaleidon-svg-place-" + std::to_string(::getpid()) + ".svg");
  const std::string text = svg("<path id=\"a&amp;b\" d=\"M0 0\r\nh5 &#118;5z\"/>");
  writeFileAtomically(file, text);
  const auto d = readSvg(file);
  const ArtHandle path = named(*d, "a&b");
  ASSERT_TRUE(path);
  EXPECT_EQ(d->segmentCount(path), 3u);
  EXPECT_EQ(readFile(file), text);
  std::filesystem::remove(file);
}

// A mapped file that another process shortens while it is read: the pages it lost read as zeros
// and the mapping says so, where reading them would otherwise end the process.
TEST(MappedFile, AFileShortenedMeanwhileReadsAsZerosAndSaysSo) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kaleidon-mapped-" + std::to_string(::getpid()) + ".svg");
  writeFileAtomically(file, std::string(std::size_t{3} << 16, 'x'));
  {
    const MappedFile mapped(file);
    ASSERT_TRUE(mapped.mapped());
    EXPECT_TRUE(mapped.intact());
    EXPECT_EQ(mapped.bytes()[mapped.size() - 1], 'x');
    std::filesystem::resize_file(file, 10);
    const volatile char* const bytes = mapped.bytes();
    EXPECT_EQ(bytes[mapped.size() - 1], 0);
    EXPECT_FALSE(mapped.intact());
    EXPECT_EQ(bytes[0], 'x');
  }
  // A mapping made since is whole again, and no file is mapped that cannot be.
  EXPECT_TRUE(MappedFile(file).intact());
  std::filesystem::resize_file(file, 0);
  EXPECT_FALSE(MappedFile(file).mapped());
  EXPECT_FALSE(MappedFile(file.parent_path()).mapped());
  std::filesystem::remove(file);
}

// What real files hold around and inside their elements is read: a byte order mark, the XML
// declaration, comments, processing instructions, a DOCTYPE with an internal subset, CDATA,
// references, either quote and line breaks inside values.
// `text` in UTF-16, little or big end first.
std::string utf16(std::u16string_view text, bool bigEnd) {
  std::string bytes;
  for (const char16_t u : text) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    bytes += bigEnd ? high : low;
    bytes += bigEnd ? low : high;
  }
  return bytes;
}

std::u16string svg16(std::u16string_view body) {
  return u"<svg xmlns=\"http://www.w3.org/2000/svg\">" + std::u16string(body) + u"</svg>";
}

TEST(SvgReader, XmlFormsOfRealFilesAreRead) {
  struct Case {
    std::string text;
    std::string name;  // of the one path the file draws
  };
  const auto path = [](const std::string& id) { return "<path id=" + id + " d=\"M0 0L1 1\"/>"; };
  const Case cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n" + svg(path("\"a\"")), "a"},
      {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">" +
           svg(path("\"a\"")),
       "a"},
      {"<!DOCTYPE svg [\n<!ENTITY ns \"]>'\">\n<!-- ]> -->\n<?pi ]>?>\n]>\n" + svg(path("\"&ns;\"")), "]>'"},
      {"<!DOCTYPE svg [\n<!ELEMENT svg ANY>\n<!ATTLIST path id ID #IMPLIED>\n<!NOTATION n SYSTEM \"n>\">\n]>\n" +
           svg(path("\"a\"")),
       "a"},
      {svg("<?pi in the root?><!-- <path id=\"no\"/> -->" + path("\"a\"")), "a"},
      {svg(path("\"&lt;&gt;&amp;&quot;&apos;\"")), "<>&\"'"},
      {svg(path("\"&#65;&#x42;&#x20AC;&#128512;&#10;\"")), "AB\xE2\x82\xAC\xF0\x9F\x98\x80\n"},
      {svg(path("'single \"quoted\"'")), "single \"quoted\""},
      {svg(path("\"tab\tline\nreturn\r\nend\r\"")), "tab line return end "},
      // Past the first sixteen bytes of a value, and bytes of other letters, which are no references
      // or line breaks.
      {svg(path("\"sixteen bytes on: &lt;-&#65;\tand\r\n\x7F\"")), "sixteen bytes on: <-A and \x7F"},
      {svg(path("\"sixteen bytes on:\x7F a tab\tthen &amp;\"")), "sixteen bytes on:\x7F a tab then &"},
      {svg(path("\"sixteen bytes on: a break\rthen &amp;\"")), "sixteen bytes on: a break then &"},
      {svg(path("\"caf\xC3\xA9 \xE2\x82\xAC\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 &amp;\"")),
       "caf\xC3\xA9 \xE2\x82\xAC\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 &"},
      {svg("<path id = \"a\"\n d = 'M0 0\r\n L1 1' />"), "a"},
      {svg("<g><title>A &amp; B</title><desc><![CDATA[<path id=\"no\"/>]]></desc>" + path("\"a\"") + "</g >"), "a"},
      // Other encodings are read as their text in UTF-8.
      {utf16(u"\uFEFF" + svg16(u"<path id=\"\u00E9\u20AC\" d=\"M0 0L1 1\"/>"), false), "\u00E9\u20AC"},
      {utf16(u"\uFEFF" + svg16(u"<path id=\"\u00E9\u20AC\" d=\"M0 0L1 1\"/>"), true), "\u00E9\u20AC"},
      {utf16(svg16(u"<path id=\"a\" d=\"M0 0L1 1\"/>"), false), "a"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + svg(path("\"caf\xE9\"")), "caf\u00E9"},
  };
  for (const Case& c : cases) {
    try {
      auto d = parseSvg(c.text, "forms.svg");
      EXPECT_EQ(d->name(named(*d, c.name)), c.name) << c.text;
      EXPECT_EQ(d->segmentCount(named(*d, c.name)), 2u) << c.text;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << c.text;
    }
  }
  // A sheet in CDATA sections and character data, with references in the latter.
  auto d = parseSvg(svg("<style>.a { fill: &#x23;00f }<![CDATA[ .b > .c {} .b { fill: #0f0 } ]]></style>"
                        "<rect id=\"a\" class=\"a\" width=\"1\" height=\"1\"/><rect id=\"b\" class=\"b\" width=\"1\" height=\"1\"/>"),
                    "sheet.svg");
  EXPECT_EQ(d->pathStyle(named(*d, "a")).fill.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  EXPECT_EQ(d->pathStyle(named(*d, "b")).fill.color, doc::Color(doc::ThreeColor{0, 1, 0}));
}

// Saving refuses what would not open again: numbers that are not finite, negative dash lengths and
// art nested deeper than the reader takes. The error names the art.
TEST(SvgWriter, RefusesWhatWouldNotOpenAgain) {
  auto pathWith = [](const std::function<void(doc::Document&, ArtHandle)>& spoil) {
    auto d = std::make_unique<doc::Document>();
    ArtHandle path = d->newArt(ArtType::kPath, doc::PaintOrder::kInsideOnTop, d->layers().front());
    d->setName(path, "spoilt");
    d->setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 0}, {10, 0}, {10, 0}, true}});
    spoil(*d, path);
    return d;
  };
  const double nan = std::nan("");
  // The message the save gives; none where the document already refuses to hold the value.
  struct Case {
    const char* what;
    std::function<void(doc::Document&, ArtHandle)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"a coordinate", [&](doc::Document& d, ArtHandle p) { d.setSegments(p, {{{nan, 0}, {0, 0}, {0, 0}, true}}); },
       nullptr},
      {"a stroke width",
       [&](doc::Document& d, ArtHandle p) {
         doc::PathStyle style = d.pathStyle(p);
         style.stroke.width = HUGE_VAL;
         d.setPathStyle(p, style);
       },
       nullptr},
      {"a colour",
       [&](doc::Document& d, ArtHandle p) {
         doc::PathStyle style = d.pathStyle(p);
         style.fill.color = doc::ThreeColor{nan, 0, 0};
         d.setPathStyle(p, style);
       },
       nullptr},
      {"a negative dash",
       [&](doc::Document& d, ArtHandle p) {
         doc::PathStyle style = d.pathStyle(p);
         style.stroke.dash = {2, -1};
         d.setPathStyle(p, style);
       },
       "cannot save the path \"spoilt\": a dash length is negative"},
      {"the artboard", [&](doc::Document& d, ArtHandle) { d.setArtboard({0, 0, 10, nan}); },
       nullptr},
      {"an inverted artboard", [&](doc::Document& d, ArtHandle) { d.setArtboard({10, 0, 0, -10}); },
       "cannot save the artboard: its width or height is negative"},
      {"deep art",
       [&](doc::Document& d, ArtHandle p) {
         ArtHandle container = d.layers().front();
         for (int level = 1; level <= kMaxNestingDepth; ++level)
           container = d.newArt(ArtType::kGroup, doc::PaintOrder::kInsideOnTop, container);
         d.reorder(p, doc::PaintOrder::kInsideOnTop, container);
       },
       "cannot save the path \"spoilt\": art nested deeper than 1000 levels"},
      {"a name with a control character other than a tab or a line end",
       [&](doc::Document& d, ArtHandle p) { d.setName(p, "form\ffeed"); },
       "cannot save the path \"form\ffeed\": a name or label holds the control character 12, which XML cannot hold"},
  };
  for (const Case& c : cases) {
    if (!c.message) {
      EXPECT_THROW(pathWith(c.spoil), doc::DocError) << c.what;
      continue;
    }
    auto d = pathWith(c.spoil);
    try {
      writeSvg(*d);
      ADD_FAILURE() << c.what;
    } catch (const FileError& e) {
      EXPECT_EQ(e.line(), 0);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // Channels beyond 0..1 are what the reader clamps them to.
  auto bright = pathWith([](doc::Document& d, ArtHandle p) {
    doc::PathStyle style = d.pathStyle(p);
    style.fill.color = doc::ThreeColor{2, -1, 0.5};
    d.setPathStyle(p, style);
  });
  auto again = parseSvg(writeSvg(*bright), "again.svg");
  EXPECT_EQ(again->pathStyle(named(*again, "spoilt")).fill.color, doc::Color(doc::ThreeColor{1, 0, 0.5}));
  // Tabs and line ends are written as references, which XML holds.
  auto spaced = pathWith([](doc::Document& d, ArtHandle p) { d.setName(p, "tab\tline\nreturn\r"); });
  EXPECT_NO_THROW(named(*parseSvg(writeSvg(*spaced), "spaced.svg"), "tab\tline\nreturn\r"));
}

// A clipping path of no size clips everything away, read or written; and the ids made for clip
// paths never take a name that a symbol's art or a plug-in art's result shows.
TEST(SvgWriter, EmptyClipPathsAndClipIdsOpenAgain) {
  auto d = parseSvg(svg(R"svg(<defs><clipPath id="c"><rect id="nothing" width="0" height="10"/></clipPath></defs>
<g id="hidden-all" clip-path="url(#c)"><rect width="10" height="10"/></g>)svg"),
                    "t.svg");
  ArtHandle group = named(*d, "hidden-all");
  EXPECT_TRUE(d->isClipGroup(group));
  ArtHandle clip = named(*d, "nothing");
  EXPECT_TRUE(d->pathStyle(clip).clip);
  EXPECT_EQ(d->segmentCount(clip), 0u);

  doc::SymbolHandle symbol = d->newSymbol("s");
  ArtHandle shown = d->newArt(ArtType::kPath, doc::PaintOrder::kInsideOnTop, d->symbolArt(symbol));
  d->setSegments(shown, {{{0, 0}, {0, 0}, {0, 0}, true}});
  d->setName(shown, "kaleidon-clip-1");
  // Below the clip group, so written before it.
  d->newSymbolInstance(symbol, {1, 0, 0, 1, 0, 0}, doc::PaintOrder::kInsideOnBottom, d->layers().front());
  std::string written = writeSvg(*d);
  auto again = parseSvg(written, "again.svg");
  EXPECT_TRUE(again->isClipGroup(named(*again, "hidden-all"))) << written;
  EXPECT_EQ(again->segmentCount(named(*again, "nothing")), 0u);
}

// A group with several clipping paths shows its art where all of them let it through; one
// <clipPath> adds its shapes up, so each clipping path clips a group of its own, nested, and the
// file opens and saves to the same bytes.
TEST(SvgWriter, SeveralClippingPathsClipInTurn) {
  doc::Document d;
  const ArtHandle group = d.newArt(ArtType::kGroup, doc::PaintOrder::kInsideOnTop, d.layers().front());
  d.setClipGroup(group, true);
  doc::PathStyle clipStyle;
  clipStyle.clip = true;
  for (double x : {0.0, 5.0}) {
    const ArtHandle clip = d.newArt(ArtType::kPath, doc::PaintOrder::kInsideOnBottom, group);
    d.setSegments(clip, {{{x, 0}, {x, 0}, {x, 0}, true}, {{x + 10, 0}, {x + 10, 0}, {x + 10, 0}, true},
                         {{x + 10, -10}, {x + 10, -10}, {x + 10, -10}, true}});
    d.setClosed(clip, true);
    d.setPathStyle(clip, clipStyle);
  }
  const ArtHandle shown = d.newArt(ArtType::kPath, doc::PaintOrder::kInsideOnTop, group);
  d.setSegments(shown, {{{0, 0}, {0, 0}, {0, 0}, true}, {{20, -20}, {20, -20}, {20, -20}, true}});
  const std::string written = writeSvg(d);
  EXPECT_NE(written.find(R"x(<g clip-path="url(#kaleidon-clip-1)">)x"), std::string::npos) << written;
  EXPECT_NE(written.find(R"x(<g clip-path="url(#kaleidon-clip-2)">)x"), std::string::npos) << written;
  EXPECT_EQ(writeSvg(*parseSvg(written, "clips.svg")), written);
}

TEST(SvgWriter, WhatItWritesReadsBackAsTheSameTree) {
  auto first = parseSvg(svg(R"svg(
<g id="group" opacity="0.5" transform="rotate(30 50 50)">
  <rect id="r" x="10" y="20" width="30" height="40" rx="5" fill="#102030" stroke="rgb(10%, 20%, 30.5%)"
        stroke-width="3.25" stroke-linecap="round" stroke-linejoin="bevel" stroke-miterlimit="7"
        stroke-dasharray="1 2 3" stroke-dashoffset="1"/>
  <path id="curve" d="M0 0 C 10 10 20 10 30 0 S 50 -10 60 0 Z" fill="none" stroke="black"/>
  <path id="compound" d="M0 0h10v10h-10z M2 2h6v6h-6z M20 20 30 30" fill-rule="evenodd"/>
  <path id="dot" d="M5 5" display="none"/>
  <path id="back-to-start" d="M0 0h10v10z"/>
  <use href="#back-to-start" transform="scale(0)"/>
</g>
<defs><clipPath id="c"><path id="clipper" d="M0 0h50v50z M60 0h10v10z" clip-rule="evenodd"/></clipPath></defs>
<g id="clip-group" clip-path="url(#c)"><circle id="c1" cx="25" cy="25" r="20" stroke="none" stroke-width="4"/></g>
<g inkscape:groupmode="layer" inkscape:label="Top layer"><ellipse id="e" cx="5" cy="5" rx="4" ry="2"/></g>)svg"),
                        "first.svg");
  std::string written = writeSvg(*first);
  auto second = parseSvg(written, "second.svg");
  EXPECT_EQ(writeJson(*second), writeJson(*first)) << written;
  EXPECT_EQ(writeSvg(*second), written);
}

// Symbols and their instances: <symbol> elements become the document's symbols by their ids, each
// <use> an instance placed as the file draws it; saved and opened again they are the same.
TEST(SvgSymbols, SymbolsAndInstancesSurviveTheRoundTrip) {
  auto first = parseSvg(svg(R"svg(<defs>
  <symbol id="dot"><circle r="2" fill="#ff0000"/></symbol>
  <symbol id="pair"><use href="#dot" x="-3"/><use xlink:href="#dot" x="3" opacity="0.5"/></symbol>
</defs>
<use id="one" href="#dot" x="10" y="20"/>
<g transform="translate(50 0)"><use id="two" href="#pair" transform="rotate(90)"/></g>)svg"),
                        "symbols.svg");
  const std::vector<doc::SymbolHandle> symbols = first->symbols();
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(first->symbolName(symbols[0]), "dot");
  EXPECT_EQ(first->children(first->symbolArt(symbols[1])).size(), 2u);
  const ArtHandle one = named(*first, "one");
  ASSERT_EQ(first->type(one), ArtType::kSymbolInstance);
  EXPECT_EQ(first->instanceSymbol(one), symbols[0]);
  // The file's (10, 20) is (10, -20) in artwork, whose y axis points up.
  const sdk::RealRect bounds = *first->bounds(one);
  EXPECT_NEAR(bounds.left, 8, 1e-9);
  EXPECT_NEAR(bounds.top, -18, 1e-9);
  const sdk::RealMatrix turned = first->instanceMatrix(named(*first, "two"));
  EXPECT_NEAR(turned.tx, 50, 1e-9);
  EXPECT_NEAR(turned.b, -1, 1e-9);

  const std::string written = writeSvg(*first);
  EXPECT_NE(written.find("<symbol id=\"dot\""), std::string::npos) << written;
  EXPECT_NE(written.find("<use id=\"one\" href=\"#dot\""), std::string::npos) << written;
  auto again = parseSvg(written, "again.svg");
  ASSERT_EQ(again->symbols().size(), 2u);
  for (const char* name : {"one", "two"}) {
    const sdk::RealMatrix a = first->instanceMatrix(named(*first, name)), b = again->instanceMatrix(named(*again, name));
    for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}})
      EXPECT_NEAR(x, y, 1e-12) << name;
    EXPECT_EQ(again->symbolName(again->instanceSymbol(named(*again, name))),
              first->symbolName(first->instanceSymbol(named(*first, name))));
  }
  const sdk::RealRect was = *first->bounds(named(*first, "two")), is = *again->bounds(named(*again, "two"));
  EXPECT_NEAR(was.left, is.left, 1e-9);
  EXPECT_NEAR(was.bottom, is.bottom, 1e-9);
  EXPECT_EQ(writeSvg(*again), written);
}

// Fill and stroke opacity are the paint's opacity: inherited, given as a number or a percentage,
// held to 0..1, apart from the art's own opacity; saved as SVG they read back the same.
TEST(SvgPaint, FillAndStrokeOpacityAreThePaintsOpacity) {
  auto d = parseSvg(svg(R"svg(<g fill-opacity="0.5" stroke="blue">
  <rect id="inherits" width="10" height="10" stroke-opacity="25%"/>
  <rect id="own" width="10" height="10" style="fill-opacity: 2; stroke-opacity: -1" opacity="0.75"/>
</g>
<rect id="opaque" width="10" height="10"/>)svg"),
                    "t.svg");
  const doc::PathStyle inherits = d->pathStyle(named(*d, "inherits"));
  EXPECT_EQ(inherits.fill.opacity, 0.5);
  EXPECT_EQ(inherits.stroke.opacity, 0.25);
  const doc::PathStyle own = d->pathStyle(named(*d, "own"));
  EXPECT_EQ(own.fill.opacity, 1);
  EXPECT_EQ(own.stroke.opacity, 0);
  EXPECT_EQ(d->opacity(named(*d, "own")), 0.75);
  EXPECT_EQ(d->pathStyle(named(*d, "opaque")).fill.opacity, 1);
  const std::string written = writeSvg(*d);
  EXPECT_NE(written.find("fill-opacity=\"0.5\""), std::string::npos) << written;
  EXPECT_NE(written.find("stroke-opacity=\"0.25\""), std::string::npos) << written;
  auto again = parseSvg(written, "again.svg");
  EXPECT_EQ(writeJson(*again), writeJson(*d)) << written;
}

// The content of a <symbol> inherits the style of its <use>, as a copy would: one symbol for each
// style the file shows it with, the first under the symbol's id. The symbol's own style comes
// between.
TEST(SvgSymbols, ContentInheritsTheStyleOfItsUse) {
  auto d = parseSvg(svg(R"svg(<defs><symbol id="s" stroke-width="3"><rect width="10" height="10"/></symbol></defs>
<use id="red" href="#s" fill="red" stroke="blue"/>
<use id="green" href="#s" style="fill: #00ff00"/>
<g fill="red" stroke="blue"><use id="red too" href="#s"/></g>
<use id="plain" href="#s"/>)svg"),
                    "t.svg");
  auto styleOf = [&](const char* instance) {
    return d->pathStyle(d->firstChild(d->symbolArt(d->instanceSymbol(named(*d, instance)))));
  };
  EXPECT_EQ(styleOf("red").fill.color, doc::Color(doc::ThreeColor{1, 0, 0}));
  EXPECT_EQ(styleOf("red").stroke.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  EXPECT_EQ(styleOf("red").stroke.width, 3);
  EXPECT_EQ(styleOf("green").fill.color, doc::Color(doc::ThreeColor{0, 1, 0}));
  EXPECT_FALSE(styleOf("green").strokePaint);
  EXPECT_EQ(styleOf("plain").fill.color, doc::Color(doc::ThreeColor{0, 0, 0}));
  EXPECT_EQ(d->instanceSymbol(named(*d, "red too")), d->instanceSymbol(named(*d, "red")));
  std::vector<std::string> names;
  for (doc::SymbolHandle symbol : d->symbols()) names.push_back(d->symbolName(symbol));
  EXPECT_EQ(names, (std::vector<std::string>{"s", "s-2", "s-3"}));
  auto again = parseSvg(writeSvg(*d), "again.svg");
  EXPECT_EQ(writeJson(*again), writeJson(*d));
}

// A symbol's viewBox is fitted into the viewport of its <use> (its width and height, else the
// symbol's, else the whole image's) as preserveAspectRatio says.
TEST(SvgSymbols, AViewBoxFitsTheViewport) {
  struct Case {
    const char* symbol;
    const char* use;
    sdk::RealRect bounds;  // artwork: y up
  };
  // The rect covers 5..15 of the symbol's space both ways.
  const Case cases[] = {
      {R"(viewBox="0 0 10 10")", R"(x="5" y="5" width="20" height="40")", {15, -25, 35, -45}},
      {R"(viewBox="0 0 10 10" preserveAspectRatio="none")", R"(x="5" y="5" width="20" height="40")", {15, -25, 35, -65}},
      {R"(viewBox="0 0 10 10" preserveAspectRatio="xMinYMax")", R"(width="20" height="40")", {10, -30, 30, -50}},
      {R"(viewBox="0 0 10 10" preserveAspectRatio="xMaxYMin slice")", R"(width="20" height="40")", {0, -20, 40, -60}},
      {R"(viewBox="5 5 10 10" width="50%" height="20")", "", {40, 0, 60, -20}},  // of the image's 200 x 100
      {R"(viewBox="0 0 10 10")", R"(width="50%" height="50%")", {50, -25, 100, -75}},
  };
  for (const Case& c : cases) {
    const std::string text = svg(std::string("<symbol id=\"s\" ") + c.symbol +
                                 "><rect x=\"5\" y=\"5\" width=\"10\" height=\"10\"/></symbol>\n<use id=\"u\" href=\"#s\" " +
                                 c.use + "/>");
    auto d = parseSvg(text, "t.svg");
    const sdk::RealRect b = *d->bounds(named(*d, "u"));
    EXPECT_NEAR(b.left, c.bounds.left, 1e-9) << text;
    EXPECT_NEAR(b.right, c.bounds.right, 1e-9) << text;
    EXPECT_NEAR(b.top, c.bounds.top, 1e-9) << text;
    EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-9) << text;
  }
  // A viewport or viewBox of no size shows nothing.
  auto empty = parseSvg(svg(R"svg(<symbol id="s" viewBox="0 0 0 10"><rect width="1" height="1"/></symbol>
<use href="#s"/><use href="#s" width="0"/>)svg"),
                        "t.svg");
  EXPECT_FALSE(empty->firstChild(empty->layers().front()));
  // An image of no height (a saved artboard of a horizontal line) leaves the instances of a symbol
  // without a viewBox or a size as they are: they read back as they were written.
  auto flat = parseSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="0" viewBox="0 25 60 0">
<defs><symbol id="s"><rect width="1" height="1"/></symbol></defs>
<use id="u" href="#s"/><use href="#s" width="0"/></svg>)svg",
                       "flat.svg");
  ASSERT_TRUE(flat->bounds(named(*flat, "u")));
  EXPECT_EQ(flat->children(flat->layers().front()).size(), 1u);
}

// A <use> of an element other than a symbol is a group holding a copy of it, placed by the use's
// transform and x, y, inheriting its style; the copy takes no names. In a clipPath it shows a shape.
TEST(SvgUse, OfAnotherElementIsACopyInAGroup) {
  auto d = parseSvg(svg(R"svg(<defs><g id="pair" transform="translate(1 0)"><path id="p" d="M0 0h10v10z"/>
<rect id="r" width="5" height="5" fill="blue"/></g>
<clipPath id="c"><use href="#r" x="2" transform="scale(2)"/></clipPath></defs>
<use id="u" href="#pair" x="10" y="20" fill="red" opacity="0.5"/>
<use id="v" href="#u" transform="translate(0 30)"/>
<rect id="clipped" width="100" height="100" clip-path="url(#c)"/>)svg"),
                    "t.svg");
  const ArtHandle u = named(*d, "u");
  ASSERT_EQ(d->type(u), ArtType::kGroup);
  EXPECT_EQ(d->opacity(u), 0.5);
  const ArtHandle copy = d->firstChild(u);
  ASSERT_EQ(d->type(copy), ArtType::kGroup);
  EXPECT_EQ(d->name(copy), "");
  const std::vector<ArtHandle> shapes = d->children(copy);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(d->pathStyle(shapes[1]).fill.color, doc::Color(doc::ThreeColor{1, 0, 0})) << "inherits the use's fill";
  EXPECT_EQ(d->pathStyle(shapes[0]).fill.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  const sdk::RealRect b = *d->bounds(u);
  EXPECT_NEAR(b.left, 11, 1e-9);
  EXPECT_NEAR(b.top, -20, 1e-9);
  EXPECT_NEAR(d->bounds(named(*d, "v"))->top, -50, 1e-9) << "a copy of a copy";
  const ArtHandle clipped = d->parent(named(*d, "clipped"));
  ASSERT_TRUE(d->isClipGroup(clipped));
  const sdk::RealRect clip = *d->bounds(clipped);
  EXPECT_NEAR(clip.left, 4, 1e-9);
  EXPECT_NEAR(clip.right, 14, 1e-9);
  EXPECT_NEAR(clip.bottom, -10, 1e-9);
  EXPECT_TRUE(d->findArtByName("p").empty()) << "the copies take no names";
}

// A small file that <use> elements would make huge is refused on the line of the <use> that goes
// past the limit, quickly: nested symbols or groups of ten <use> each, eight deep (10^8 leaves), in
// one file or each level in a file of its own.
TEST(SvgUse, ExpansionIsBounded) {
  for (const char* element : {"symbol", "g"}) {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>\n";
    text += std::string("<") + element + " id=\"l0\"><path d=\"M0 0h1\"/></" + element + ">\n";
    for (int level = 1; level <= 8; ++level) {
      text += std::string("<") + element + " id=\"l" + std::to_string(level) + "\">";
      for (int i = 0; i < 10; ++i) text += "<use href=\"#l" + std::to_string(level - 1) + "\" x=\"" + std::to_string(i) + "\"/>";
      text += std::string("</") + element + ">\n";
    }
    text += "</defs>\n<use href=\"#l8\"/>\n</svg>\n";
    try {
      parseSvg(text, "bomb.svg");
      ADD_FAILURE() << element;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("draws more than 4000000 anchor points through <use> elements"),
                std::string::npos) << e.what();
      EXPECT_GT(e.line(), 2) << e.what();
    }
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("kaleidon-svg-chain-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><g id=\"l\">";
  writeFileAtomically(folder / "l0.svg", head + "<path d=\"M0 0h1\"/></g></defs></svg>\n");
  for (int level = 1; level <= 8; ++level) {
    std::string text = head;
    for (int i = 0; i < 10; ++i) text += "<use href=\"l" + std::to_string(level - 1) + ".svg#l\" x=\"" + std::to_string(i) + "\"/>";
    writeFileAtomically(folder / ("l" + std::to_string(level) + ".svg"), text + "</g></defs>\n<use href=\"#l\"/></svg>\n");
  }
  try {
    readSvg(folder / "l8.svg");
    ADD_FAILURE() << "eight files";
  } catch (const FileError& e) {
    EXPECT_EQ(e.file(), (folder / "l8.svg").string());
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("draws more than 4000000 anchor points through <use> elements"),
              std::string::npos) << e.what();
  }
  fs::remove_all(folder);
}

// What the document cannot hold is named in one line; a file without any leaves the line empty.
TEST(SvgReader, WhatIsLeftOutIsNamed) {
  std::string leftOut = "not cleared";
  parseSvg(svg(R"svg(<style>#r { fill: red } rect { stroke: blue }</style>
<g filter="url(#f)"><rect id="r" width="1" height="1" mask="url(#m)"/></g>
<path d="M0 0h1" style="marker-end: url(#a)" filter="url(#f)"/>
<rect width="1" height="1" style="filter: none; marker-start: none; mix-blend-mode: multiply"/>
<linearGradient id="g" spreadMethod="reflect"><stop offset="0"/><stop offset="1" stop-color="red"/></linearGradient>
<rect width="1" height="1" fill="url(#g)"/>)svg"),
           "t.svg", &leftOut);
  EXPECT_EQ(leftOut, "t.svg: left out what the document cannot hold: blend modes (1 element), filters (2 elements), "
                     "gradients that reflect or repeat (1 element), markers (1 element), masks (1 element), "
                     "style rules with selectors other than an element or a class (1 rule)");
  parseSvg(svg("<rect width=\"1\" height=\"1\" visibility=\"hidden\"/>"), "t.svg", &leftOut);
  EXPECT_EQ(leftOut, "");
}

// Real icons (tests/doc/fixtures, with their licences): each opens, names what it leaves out, and
// saved as SVG opens again.
TEST(SvgFixtures, RealIconsOpenAndSaveAsTheyRead) {
  struct Case {
    const char* file;
    const char* leftOut;  // the end of the line; empty for none
  };
  const Case cases[] = {
      {"tango-input-mouse.svg", "strokes under uneven or skewed transforms, drawn at one width (1 element)"},
      {"tango-software-update-urgent.svg", "filters (1 element)"},
      {"breeze-application-x-cd-image.svg", ""},
      {"adwaita-network-cellular-signal-ok-symbolic.svg", ""},
  };
  const std::filesystem::path folder = std::filesystem::path(KALEIDON_SOURCE_DIR) / "tests/doc/fixtures";
  for (const Case& c : cases) {
    std::string leftOut;
    auto d = readSvg(folder / c.file, &leftOut);
    EXPECT_TRUE(leftOut.ends_with(c.leftOut)) << c.file << ": " << leftOut;
    EXPECT_EQ(leftOut.empty(), !*c.leftOut) << c.file << ": " << leftOut;
    EXPECT_NO_THROW(parseSvg(writeSvg(*d), "again.svg")) << c.file;
  }
  // The mouse's shading is paint opacity; the disc's two <use> of one path are copies, each in the
  // fill its <use> gives.
  auto mouse = readSvg(folder / "tango-input-mouse.svg");
  EXPECT_NE(writeSvg(*mouse).find("fill-opacity="), std::string::npos);
  const std::string disc = writeSvg(*readSvg(folder / "breeze-application-x-cd-image.svg"));
  EXPECT_NE(disc.find("fill=\"#555555\""), std::string::npos) << disc;
}


// Entities of the internal subset are expanded where they are referenced: in attribute values (a
// namespace, a style), in content (markup included), and from declarations a parameter entity holds.
TEST(XmlEntities, InternalEntitiesAreExpanded) {
  const std::string text = R"(<?xml version="1.0"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd" [
  <!ENTITY ns_svg "http://www.w3.org/2000/svg">
  <!ENTITY blue "fill:#0000ff">
  <!ENTITY % shapes "<!ENTITY square '<rect id=&#34;square&#34; width=&#34;2&#34; height=&#34;2&#34; style=&#34;&blue;&#34;/>'>">
  %shapes;
  <!ENTITY lt "ignored: the predefined entities stay">
]>
<svg xmlns="&ns_svg;" viewBox="0 0 10 10">
  <path id="a&lt;" style="&blue;" d="M0 0h1v1z"/>
  &square;
</svg>)";
  const auto d = parseSvg(text, "entities.svg");
  const doc::Color blue(doc::ThreeColor{0, 0, 1});
  EXPECT_EQ(d->pathStyle(named(*d, "a<")).fill.color, blue);
  EXPECT_EQ(d->pathStyle(named(*d, "square")).fill.color, blue);
}

// Expansion is bounded: entities that nest to a billion copies, in a value or in content, are
// refused on the line of the reference, at once; as are entities nested too deep, and default
// attribute values added past that bound.
TEST(XmlEntities, ExpansionIsBoundedInSizeAndDepth) {
  std::string laughs = "<!DOCTYPE svg [\n<!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&lol" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";  // line 13
  // Nothing but references to nothing costs as much.
  std::string empty = "<!DOCTYPE svg [\n<!ENTITY e0 \"\">\n";
  for (int i = 1; i <= 9; ++i) {
    empty += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) empty += "&e" + std::to_string(i - 1) + ";";
    empty += "\">\n";
  }
  empty += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  std::string deep = "<!DOCTYPE svg [\n<!ENTITY d0 \"x\">\n";
  for (int i = 1; i <= 40; ++i) deep += "<!ENTITY d" + std::to_string(i) + " \"&d" + std::to_string(i - 1) + ";\">\n";
  deep += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";  // line 44
  // A default added to many elements costs as an entity each.
  std::string defaults = "<!DOCTYPE svg [\n<!ATTLIST g title CDATA \"" + std::string(10000, 'x') +
                         "\">\n]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  for (int i = 0; i < 200; ++i) defaults += "<g/>";
  struct Case {
    std::string text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {laughs + "<path id=\"&lol9;\"/></svg>", 14, "entities expand to more than"},
      {laughs + "<title>\n&lol9;</title></svg>", 15, "entities expand to more than"},
      {empty + "<title>&e9;</title></svg>", 14, "entities expand to more than"},
      {empty + "<path id=\"&e9;\"/></svg>", 14, "entities expand to more than"},
      {deep + "<path id=\"&d40;\"/></svg>", 45, "entities nest deeper than 32"},
      {deep + "<title>&d40;</title></svg>", 45, "entities nest deeper than 32"},
      {defaults + "</svg>", 5, "entities and the DOCTYPE's default attribute values expand to more than"},
  };
  for (const Case& c : cases) {
    try {
      parseSvg(c.text, "laughs.svg");
      ADD_FAILURE() << c.text;
    } catch (const FileError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Prefixes name namespaces: elements and attributes are taken by their namespace's URI, whatever the
// prefix; elements of other namespaces are left out, as unknown elements of SVG's own are not.
TEST(XmlNamespaces, PrefixesAreResolvedByTheirUri) {
  struct Case {
    std::string text;
    const char* drawn;   // the art that must be there
    const char* absent;  // the art that must not
  };
  const std::string svgNs = "http://www.w3.org/2000/svg", xlinkNs = "http://www.w3.org/1999/xlink";
  const Case cases[] = {
      {"<s:svg xmlns:s=\"" + svgNs + "\"><s:g><s:rect id=\"r\" width=\"1\" height=\"1\"/></s:g></s:svg>", "r", ""},
      {"<svg xmlns=\"" + svgNs + "\" xmlns:l=\"" + xlinkNs + "\"><path id=\"p\" d=\"M0 0h1\"/><use id=\"u\" l:href=\"#p\"/></svg>",
       "u", ""},
      // "xlink" bound to another namespace is not XLink: the <use> shows nothing.
      {"<svg xmlns=\"" + svgNs + "\" xmlns:xlink=\"urn:x\"><path id=\"p\" d=\"M0 0h1\"/><use id=\"u\" xlink:href=\"#p\"/></svg>",
       "p", "u"},
      {"<svg xmlns=\"" + svgNs + "\"><g xmlns=\"urn:x\"><path id=\"hidden\" d=\"M0 0h1\"/></g><path id=\"p\" d=\"M0 0h1\"/></svg>",
       "p", "hidden"},
      {"<svg xmlns=\"" + svgNs + "\" xmlns:x=\"urn:x\"><x:path id=\"hidden\" d=\"M0 0h1\"/><path id=\"p\" d=\"M0 0h1\"/></svg>",
       "p", "hidden"},
      // A file without namespaces is read as SVG.
      {"<svg><path id=\"p\" d=\"M0 0h1\"/></svg>", "p", ""},
  };
  for (const Case& c : cases) {
    try {
      const auto d = parseSvg(c.text, "ns.svg");
      EXPECT_EQ(d->findArtByName(c.drawn).size(), 1u) << c.text;
      if (*c.absent) {
        EXPECT_TRUE(d->findArtByName(c.absent).empty()) << c.text;
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << c.text;
    }
  }
  // Layers by the namespace of their attributes, not its usual prefix.
  const auto layers = parseSvg("<svg xmlns=\"" + svgNs + "\" xmlns:ed=\"http://www.inkscape.org/namespaces/inkscape\">"
                               "<g ed:groupmode=\"layer\" ed:label=\"Top\"><path d=\"M0 0h1\"/></g></svg>",
                               "layers.svg");
  EXPECT_EQ(layers->layerInfo(layers->layers().front()).name, "Top");
  EXPECT_THROW(parseSvg("<svg xmlns=\"urn:x\"/>", "other.svg"), FileError);
}

// Art nested past the reader's depth is refused on the line where the limit is passed, in time that
// grows with the file alone.
TEST(SvgReader, DeepNestingIsRefusedWhereTheLimitIsPassed) {
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  for (int i = 0; i < 100000; ++i) text += "<g>\n";
  text += "<path d=\"M0 0h1\"/>";
  for (int i = 0; i < 100000; ++i) text += "</g>";
  text += "</svg>\n";
  try {
    parseSvg(text, "deep.svg");
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_EQ(e.line(), 1 + kMaxNestingDepth + 1);
    EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
  }
}

// A symbol's art is read below the <use> that shows it first, within the symbols being read: a
// chain of symbols each showing the next, written last first (read all at once, one within
// another), is refused past kMaxSymbolNesting symbols where it overflowed the stack at a few
// thousand, and a symbol's deep art shown deep is refused where the two depths add past the limit.
TEST(SvgReader, SymbolsReadWithinSymbolsAreBoundedAsArtIs) {
  const auto chain = [](int symbols) {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (int k = symbols - 1; k >= 0; --k)
      text += "<symbol id=\"s" + std::to_string(k) + "\">" +
              (k == 0 ? std::string("<path d=\"M0 0h1v1z\"/>") : "<use href=\"#s" + std::to_string(k - 1) + "\"/>") +
              "</symbol>\n";
    return text + "<use href=\"#s" + std::to_string(symbols - 1) + "\"/></svg>\n";
  };
  EXPECT_EQ(parseSvg(chain(kMaxSymbolNesting), "chain.svg")->symbols().size(), std::size_t(kMaxSymbolNesting));
  for (const int symbols : {kMaxSymbolNesting + 1, 5000}) {
    try {
      parseSvg(chain(symbols), "chain.svg");
      ADD_FAILURE() << symbols;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("symbols shown within symbols more than 100 deep"), std::string::npos) << e.what();
    }
  }
  // A symbol's art 600 groups deep, shown by a <use> at level 1 and, in another file, 600 deep.
  const auto deep = [](int levels) {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<symbol id=\"deep\">";
    for (int i = 0; i < 600; ++i) text += "<g>";
    text += "<path d=\"M0 0h1v1z\"/>";
    for (int i = 0; i < 600; ++i) text += "</g>";
    text += "</symbol>\n";
    for (int i = 1; i < levels; ++i) text += "<g>";
    text += "<use href=\"#deep\"/>";
    for (int i = 1; i < levels; ++i) text += "</g>";
    return text + "</svg>\n";
  };
  EXPECT_EQ(parseSvg(deep(1), "deep.svg")->symbols().size(), 1u);
  try {
    parseSvg(deep(600), "deep.svg");
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("art nested deeper than 1000 levels"), std::string::npos) << e.what();
  }
}

// The XML forms of real files (tests/doc/fixtures/xml-*.svg): entities of the internal subset,
// prefixes, and what goes around the elements; each saves as SVG to a file that opens to the same
// document and saves to the same bytes.
TEST(SvgFixtures, XmlFormsOpenAndEveryFixtureSavesToAFixedPoint) {
  const std::filesystem::path folder = std::filesystem::path(KALEIDON_SOURCE_DIR) / "tests/doc/fixtures";
  const auto entities = readSvg(folder / "xml-entities.svg");
  EXPECT_EQ(entities->pathStyle(named(*entities, "box")).fill.color, doc::Color(doc::ThreeColor{51 / 255.0, 102 / 255.0, 153 / 255.0}));
  EXPECT_EQ(entities->pathStyle(named(*entities, "tick")).stroke.width, 4);
  EXPECT_EQ(entities->pathStyle(named(*entities, "mark")).fill.color, doc::Color(doc::ThreeColor{51 / 255.0, 102 / 255.0, 153 / 255.0}));
  ASSERT_EQ(entities->findArtByName("box-copy").size(), 1u);
  const auto prefixed = readSvg(folder / "xml-prefixed.svg");
  EXPECT_EQ(prefixed->layerInfo(prefixed->layers().front()).name, "Flower");
  EXPECT_EQ(prefixed->findArtByName("left").size(), 1u);
  EXPECT_EQ(prefixed->findArtByName("right").size(), 1u);
  EXPECT_TRUE(prefixed->findArtByName("foreign").empty());
  const auto forms = readSvg(folder / "xml-forms.svg");
  EXPECT_EQ(forms->pathStyle(named(*forms, "r\xC3\xA9" "d")).fill.color, doc::Color(doc::ThreeColor{238 / 255.0, 102 / 255.0, 0}));
  EXPECT_EQ(forms->pathStyle(named(*forms, "tab\tbed")).fill.color, doc::Color(doc::ThreeColor{0, 128 / 255.0, 1}));
  int opened = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".svg" || !entry.path().filename().string().starts_with("xml-")) continue;
    const auto first = readSvg(entry.path());
    ++opened;
    const std::string once = writeSvg(*first);
    const auto second = parseSvg(once, "once.svg");
    EXPECT_EQ(writeJson(*second), writeJson(*first)) << entry.path();
    EXPECT_EQ(writeSvg(*second), once) << entry.path();
  }
  EXPECT_EQ(opened, 3);
}

}  // namespace
}  // namespace host::io

namespace host::io {
namespace {

void expectRect(const std::optional<sdk::RealRect>& r, sdk::RealRect want, const std::string& what) {
  ASSERT_TRUE(r) << what;
  EXPECT_NEAR(r->left, want.left, 1e-9) << what;
  EXPECT_NEAR(r->top, want.top, 1e-9) << what;
  EXPECT_NEAR(r->right, want.right, 1e-9) << what;
  EXPECT_NEAR(r->bottom, want.bottom, 1e-9) << what;
}

// The forms of SVG read as SVG has them, each in a small file: colours with alpha into the paint's
// opacity, percentages of the nearest viewport, references to what the file lacks, nested <svg>.
TEST(SvgForms, ReadAsSvgHasThem) {
  // A colour's alpha multiplies the paint's opacity.
  auto d = parseSvg(svg(R"svg(<rect id="rgba" width="1" height="1" fill="rgba(255, 0, 0, 0.5)" fill-opacity="0.5"/>
<rect id="hex" width="1" height="1" fill="none" stroke="#0000ff80"/>
<g color="hsla(120, 100%, 50%, 0.25)"><rect id="current" width="1" height="1" fill="currentColor"/></g>
<linearGradient id="g"><stop offset="0" stop-color="#f008" stop-opacity="0.5"/><stop offset="1"/></linearGradient>)svg"),
                    "t.svg");
  EXPECT_EQ(d->pathStyle(named(*d, "rgba")).fill.opacity, 0.25);
  EXPECT_EQ(d->pathStyle(named(*d, "hex")).stroke.opacity, 0x80 / 255.0);
  EXPECT_EQ(d->pathStyle(named(*d, "current")).fill.color, (doc::Color{doc::ThreeColor{0, 1, 0}}));
  EXPECT_EQ(d->pathStyle(named(*d, "current")).fill.opacity, 0.25);
  EXPECT_EQ(d->gradient(d->gradientIds().front()).stops.front().opacity, 0x88 / 255.0 * 0.5);

  // Percentages of the viewBox (200 x 100): x-ish of its width, y-ish of its height, others of its
  // diagonal over the square root of 2; inside a nested <svg>, of its viewBox.
  d = parseSvg(svg(R"svg(<rect id="r" x="10%" y="10%" width="50%" height="50%"/>
<circle id="c" cx="50%" cy="50%" r="10%"/>
<svg x="100" width="100" height="100" viewBox="0 0 10 10"><rect id="inner" width="50%" height="100%"/></svg>)svg"),
               "t.svg");
  const sdk::RealRect r = *d->bounds(named(*d, "r"));
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.top, -10);
  EXPECT_EQ(r.bottom, -60);
  const double radius = 0.1 * std::sqrt((200.0 * 200 + 100 * 100) / 2);
  EXPECT_NEAR(d->bounds(named(*d, "c"))->right, 100 + radius, 1e-9);
  const sdk::RealRect inner = *d->bounds(named(*d, "inner"));
  EXPECT_NEAR(inner.left, 100, 1e-9);
  EXPECT_NEAR(inner.right, 150, 1e-9);
  EXPECT_NEAR(inner.bottom, -100, 1e-9);

  // A nested <svg> is a group of its content clipped to its viewport, unless its overflow shows.
  d = parseSvg(svg(R"svg(<svg id="clipped" x="10" y="10" width="20" height="20"><rect width="100" height="100"/></svg>
<svg id="open" width="20" height="20" overflow="visible"><rect width="100" height="100"/></svg>)svg"),
               "t.svg");
  EXPECT_TRUE(d->isClipGroup(named(*d, "clipped")));
  expectRect(d->bounds(named(*d, "clipped")), {10, -10, 30, -30}, "clipped");
  EXPECT_FALSE(d->isClipGroup(named(*d, "open")));

  // A paint or clip of an id the file lacks: the paint's fallback colour, else none; no clipping.
  // A clip in bounding-box units is of the art's box.
  std::string leftOut;
  d = parseSvg(svg(R"svg(<rect id="fallback" width="1" height="1" fill="url(#nope) #00ff00"/>
<rect id="none" width="1" height="1" fill="url('#nope')" stroke="url(#nope) none"/>
<rect id="unclipped" width="1" height="1" clip-path="url(#nope)"/>
<clipPath id="half" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath>
<rect id="boxed" x="10" y="10" width="20" height="10" clip-path="url(#half)"/>)svg"),
               "t.svg", &leftOut);
  EXPECT_EQ(d->pathStyle(named(*d, "fallback")).fill.color, (doc::Color{doc::ThreeColor{0, 1, 0}}));
  EXPECT_FALSE(d->pathStyle(named(*d, "none")).fillPaint);
  EXPECT_FALSE(d->pathStyle(named(*d, "none")).strokePaint);
  EXPECT_EQ(d->type(named(*d, "unclipped")), ArtType::kPath);
  const ArtHandle boxed = d->parent(named(*d, "boxed"));
  ASSERT_TRUE(d->isClipGroup(boxed));
  expectRect(d->bounds(boxed), {10, -10, 20, -20}, "boxed");
  EXPECT_EQ(leftOut, "");
}

// What SVG draws but the document cannot hold as it is, or what this reader does not know, is
// left out and named in the one warning line, never refused.
TEST(SvgForms, WhatCannotBeHeldIsNamed) {
  std::string leftOut;
  auto d = parseSvg(svg(R"svg(<style>@import url(more.css);</style>
<use href="#nope"/>
<use href="other.svg#a"/>
<flowRoot/>
<rect width="1" height="1" fill="#value_dark"/>
<pattern id="p"><rect width="1" height="1"/></pattern>
<rect width="1" height="1" fill="url(#p) red"/>
<rect width="1" height="1" stroke="black" transform="scale(1 2)"/>
<rect width="1" height="1" stroke="black" transform="rotate(30) scale(2)"/>)svg"),
                    "t.svg", &leftOut);
  // A text of no file shows no other file.
  EXPECT_EQ(leftOut, "t.svg: left out what the document cannot hold: <use> of files outside the file's folder (1 element), "
                     "<use> of ids the file lacks (1 element), colours it does not know, ignored (1 element), "
                     "elements of unknown kinds (1 element), pattern paint (1 element), "
                     "strokes under uneven or skewed transforms, drawn at one width (1 element), "
                     "@import of files outside the file's folder (1 rule)");
}

// A <use> of an element of another file in the file's folder or below it shows it, with what that
// file's own references name; files outside the folder (by a path, a link or a URL), files that
// cannot be read and ids a file lacks are left out and named.
TEST(SvgUse, OfAnotherFileInTheFolderOrBelow) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("kaleidon-svg-use-" + std::to_string(::getpid()));
  fs::create_directories(root / "icons" / "sub");
  writeFileAtomically(root / "outside.svg", svg("<rect id=\"x\" width=\"1\" height=\"1\"/>"));
  writeFileAtomically(root / "icons" / "common.svg", svg(R"svg(<linearGradient id="g"><stop offset="0" stop-color="red"/>
<stop offset="1"/></linearGradient><path id="cross" d="M0 0h4v4z" fill="url(#g)"/>)svg"));
  writeFileAtomically(root / "icons" / "sub" / "more.svg", svg("<symbol id=\"dot\"><circle r=\"2\"/></symbol>"));
  fs::create_symlink(root / "outside.svg", root / "icons" / "link.svg");
  writeFileAtomically(root / "icons" / "main.svg", svg(R"svg(<use id="a" href="common.svg#cross" x="10"/>
<use id="b" xlink:href="sub/more.svg#dot"/>
<use href="../outside.svg#x"/><use href="link.svg#x"/><use href="/etc/passwd#x"/><use href="http://example.com/a.svg#x"/>
<use href="common.svg#nope"/><use href="missing.svg#x"/>)svg"));
  std::string leftOut;
  auto d = readSvg(root / "icons" / "main.svg", &leftOut);
  fs::remove_all(root);
  const ArtHandle a = named(*d, "a");
  ASSERT_EQ(d->type(a), ArtType::kGroup);
  expectRect(d->bounds(a), {10, 0, 14, -4}, "a");
  ASSERT_EQ(d->gradientIds().size(), 1u);
  EXPECT_EQ(d->gradient(d->gradientIds().front()).name, "g");
  const ArtHandle b = named(*d, "b");
  ASSERT_EQ(d->type(b), ArtType::kSymbolInstance);
  EXPECT_EQ(d->symbolName(d->instanceSymbol(b)), "dot");
  EXPECT_TRUE(leftOut.ends_with("<use> of files it cannot read (1 element), <use> of files outside the file's folder "
                                "(4 elements), <use> of ids the file lacks (1 element)")) << leftOut;
}

// An <!ATTLIST> gives the elements of its type the attributes they lack: a default or fixed value
// (the first declaration of an attribute holds), none for #IMPLIED or #REQUIRED, a namespace
// declaration too; the values of a type other than CDATA have their blanks collapsed. After a
// parameter entity that is not read, declarations are not taken.
TEST(XmlAttributeLists, DefaultsApplyWhereTheElementGivesNone) {
  struct Case {
    const char* subset;
    std::string body;
    bool lime;  // the fill of the rect "r", else black
  };
  const std::string rect = "<rect id=\"r\" width=\"1\" height=\"1\"";
  const Case cases[] = {
      {"<!ATTLIST rect fill CDATA \"#00ff00\">", rect + "/>", true},
      {"<!ATTLIST rect fill CDATA #FIXED \"#00ff00\">", rect + "/>", true},
      {"<!ATTLIST rect fill CDATA \"red\">", rect + " fill=\"#00ff00\"/>", true},
      {"<!ATTLIST rect fill CDATA #IMPLIED>", rect + "/>", false},
      {"<!ATTLIST rect fill CDATA #REQUIRED>", rect + "/>", false},
      {"<!ATTLIST circle fill CDATA \"red\">", rect + "/>", false},
      {"<!ATTLIST rect fill CDATA \"#00ff00\">\n<!ATTLIST rect fill CDATA \"red\">", rect + "/>", true},
      {"<!ENTITY % lists \"<!ATTLIST rect fill CDATA '#00ff00'>\">\n%lists;", rect + "/>", true},
      {"<!ENTITY c \"00ff\">\n<!ATTLIST rect\n class (a | b) \"a\" fill CDATA '#&c;00'>", rect + "/>", true},
      {"<!ENTITY % ext SYSTEM \"ext.dtd\">\n%ext;\n<!ATTLIST rect fill CDATA \"red\">", rect + "/>", false},
      {"<!ATTLIST svg:rect fill CDATA \"#00ff00\">",
       "<svg:rect xmlns:svg=\"http://www.w3.org/2000/svg\" id=\"r\" width=\"1\" height=\"1\"/>", true},
      {"<!ATTLIST svg:rect fill CDATA \"red\">", rect + "/>", false},
      // A token's blanks collapse where the type is not CDATA, given or by default.
      {"<!ATTLIST rect id ID \"  r \">", "<rect width=\"1\" height=\"1\" fill=\"#00ff00\"/>", true},
      {"<!ATTLIST rect id ID #IMPLIED>", "<rect id=\" r \" width=\"1\" height=\"1\" fill=\"#00ff00\"/>", true},
  };
  for (const Case& c : cases) {
    const std::string text = "<!DOCTYPE svg [\n" + std::string(c.subset) + "\n]>\n" + svg(c.body);
    try {
      const auto d = parseSvg(text, "defaults.svg");
      EXPECT_EQ(d->pathStyle(named(*d, "r")).fill.color, doc::Color(doc::ThreeColor{0, c.lime ? 1.0 : 0.0, 0})) << text;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << text;
    }
  }
  // As rsvg-convert wrote them: a fixed namespace declaration, which the root gives again, or which
  // declares the prefix where the root gives none.
  for (const char* root : {"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\">"}) {
    const std::string text = "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
                             "\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\"\n[\n <!ATTLIST svg\n"
                             "  xmlns:xlink CDATA #FIXED \"http://www.w3.org/1999/xlink\">\n]>\n" +
                             std::string(root) + "<rect id=\"r\" width=\"2\" height=\"1\"/><use id=\"u\" xlink:href=\"#r\" x=\"5\"/></svg>";
    try {
      const auto d = parseSvg(text, "rsvg.svg");
      expectRect(d->bounds(named(*d, "u")), {5, 0, 7, -1}, root);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << text;
    }
  }
}

// Another file's element is styled by its own file's sheet and finds what its references name from
// its own file's folder; a paint or a sheet of another file is read as a <use> of it would be, and
// what cannot be read is named (a paint then paints its fallback colour).
TEST(SvgUse, AnotherFilesElementsAndSheetsAreReadAsTheirFilesHaveThem) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("kaleidon-svg-files-" + std::to_string(::getpid()));
  fs::create_directories(root / "icons" / "parts" / "deeper");
  writeFileAtomically(root / "outside.css", ".i { fill: red }");
  writeFileAtomically(root / "icons" / "parts" / "shapes.svg", svg(R"svg(<style>@import "more.css"; .c { fill: blue }</style>
<linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1"/></linearGradient>
<rect id="r" class="c" width="4" height="4"/><use id="near" href="dot.svg#d"/>)svg"));
  writeFileAtomically(root / "icons" / "parts" / "more.css", ".c { stroke: #00ff00 }");
  writeFileAtomically(root / "icons" / "parts" / "dot.svg", svg("<circle id=\"d\" cx=\"20\" r=\"1\"/>"));
  // A sheet that imports one below it and, as CSS ignores it, itself.
  writeFileAtomically(root / "icons" / "parts" / "sheet.css",
                      "\xEF\xBB\xBF@import url('deeper/deep.css'); @import 'sheet.css';\n"
                      ".i { fill: blue }");
  writeFileAtomically(root / "icons" / "parts" / "deeper" / "deep.css", ".i { stroke: blue } .j { fill: blue }");
  writeFileAtomically(root / "icons" / "main.svg", svg(R"svg(<style>@import url(parts/sheet.css);
@import url(../outside.css); @import url(missing.css); @import url(parts/deeper/deep.css) print;
.c { fill: red; stroke: red }</style>
<use id="copy" href="parts/shapes.svg#r"/>
<use id="dot" href="parts/shapes.svg#near"/>
<rect id="painted" width="1" height="1" fill="url(parts/shapes.svg#g) red"/>
<rect id="fallback" width="1" height="1" fill="url(../x.svg#g) #00ff00" clip-path="url(parts/shapes.svg#nope)"/>
<clipPath id="c"><use href="parts/shapes.svg#r" x="1"/></clipPath><rect id="clipped" width="9" height="9" clip-path="url(#c)"/>
<rect id="imported" class="i" width="1" height="1"/>)svg"));
  std::string leftOut;
  auto d = readSvg(root / "icons" / "main.svg", &leftOut);
  fs::remove_all(root);
  const doc::Color blue = doc::ThreeColor{0, 0, 1}, lime = doc::ThreeColor{0, 1, 0};
  const ArtHandle copy = d->firstChild(named(*d, "copy"));
  EXPECT_EQ(d->pathStyle(copy).fill.color, blue) << "its own file's sheet";
  EXPECT_EQ(d->pathStyle(copy).stroke.color, lime) << "and what that sheet imports";
  expectRect(d->bounds(named(*d, "dot")), {19, 1, 21, -1}, "dot.svg beside shapes.svg");
  const doc::PathStyle painted = d->pathStyle(named(*d, "painted"));
  ASSERT_TRUE(std::holds_alternative<doc::GradientRef>(painted.fill.color));
  EXPECT_EQ(d->gradient(std::get<doc::GradientRef>(painted.fill.color).id).name, "g");
  EXPECT_EQ(d->pathStyle(named(*d, "fallback")).fill.color, lime);
  EXPECT_EQ(d->type(named(*d, "fallback")), ArtType::kPath) << "a clip path the file lacks clips nothing";
  expectRect(d->bounds(d->parent(named(*d, "clipped"))), {1, 0, 5, -4}, "clipped by another file's shape");
  EXPECT_EQ(d->pathStyle(named(*d, "imported")).fill.color, blue);
  EXPECT_EQ(d->pathStyle(named(*d, "imported")).stroke.color, blue);
  EXPECT_TRUE(leftOut.ends_with(": left out what the document cannot hold: clip-path of ids the file lacks (1 element), "
                                "paint of files outside the file's folder (1 element), "
                                "@import for some media only (1 rule), @import of files it cannot read (1 rule), "
                                "@import of files outside the file's folder (1 rule)")) << leftOut;
}

// Sheets that each import the next three times would add 3^n sheets: each file is read once, and
// what the imports add counts against the bound of the file's entities; the imports past it are
// left out and named, and the rest applies.
TEST(SvgStyles, ImportsPastTheEntitiesBoundAreLeftOut) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("kaleidon-svg-imports-" + std::to_string(::getpid()));
  fs::create_directories(root);
  constexpr int kLevels = 12;
  for (int i = 0; i < kLevels; ++i) {
    const std::string next = "@import 's" + std::to_string(i + 1) + ".css';";
    writeFileAtomically(root / ("s" + std::to_string(i) + ".css"), next + next + next + " .i { stroke: blue }");
  }
  writeFileAtomically(root / ("s" + std::to_string(kLevels) + ".css"), ".i { fill: red }");
  writeFileAtomically(root / "main.svg", svg("<style>@import 's0.css'; .i { fill: blue }</style>\n"
                                             "<rect id=\"r\" class=\"i\" width=\"1\" height=\"1\"/>"));
  std::string leftOut;
  const auto d = readSvg(root / "main.svg", &leftOut);
  fs::remove_all(root);
  EXPECT_EQ(d->pathStyle(named(*d, "r")).fill.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  EXPECT_EQ(d->pathStyle(named(*d, "r")).stroke.color, doc::Color(doc::ThreeColor{0, 0, 1}));
  EXPECT_NE(leftOut.find("@import past the text the file may import ("), std::string::npos) << leftOut;
}

// A <use> within what it shows would show itself without end: it is left out of the copy or symbol
// it is in, and named; the rest is drawn.
TEST(SvgUse, OfAnElementThatHoldsItIsLeftOutAndNamed) {
  std::string leftOut;
  const auto d = parseSvg(svg(R"svg(<symbol id="s"><rect width="1" height="1"/><use href="#s"/></symbol><use id="u" href="#s"/>
<g id="g"><rect width="2" height="2"/><use id="inner" href="#g" x="10"/></g>
<use id="a" href="#b"/><use id="b" href="#a"/>)svg"),
                          "t.svg", &leftOut);
  ASSERT_EQ(d->symbols().size(), 1u);
  const std::vector<ArtHandle> symbolArt = d->children(d->symbolArt(d->symbols().front()));
  ASSERT_EQ(symbolArt.size(), 1u);
  EXPECT_EQ(d->type(symbolArt.front()), ArtType::kPath);
  const ArtHandle copy = named(*d, "inner");
  ASSERT_EQ(d->children(copy).size(), 1u) << "the copy of the group holds its rectangle and no copy of itself";
  expectRect(d->bounds(named(*d, "g")), {0, 0, 12, -2}, "the group and its copy");
  EXPECT_FALSE(d->bounds(named(*d, "a"))) << "a copy of a copy of itself draws nothing";
  EXPECT_EQ(leftOut, "t.svg: left out what the document cannot hold: <use> of elements that hold it (4 elements)");
}

// The document's symbols in its order, each as its name and its art depth first: "path", "group(...)",
// an instance as "#" and the place of the symbol it shows, which must come before it.
std::vector<std::string> symbolsOf(const doc::Document& d) {
  const std::vector<doc::SymbolHandle> symbols = d.symbols();
  std::vector<std::string> described;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const std::function<std::string(ArtHandle)> art = [&](ArtHandle a) {
      if (d.type(a) == ArtType::kSymbolInstance) {
        const auto shown = std::find(symbols.begin(), symbols.end(), d.instanceSymbol(a)) - symbols.begin();
        EXPECT_LT(shown, std::ptrdiff_t(k)) << d.symbolName(symbols[k]) << " shows a symbol not before it";
        return "#" + std::to_string(shown);
      }
      std::string children;
      for (const ArtHandle child : d.children(a)) children += (children.empty() ? "" : " ") + art(child);
      return std::string(doc::artTypeName(d.type(a))) + (children.empty() ? "" : "(" + children + ")");
    };
    described.push_back(d.symbolName(symbols[k]) + ": " + art(d.symbolArt(symbols[k])));
  }
  return described;
}

// Symbols that show each other: the cycle is cut where the symbols' order puts the later one, as a
// copy of its art, whatever the reading meets first, so that each symbol shows only symbols before
// it: the document saves as JSON, and a second save of the SVG gives the same bytes.
TEST(SvgUse, SymbolsThatShowEachOtherShowOnlySymbolsBeforeThem) {
  std::string leftOut;
  const auto d = parseSvg(svg(R"svg(<defs><symbol id="s1"><use href="#s2"/></symbol>
<symbol id="s2"><use href="#s1"/><rect width="1" height="1"/></symbol>
<symbol id="s3"><use href="#s2"/><use href="#s2" x="2"/></symbol></defs>
<use href="#s3"/>)svg"),
                          "t.svg", &leftOut);
  EXPECT_EQ(symbolsOf(*d).size(), 3u);
  EXPECT_NE(leftOut.find("<use> of elements that hold it"), std::string::npos) << leftOut;
  const std::string json = writeJson(*d);
  EXPECT_EQ(writeJson(*parseJson(json, "t.json")), json);
  const std::string written = writeSvg(*d);
  EXPECT_EQ(writeSvg(*parseSvg(written, "again.svg")), written);
}

// Every symbol the reader makes shows only symbols before it, whatever the reading meets first:
// a further style of a symbol, made after the symbols reserved for the file's <symbol> elements
// and shown by one of them, is a copy there; a symbol shown through an element that the walk of
// another symbol met first is reserved before the one that shows it, and one that only the
// <defs> of a symbol show is not; and <symbol> elements within a <symbol> (in a nested <svg>,
// their ids repeating those of the file's symbols, which then name the first) are reserved where
// a symbol shows them (and read as the file's are where no <use> draws them), else made as they
// are shown. Opened again from its JSON or its SVG, the document has the same symbols in the same
// order, and a second save gives the same bytes.
TEST(SvgUse, SymbolsShowOnlySymbolsBeforeThemWhateverTheReadingMeetsFirst) {
  struct Case {
    const char* body;
    std::vector<std::string> symbols;
  };
  const Case cases[] = {
      {R"svg(<symbol id="a"><rect width="1" height="1"/></symbol>
<symbol id="b"><use href="#a" fill="red"/></symbol>
<use href="#a"/><use href="#a" fill="red"/><use href="#b"/>)svg",
       {"a: group(path)", "b: group(group(path))", "a-2: group(path)"}},
      {R"svg(<defs><symbol id="c"><use href="#e"/></symbol>
<symbol id="b"><use href="#e"/></symbol>
<symbol id="a"><rect width="1" height="1"/></symbol>
<g id="e"><g><use href="#a"/></g><use href="#b"/></g></defs>
<use href="#a"/><use href="#b"/>)svg",
       {"a: group(path)", "b: group(group(group(group(#0))))", "c: group(group(group(#1 group(#0))))"}},
      {R"svg(<symbol id="x"><defs><g id="q"><use href="#y"/></g></defs><rect width="1" height="1"/></symbol>
<symbol id="y"><use href="#x"/></symbol>
<use href="#y"/>)svg",
       {"x: group(path)", "y: group(#0)"}},
      {R"svg(<symbol id="outer"><svg><defs><symbol id="a"><use href="#b"/></symbol>
<symbol id="b"><rect width="1" height="1"/></symbol></defs></svg></symbol>
<symbol id="a"><use href="#b"/></symbol>
<symbol id="b"><circle r="1"/></symbol>
<use href="#a"/>)svg",
       {"outer: group(group)", "b: group(path)", "a: group(#1)", "b: group(path)", "a: group(#1)"}},
      {R"svg(<symbol id="s"><svg><defs><symbol id="a"><use href="#c"/><rect width="1" height="1"/></symbol></defs>
<use href="#a"/></svg></symbol>
<symbol id="c"><use href="#a" x="1"/></symbol>
<symbol id="a"><circle r="1"/></symbol>
<use href="#c"/><use href="#s"/>)svg",
       {"c: group(group(path))", "a: group(path #0)", "s: group(group(path #1))", "a: group(path)"}},
      {R"svg(<symbol id="s"><use href="#n" width="0"/></symbol>
<symbol id="t"><svg><defs><symbol id="n"><rect width="1" height="1"/></symbol></defs></svg></symbol>)svg",
       {"n: group(path)", "s: group", "t: group(group)"}},
  };
  for (const Case& c : cases) {
    const auto d = parseSvg(svg(c.body), "t.svg");
    const std::vector<std::string> symbols = symbolsOf(*d);
    EXPECT_EQ(symbols, c.symbols) << c.body;
    const std::string json = writeJson(*d);
    const auto fromJson = parseJson(json, "t.json");
    EXPECT_EQ(symbolsOf(*fromJson), symbols) << c.body;
    EXPECT_EQ(writeJson(*fromJson), json) << c.body;
    // The SVG names symbols of the same name apart.
    const auto art = [](std::vector<std::string> described) {
      for (std::string& symbol : described) symbol.erase(0, symbol.find(": "));
      return described;
    };
    const std::string written = writeSvg(*d);
    const auto fromSvg = parseSvg(written, "again.svg");
    EXPECT_EQ(art(symbolsOf(*fromSvg)), art(symbols)) << c.body;
    EXPECT_EQ(writeSvg(*fromSvg), written) << c.body;
  }
}

// paint-order with the stroke below the fill: a group of the stroke alone under the fill alone.
TEST(SvgForms, StrokeBelowTheFillIsAGroupOfTwo) {
  auto d = parseSvg(svg(R"svg(<g paint-order="stroke"><rect id="r" width="10" height="10" fill="red" stroke="blue"/></g>
<rect id="normal" width="10" height="10" fill="red" stroke="blue" paint-order="fill markers"/>)svg"),
                    "t.svg");
  const ArtHandle group = named(*d, "r");
  ASSERT_EQ(d->type(group), ArtType::kGroup);
  const std::vector<ArtHandle> parts = d->children(group);
  ASSERT_EQ(parts.size(), 2u);
  // Children run top first: the fill on top, the stroke below it.
  EXPECT_TRUE(d->pathStyle(parts[0]).fillPaint);
  EXPECT_FALSE(d->pathStyle(parts[0]).strokePaint);
  EXPECT_FALSE(d->pathStyle(parts[1]).fillPaint);
  EXPECT_TRUE(d->pathStyle(parts[1]).strokePaint);
  EXPECT_EQ(d->type(named(*d, "normal")), ArtType::kPath);
  auto again = parseSvg(writeSvg(*d), "again.svg");
  EXPECT_EQ(writeJson(*again), writeJson(*d));
}

// Saved and opened again, a document's symbols keep the file's order, also where a symbol shows
// one written after it; and a radial gradient with its focal point outside its circle stays put.
TEST(SvgRoundTrip, SavingAndOpeningIsAFixedPoint) {
  auto d = parseSvg(svg(R"svg(<defs>
  <symbol id="first"><use href="#second"/><rect width="1" height="1"/></symbol>
  <symbol id="second"><circle r="1"/></symbol>
  <symbol id="third"><rect width="2" height="2"/></symbol>
</defs>
<use href="#third"/><use href="#first"/>
<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="81.10224" cy="116.3216" r="17" fx="-168.269711" fy="119.379"
  gradientTransform="rotate(17)"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></radialGradient>
<rect width="77" height="61" fill="url(#g)"/>)svg"),
                    "t.svg");
  std::vector<std::string> names;
  for (doc::SymbolHandle symbol : d->symbols()) names.push_back(d->symbolName(symbol));
  EXPECT_EQ(names, (std::vector<std::string>{"second", "first", "third"}));
  const std::string written = writeSvg(*d);
  std::string text = written;
  for (int round = 0; round < 4; ++round) {
    auto again = parseSvg(text, "again.svg");
    EXPECT_EQ(writeJson(*again), writeJson(*d)) << round;
    text = writeSvg(*again);
    EXPECT_EQ(text, written) << round;
  }
}

// The user's languages as the environment gives them, set for a test and put back after it.
class ScopedLanguages {
 public:
  explicit ScopedLanguages(const char* language, const char* lang = "C.UTF-8") {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    if (*language) ::setenv("LANGUAGE", language, 1);
    ::setenv("LANG", lang, 1);
  }
  ~ScopedLanguages() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

// A <switch> is a group of its first child element whose conditions hold: the features it
// requires are among those the host draws, it requires no extension, and one of its languages is
// the user's. What it chooses and cannot hold is refused as elsewhere; one it passes over is not read.
TEST(SvgForms, SwitchDrawsItsFirstChildWhoseConditionsHold) {
  struct Case {
    std::string children;
    const char* language;  // LANGUAGE, with LANG=C.UTF-8
    const char* drawn;     // the id of the child drawn, empty for none
  };
  const std::string feature = "http://www.w3.org/TR/SVG11/feature#";
  const std::string shape = "requiredFeatures=\"" + feature + "Shape " + feature + "Gradient\"";
  const std::string filter = "requiredFeatures=\"" + feature + "Shape " + feature + "Filter\"";
  const Case cases[] = {
      {R"(<foreignObject requiredExtensions="http://example.org/ext" width="1" height="1"><p xmlns="urn:p"/></foreignObject>
<g id="art"><rect width="1" height="1"/></g>)", "", "art"},
      {R"(<rect id="a" width="1" height="1" requiredExtensions=""/><rect id="b" width="1" height="1"/>)", "", "a"},
      {"<rect id=\"a\" width=\"1\" height=\"1\" " + shape + "/><rect id=\"b\" width=\"1\" height=\"1\"/>", "", "a"},
      {"<rect id=\"a\" width=\"1\" height=\"1\" " + filter + "/><rect id=\"b\" width=\"1\" height=\"1\"/>", "", "b"},
      {R"(<rect id="a" width="1" height="1" requiredFeatures="org.w3c.svg.static"/><rect id="b" width="1" height="1"/>)", "", "b"},
      // Images are drawn.
      {"<image id=\"a\" width=\"1\" height=\"1\" requiredFeatures=\"" + feature + "Image\" href=\"data:image/png;base64,"
       "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVR4nGP4z8AARww4OQD1MQv1NXv7ggAAAABJRU5ErkJggg==\"/>"
       "<rect id=\"b\" width=\"1\" height=\"1\"/>",
       "", "a"},
      // Languages: by the primary language, in the order of the environment's variables.
      {R"(<rect id="de" width="1" height="1" systemLanguage="de"/><rect id="en" width="1" height="1" systemLanguage="fr-CA, en-US"/>)",
       "ja:en_GB.UTF-8", "en"},
      {R"(<rect id="en" width="1" height="1" systemLanguage="en"/><rect id="any" width="1" height="1"/>)", "", "any"},
      {R"(<rect id="empty" width="1" height="1" systemLanguage=""/><rect id="en_US" width="1" height="1" systemLanguage="en_US"/>
<rect id="EN" width="1" height="1" systemLanguage="EN"/>)", "en", "EN"},
      // Whatever element comes first is chosen, even one that draws nothing.
      {R"(<title>t</title><rect id="a" width="1" height="1"/>)", "", ""},
      {R"(<rect id="a" width="1" height="1" systemLanguage="zz"/>)", "", ""},
      // Text passed over is not read; basic text is drawn, text on a path is not.
      {R"(<text systemLanguage="zz">hello</text><rect id="a" width="1" height="1"/>)", "", "a"},
      {R"(<text id="t" requiredFeatures="http://www.w3.org/TR/SVG11/feature#BasicText">a</text><rect id="a" width="1" height="1"/>)",
       "", "t"},
      {R"(<text id="t" requiredFeatures="http://www.w3.org/TR/SVG11/feature#Text">a</text><rect id="a" width="1" height="1"/>)",
       "", "a"},
  };
  for (const Case& c : cases) {
    const ScopedLanguages languages(c.language);
    std::string leftOut;
    const auto d = parseSvg(svg("<switch id=\"s\" opacity=\"0.5\">" + c.children + "</switch>"), "t.svg", &leftOut);
    const ArtHandle group = named(*d, "s");
    ASSERT_EQ(d->type(group), ArtType::kGroup) << c.children;
    EXPECT_EQ(d->opacity(group), 0.5);
    const std::vector<ArtHandle> drawn = d->children(group);
    ASSERT_EQ(drawn.size(), *c.drawn ? 1u : 0u) << c.children;
    if (*c.drawn) {
      EXPECT_EQ(d->name(drawn.front()), c.drawn) << c.children;
    }
    EXPECT_EQ(leftOut, "") << c.children;
  }
  // Conditions outside a <switch> are not evaluated; what it chooses and cannot be held is refused.
  EXPECT_EQ(parseSvg(svg("<rect id=\"r\" width=\"1\" height=\"1\" requiredExtensions=\"urn:x\"/>"), "t.svg")->findArtByName("r").size(), 1u);
  try {
    parseSvg(svg("<switch>\n<foreignObject>hello</foreignObject><rect width=\"1\" height=\"1\"/></switch>"), "t.svg");
    ADD_FAILURE() << "foreign object chosen";
  } catch (const FileError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_NE(std::string(e.what()).find("<foreignObject> is not supported"), std::string::npos) << e.what();
  }
}

// Lengths in em and ex are of the font size in effect (16 where none is given), ex half of it; a
// font size may be a length, a percentage or em of the parent's, or a keyword of CSS, and one that
// cannot be read is ignored. A symbol whose art has such lengths is one symbol for each font size
// it is shown with.
TEST(SvgForms, LengthsInEmAndExAreOfTheFontSize) {
  auto d = parseSvg(svg(R"svg(<rect id="medium" width="1em" height="1ex"/>
<g font-size="20"><rect id="twenty" x="1em" width="2ex" height="1"/>
  <g font-size="150%"><rect id="thirty" width="1em" height="1"/></g>
  <g style="font-size: 2em"><rect id="forty" width="1em" height="1"/></g>
  <rect id="own" font-size="10px" width="1em" height="1" fill="none" stroke="black" stroke-width="0.5em"/>
  <g font-size="wide"><rect id="unread" width="1em" height="1"/></g></g>
<g font-size="large"><rect id="large" width="1em" height="1"/></g>
<symbol id="em"><rect width="1em" height="1"/></symbol><symbol id="plain"><rect width="1" height="1"/></symbol>
<use id="em10" href="#em" font-size="10"/><use id="em20" href="#em" font-size="20"/>
<use href="#plain" font-size="10"/><use href="#plain" font-size="20"/>
<symbol id="outer"><use href="#em"/></symbol><use id="outer10" href="#outer" font-size="10"/>
<use id="outer20" href="#outer" font-size="20"/>)svg"),
                    "t.svg");
  const auto width = [&](const char* name) {
    const sdk::RealRect box = *d->bounds(named(*d, name));
    return box.right - box.left;
  };
  EXPECT_EQ(width("medium"), 16);
  EXPECT_EQ(d->bounds(named(*d, "medium"))->bottom, -8);
  EXPECT_EQ(d->bounds(named(*d, "twenty"))->left, 20);
  EXPECT_EQ(width("twenty"), 20);
  EXPECT_EQ(width("thirty"), 30);
  EXPECT_EQ(width("forty"), 40);
  EXPECT_EQ(width("own"), 10);
  EXPECT_EQ(d->pathStyle(named(*d, "own")).stroke.width, 5);
  EXPECT_EQ(width("unread"), 20);
  EXPECT_NEAR(width("large"), 19.2, 1e-12);
  std::vector<std::string> symbols;
  for (doc::SymbolHandle symbol : d->symbols()) symbols.push_back(d->symbolName(symbol));
  EXPECT_EQ(symbols, (std::vector<std::string>{"em", "plain", "outer", "em-2", "outer-2"}));
  EXPECT_EQ(width("em10"), 10);
  EXPECT_EQ(width("em20"), 20);
  EXPECT_EQ(width("outer10"), 10) << "a symbol that shows one in em";
  EXPECT_EQ(width("outer20"), 20);
}

// The ids the writer makes (for clip paths, symbols without a name, gradients and their paints)
// are the same on every save of the same document, also once a save's ids have come back as names.
TEST(SvgRoundTrip, IdsTheWriterMakesAreAFixedPoint) {
  const char* const texts[] = {
      "<svg><svg><symbol></symbol><g/></svg></svg>",
      R"svg(<svg xmlns="http://www.w3.org/2000/svg"><symbol><rect width="1" height="1"/></symbol><symbol/>
<linearGradient id="a b"><stop offset="0"/><stop offset="1" stop-color="red"/></linearGradient>
<clipPath id="c"><rect width="5" height="5"/></clipPath>
<rect width="9" height="9" fill="url(#a%20b) blue" clip-path="url(#c)"/>
<svg width="4" height="4"><rect width="8" height="8" fill="url(#a b)"/></svg></svg>)svg",
  };
  for (const char* text : texts) {
    const std::string once = writeSvg(*parseSvg(text, "t.svg"));
    const std::string twice = writeSvg(*parseSvg(once, "once.svg"));
    EXPECT_EQ(twice, once) << text;
    EXPECT_EQ(writeSvg(*parseSvg(twice, "twice.svg")), once) << text;
  }
}

// A text frame's runs, one a line: the text in brackets, then "X" or "Y" and the coordinate where
// the run is placed, "+" and the offset where it goes on, and its font, size, weight, slant and
// anchor.
std::string describeText(const doc::TextFrame& text) {
  static const char* const kAnchors[] = {"start", "middle", "end"};
  std::string out;
  const auto number = [](double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  for (const doc::TextRun& run : text.runs) {
    out += "[" + run.text + "]";
    out += (run.placedX ? "X" : "+") + number(run.x) + (run.placedY ? "Y" : "+") + number(run.y);
    out += " '" + run.font + "' " + number(run.size) + " " + std::to_string(run.weight) + (run.italic ? " italic " : " ") +
           (run.letterSpacing != 0 ? "spaced " + number(run.letterSpacing) + " " : "") +
           kAnchors[static_cast<int>(run.anchor)] + "\n";
  }
  return out;
}

// <text> is a text frame in its transform: a run for each stretch of characters of one element
// that no x, y, dx or dy list places anew, with the font, size, weight, slant, spacing and anchor the
// cascade gives it; blanks as xml:space says (by default line breaks dropped, tabs and runs of
// blanks one blank, none at either end; a blank between elements where the file has one).
TEST(SvgText, TextIsAFrameOfRunsPlacedAsItsListsSay) {
  struct Case {
    const char* body;
    const char* runs;
  };
  const Case cases[] = {
      {R"(<text id="t" x="20" y="70" font-family="DejaVu Sans" font-size="20">Hello <tspan font-weight="bold">world</tspan> 日本語</text>)",
       "[Hello ]X20Y70 'DejaVu Sans' 20 400 start\n[world]+0+0 'DejaVu Sans' 20 700 start\n[ 日本語]+0+0 'DejaVu Sans' 20 400 start\n"},
      {"<text id=\"t\" x=\"1\" y=\"2\">\n   a   b\t c\nd  </text>", "[a b cd]X1Y2 '' 16 400 start\n"},
      {"<text id=\"t\">\n  <tspan>a</tspan> <tspan>b</tspan>\n<tspan>c</tspan>\n</text>", "[a ]+0+0 '' 16 400 start\n[b]+0+0 '' 16 400 start\n[c]+0+0 '' 16 400 start\n"},
      {R"(<text id="t" x="10 20 30" y="5" dx="0 1">abcd</text>)",
       "[a]X10Y5 '' 16 400 start\n[b]X21+0 '' 16 400 start\n[cd]X30+0 '' 16 400 start\n"},
      {R"(<text id="t" x="1" y="2">a<tspan dy="1em">b</tspan><tspan x="4" display="none">c</tspan>d</text>)",
       "[a]X1Y2 '' 16 400 start\n[b]+0+16 '' 16 400 start\n[d]+0+0 '' 16 400 start\n"},
      {R"(<g font-family="Serif" font-style="italic" text-anchor="middle" font-weight="600">
<text id="t" style="font-size:12px;font-weight:bolder;letter-spacing:0.5em" xml:space="preserve">  x  </text></g>)",
       "[  x  ]+0+0 'Serif' 12 900 italic spaced 6 middle\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto d = parseSvg(svg(c.body), "t.svg");
    const ArtHandle text = named(*d, "t");
    ASSERT_EQ(d->type(text), ArtType::kTextFrame);
    EXPECT_EQ(describeText(d->textFrame(text)), c.runs);
  }
  // The frame's matrix maps the text's space, whose y axis points down, to artwork space; paint is
  // the cascade's, the stroke's width in the text's own space.
  const auto d = parseSvg(svg(R"svg(<g transform="scale(2)"><text id="t" transform="translate(3 4)" fill="#ff0000"
  stroke="blue" stroke-width="0.5">a</text></g><text id="empty"> </text><text id="onPath"><textPath href="#p">b</textPath></text>)svg"),
                          "t.svg");
  const doc::TextFrame& text = d->textFrame(named(*d, "t"));
  const sdk::RealMatrix& m = text.matrix;
  EXPECT_EQ((std::array{m.a, m.b, m.c, m.d, m.tx, m.ty}), (std::array<double, 6>{2, 0, 0, -2, 6, -8}));
  EXPECT_EQ(text.runs.at(0).style.fill.color, doc::Color(doc::ThreeColor{1, 0, 0}));
  EXPECT_EQ(text.runs.at(0).style.stroke.width, 0.5);
  EXPECT_EQ(d->pathStyle(named(*d, "t")), text.runs[0].style);
  EXPECT_TRUE(d->findArtByName("empty").empty());
  EXPECT_TRUE(d->findArtByName("onPath").empty());
}

// Saving text and opening it again gives the same document and the same file: its characters
// (markup, blanks and Japanese included), places, fonts and paint.
TEST(SvgText, SavingAndOpeningTextIsAFixedPoint) {
  auto d = parseSvg(svg(R"svg(<text id="t" x="20" y="70" font-family="'DejaVu Sans', sans-serif" font-size="20"
  transform="rotate(10 190 30)" fill="#ff0000" stroke="#000" stroke-width="0.5" opacity="0.5">a &amp; &lt;b&gt;
  <tspan font-weight="bold" font-style="italic" text-anchor="end" letter-spacing="2" x="5 6" dy="3">日本語</tspan></text>
<text id="blank" x="1 2 3" y="4">a b</text>)svg"),
                    "t.svg");
  const std::string written = writeSvg(*d);
  std::string text = written;
  for (int round = 0; round < 2; ++round) {
    auto again = parseSvg(text, "again.svg");
    EXPECT_EQ(writeJson(*again), writeJson(*d)) << round;
    EXPECT_EQ(writeJson(*parseJson(writeJson(*again), "again.json")), writeJson(*d)) << round;
    text = writeSvg(*again);
    EXPECT_EQ(text, written) << round;
  }
  EXPECT_EQ(describeText(d->textFrame(named(*d, "blank"))),
            "[a]X1Y4 '' 16 400 start\n[ ]X2+0 '' 16 400 start\n[b]X3+0 '' 16 400 start\n");
  EXPECT_EQ(d->opacity(named(*d, "t")), 0.5);
}

// Text past what a frame holds, or type larger than it sets, is refused on its line.
TEST(SvgText, OverlongTextAndAbsurdSizesAreRefusedOnTheirLine) {
  struct Case {
    std::string body;
    const char* message;
  };
  const Case cases[] = {
      {"<text>" + std::string(doc::kMaxTextBytes + 1, 'a') + "</text>", "holds at most 32768 bytes of text"},
      {"<text>a<tspan>" + std::string(doc::kMaxTextBytes, 'b') + "</tspan></text>", "holds at most 32768 bytes of text"},
      {"<text font-size=\"1e9\">a</text>", "a font size lies between 0 and 10000 points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      parseSvg(svg("\n" + c.body), "t.svg");
      ADD_FAILURE() << "opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.line(), 3);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace host::io
