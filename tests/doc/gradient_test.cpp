// Gradients in the document: linear and radial gradient paint read from SVG (user-space and
// bounding-box units, stops shared through href), written back and read again, kept by JSON, with
// unique names, undone with their transaction, and hostile gradient elements refused or bounded.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <variant>

#include "platform/host/doc/document.h"
#include "platform/host/doc/geometry.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/png_renderer.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace host::io {
namespace {

// Wraps a body in an SVG root with a 200 by 100 view box, declaring the xlink namespace as well,
// so that both plain href and xlink:href in the bodies parse.
std::string gradientSvg(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 200 100\">\n" +
         body + "\n</svg>\n";
}

// Throws unless exactly one art has the name, so a test can't read the style of the wrong art or
// of none.
doc::PathStyle styleOf(const doc::Document& d, const std::string& name) {
  auto found = d.findArtByName(name);
  if (found.size() != 1) throw std::runtime_error("no single art named " + name);
  return d.pathStyle(found.front());
}

// Where a point of the paint's own space lands in artwork coordinates.
sdk::RealPoint placed(const doc::GradientRef& paint, sdk::RealPoint p) { return doc::transformPoint(paint.matrix, p); }
// The end of a linear ramp in the paint's own space.
sdk::RealPoint rampEnd(const doc::GradientRef& paint) {
  // The angle is in degrees, and the end lies length units from the origin along it; for example,
  // origin (10, 20), angle 0 and length 100 give (110, 20).
  const double radians = paint.angle * std::numbers::pi / 180;
  return {paint.origin.h + paint.length * std::cos(radians), paint.origin.v + paint.length * std::sin(radians)};
}

// Both coordinates must match to within 1e-9, and the label names the point that failed.
void expectNear(sdk::RealPoint p, double h, double v, const std::string& what) {
  EXPECT_NEAR(p.h, h, 1e-9) << what;
  EXPECT_NEAR(p.v, v, 1e-9) << what;
}

// The third stop's offset 0.2 falls below the 40% before it, which tests clamping; across inherits
// sunset's stops through plain href, and glow inherits them through xlink:href in bounding-box
// units.
constexpr char kArt[] = R"svg(
<defs>
  <linearGradient id="sunset"><stop offset="0" stop-color="#ff0000"/><stop offset="40%" stop-color="blue" stop-opacity="0.5"/><stop offset="0.2" style="stop-color: #00ff00"/></linearGradient>
  <linearGradient id="across" href="#sunset" gradientUnits="userSpaceOnUse" x1="10" y1="20" x2="110" y2="20" gradientTransform="translate(5 0)"/>
  <radialGradient id="glow" xlink:href="#sunset" cx="0.5" cy="50%" r="0.5" fx="0.75" fy="0.5"/>
</defs>
<g transform="translate(0 10)">
  <rect id="bar" x="10" y="10" width="100" height="20" fill="url(#across)" stroke="url(#glow)"/>
</g>
<circle id="disc" cx="150" cy="50" r="20" fill="url(#glow)"/>)svg";

TEST(Gradients, SvgGradientsBecomeDocumentGradientsAndPaintPlacedInArtwork) {
  auto d = parseSvg(gradientSvg(kArt), "art.svg");
  const auto ids = d->gradientIds();
  // Only two gradients are expected, so across and sunset must become the same linear gradient,
  // while glow's radial reading becomes a second one.
  ASSERT_EQ(ids.size(), 2u);
  const doc::Gradient linear = d->gradient(ids[0]), radial = d->gradient(ids[1]);
  EXPECT_EQ(linear.name, "sunset");
  EXPECT_EQ(linear.type, doc::GradientType::kLinear);
  EXPECT_EQ(radial.name, "sunset 2") << "a radial reading of the same stops is a gradient of its own";
  EXPECT_EQ(radial.type, doc::GradientType::kRadial);
  ASSERT_EQ(linear.stops.size(), 3u);
  // Offsets are stored as ramp points in percent, so 40% and 0.4 both mean 40.
  EXPECT_EQ(linear.stops[1].rampPoint, 40);
  EXPECT_EQ(linear.stops[1].opacity, 0.5);
  // 0.2 would be 20, which lies behind the earlier 40, so it is held at 40.
  EXPECT_EQ(linear.stops[2].rampPoint, 40) << "offsets never run back";
  EXPECT_EQ(linear.stops[2].color, (doc::Color{doc::ThreeColor{0, 1, 0}}));

  // User-space units: the ramp runs from (15, 30) to (115, 30) in SVG, y flipped in artwork.
  const auto across = std::get<doc::GradientRef>(styleOf(*d, "bar").fill.color);
  // The start is (10, 20), moved by the gradient's translate(5 0) and then the group's translate(0
  // 10) to (15, 30); y is negated in artwork, giving (15, -30).
  expectNear(placed(across, across.origin), 15, -30, "start");
  expectNear(placed(across, rampEnd(across)), 115, -30, "end");
  // Bounding-box units: the circle's box is (130, 30)-(170, 70); centre and focus follow it.
  const auto glow = std::get<doc::GradientRef>(styleOf(*d, "disc").fill.color);
  // The circle's box spans 130 to 170 and 30 to 70, so cx 0.5 and cy 50% give (150, 50), which
  // becomes (150, -50).
  expectNear(placed(glow, glow.origin), 150, -50, "centre");
  const double focus = glow.highlightAngle * std::numbers::pi / 180;
  // The focus lies highlightLength times the radius from the origin, at highlightAngle, so
  // highlightLength is a fraction of the radius.
  const sdk::RealPoint highlight{glow.origin.h + glow.highlightLength * glow.length * std::cos(focus),
                                 glow.origin.v + glow.highlightLength * glow.length * std::sin(focus)};
  // fx 0.75 of the box gives 130 + 0.75 × 40 = 160.
  expectNear(placed(glow, highlight), 160, -50, "focus");
  // r 0.5 of the 40-wide box is 20, so the edge lies at 150 + 20 = 170.
  expectNear(placed(glow, {glow.origin.h + glow.length, glow.origin.v}), 170, -50, "radius");
  // The bar's box, in its own user space (before the group's move), places its stroke's ramp.
  const auto barGlow = std::get<doc::GradientRef>(styleOf(*d, "bar").stroke.color);
  // The bar's box (10, 10)-(110, 30) has its centre at (60, 20); the group's move then places it
  // at (60, 30), which becomes (60, -30) in artwork.
  expectNear(placed(barGlow, barGlow.origin), 60, -30, "bar centre");
}

TEST(Gradients, WrittenGradientsReadBackTheSame) {
  auto first = parseSvg(gradientSvg(kArt), "art.svg");
  // A gradient no art uses is kept too.
  first->addGradient({"spare", doc::GradientType::kRadial,
                      {{50, 0, doc::ThreeColor{1, 0, 0}, 1}, {50, 100, doc::ThreeColor{0, 0, 1}, 0.5}}});
  const std::string written = writeSvg(*first);
  auto second = parseSvg(written, "again.svg");
  // Gradients are compared by position, so writing and reading must keep their order as well as
  // their count.
  ASSERT_EQ(second->gradientIds().size(), first->gradientIds().size()) << written;
  for (std::size_t i = 0; i < first->gradientIds().size(); ++i)
    EXPECT_EQ(second->gradient(second->gradientIds()[i]), first->gradient(first->gradientIds()[i])) << written;
  for (const char* name : {"bar", "disc"}) {
    const doc::PathStyle a = styleOf(*first, name), b = styleOf(*second, name);
    // Fill and stroke are checked alike, and paints that are not gradients are skipped.
    for (const auto& [x, y] : {std::pair{a.fill.color, b.fill.color}, std::pair{a.stroke.color, b.stroke.color}}) {
      if (!std::holds_alternative<doc::GradientRef>(x)) continue;
      const auto p = std::get<doc::GradientRef>(x), q = std::get<doc::GradientRef>(y);
      // Where the start and end land is compared, not the raw fields, so a paint may split its
      // placement between origin and matrix differently after a round trip.
      expectNear(placed(q, q.origin), placed(p, p.origin).h, placed(p, p.origin).v, name);
      expectNear(placed(q, rampEnd(q)), placed(p, rampEnd(p)).h, placed(p, rampEnd(p)).v, name);
      EXPECT_NEAR(q.highlightLength, p.highlightLength, 1e-12) << name;
    }
  }
  // JSON keeps every gradient and paint exactly.
  const std::string json = writeJson(*second);
  // Reading the JSON back and writing it again must give the same text, byte for byte.
  EXPECT_EQ(writeJson(*parseJson(json, "again.json")), json);
}

TEST(Gradients, NamesStayUniqueAndUndoTakesNewGradientsAway) {
  doc::Document d;
  const doc::Gradient ramp{"Ramp", doc::GradientType::kLinear,
                           {{50, 0, doc::GrayColor{0}, 1}, {50, 100, doc::GrayColor{1}, 1}}};
  const uint64_t first = d.addGradient(ramp);
  d.beginTransaction();
  // "Ramp" is already taken, so this copy becomes "Ramp 2".
  const uint64_t second = d.addGradient(ramp);
  doc::Gradient numbered = ramp;
  numbered.name = "Ramp 9";
  d.addGradient(numbered);
  EXPECT_EQ(d.gradient(second).name, "Ramp 2");
  // "Ramp 9" being taken does not stop "Ramp 3", which is still free, from being offered.
  EXPECT_EQ(d.newGradientName("Ramp 3"), "Ramp 3");
  // Twenty names pass "Ramp 9", so a counter that skipped taken numbers wrongly would reuse a name
  // here.
  for (int i = 0; i < 20; ++i) {  // every name made after "Ramp" is new
    doc::Gradient next = ramp;
    next.name = d.newGradientName("Ramp");
    EXPECT_TRUE(next.name.starts_with("Ramp ")) << next.name;
    d.addGradient(next);
    EXPECT_EQ(d.gradient(d.gradientIds().back()).name, next.name);
  }
  // The third gradient already holds "Ramp 9", so giving second that name must throw.
  EXPECT_THROW(d.setGradient(second, numbered), doc::DocError) << "another gradient has the name";
  d.setTransactionTexts("make", "make");
  d.endTransaction();
  // Undo takes back everything added inside the transaction, leaving only the gradient added
  // before it.
  d.undo();
  EXPECT_EQ(d.gradientIds(), std::vector<uint64_t>{first});
  d.redo();
  // One gradient from before the transaction, "Ramp 2", "Ramp 9" and the 20 numbered ones make 23.
  EXPECT_EQ(d.gradientIds().size(), 23u);
  // Refused: fewer than two stops, a stop of another kind, a stop without numbers.
  doc::Gradient bad = ramp;
  bad.stops.pop_back();
  EXPECT_THROW(d.addGradient(bad), doc::DocError);
  bad = ramp;
  bad.stops[0].color = doc::NoColor{};
  EXPECT_THROW(d.addGradient(bad), doc::DocError);
  bad = ramp;
  bad.stops[1].rampPoint = std::nan("");
  EXPECT_THROW(d.addGradient(bad), doc::DocError);
}

TEST(Gradients, UnusedOnesAreAnsweredOnceEachAndRenamingFreesTheOldName) {
  doc::Document d;
  const doc::Gradient ramp{"Ramp", doc::GradientType::kLinear,
                           {{50, 0, doc::GrayColor{0}, 1}, {50, 100, doc::GrayColor{1}, 1}}};
  const uint64_t a = d.addGradient(ramp), b = d.addGradient(ramp), c = d.addGradient(ramp);
  doc::PathStyle painted = doc::defaultPathStyle();
  // Only b is painted, so only b counts as used.
  painted.fill.color = doc::GradientRef{b, {0, 0}, 0, 10, {1, 0, 0, 1, 0, 0}, 0, 0};
  const std::vector<sdk::PathSegment> segments{{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 0}, {10, 0}, {10, 0}, true}};
  d.newPath(doc::PaintOrder::kInsideOnBottom, d.currentLayer(), segments, false, painted);
  // Duplicates in the request are answered once each, in the order of their first appearance, and
  // the used b is dropped; nothing is deleted.
  EXPECT_EQ(d.unusedGradients(std::vector<uint64_t>{c, a, b, c, a}), (std::vector<uint64_t>{c, a}));
  EXPECT_EQ(d.gradientCount(), 3u);

  doc::Gradient renamed = d.gradient(b);
  // Setting a gradient to its own name is not a clash.
  d.setGradient(b, renamed);  // its own name again
  renamed.name = "Other";
  d.setGradient(b, renamed);
  doc::Gradient taken = ramp;
  taken.name = d.gradient(a).name;
  EXPECT_THROW(d.setGradient(c, taken), doc::DocError);
  // Renaming b freed "Ramp 2", so c may now take that name.
  taken.name = "Ramp 2";  // b's name before it was renamed
  d.setGradient(c, taken);
  EXPECT_EQ(d.gradient(c).name, "Ramp 2");
  // Renames leave both the ids and their order unchanged.
  EXPECT_EQ(d.gradientIds(), (std::vector<uint64_t>{a, b, c}));
}

// Thousands of gradients, as a trail's copies make them: each stays found by id and by name while
// others are removed, renamed, added again in freed places and taken back by undo.
TEST(Gradients, ManyStayFoundByIdAndNameThroughRemovalsRenamesAndUndo) {
  doc::Document d;
  const doc::Gradient ramp{"Ramp", doc::GradientType::kLinear,
                           {{50, 0, doc::GrayColor{0}, 1}, {50, 100, doc::GrayColor{1}, 1}}};
  std::map<uint64_t, std::string> expected;
  // The name is taken from the document after adding, because a taken name comes back with a
  // number added.
  auto add = [&](std::string name) {
    doc::Gradient g = ramp;
    g.name = std::move(name);
    const uint64_t id = d.addGradient(g);
    expected[id] = d.gradient(id).name;
    return id;
  };
  // std::map keeps ids in ascending order, so the document must list its ids in that order too.
  auto check = [&](const char* when) {
    ASSERT_EQ(d.gradientCount(), expected.size()) << when;
    std::vector<uint64_t> ids;
    for (const auto& [id, name] : expected) {
      ids.push_back(id);
      ASSERT_EQ(d.gradient(id).name, name) << when;
      // A name counts as taken if newGradientName offers something else for it.
      ASSERT_NE(d.newGradientName(name), name) << when << ": " << name << " is taken";
    }
    ASSERT_EQ(d.gradientIds(), ids) << when;
  };
  std::vector<uint64_t> made;
  // This makes 750 gradients named from "Plain" and 2250 from "Ramp", so the numbered names run
  // into the thousands.
  for (int i = 0; i < 3000; ++i) made.push_back(add(i % 4 == 0 ? "Plain" : "Ramp"));  // "Ramp 2", "Plain 2"...
  // These names test a leading zero, bare numbers and a number past 32 bits.
  for (const char* name : {"Ramp 007", "Ramp 7", "123456789012", "0", "Ramp 4294967296"}) made.push_back(add(name));
  check("made");
  // Every third and a run in the middle go; their names are free again.
  std::vector<std::string> freed;
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Deleted are the indices that are multiples of 3, plus every index from 1000 to 1599; for
    // example, 1001 goes, but 1601 stays.
    if (i % 3 != 0 && (i < 1000 || i >= 1600)) continue;
    freed.push_back(expected.at(made[i]));
    d.deleteGradient(made[i]);
    EXPECT_FALSE(d.isValidGradient(made[i]));
    EXPECT_THROW(d.gradient(made[i]), doc::DocError);
    expected.erase(made[i]);
  }
  check("removed");
  // Renamed to freed names and to names without a number; an old name of one is free for the next.
  auto it = expected.begin();
  // The first 200 remaining gradients, in id order, are renamed: even k takes a freed name, and
  // odd k takes "Word" with 1 to 26 x's.
  for (std::size_t k = 0; k < 200; ++k, ++it) {
    doc::Gradient g = d.gradient(it->first);
    g.name = k % 2 == 0 ? freed[k] : "Word" + std::string(k % 26 + 1, 'x');
    // k % 26 repeats, so k = 1 and k = 27 both ask for "Wordxx", and the second one is skipped.
    if (k % 2 != 0 && d.newGradientName(g.name) != g.name) continue;  // that word is taken already
    d.setGradient(it->first, g);
    it->second = g.name;
  }
  check("renamed");
  d.beginTransaction();
  // Each freed name must come back exactly, without a number added.
  for (std::size_t k = 200; k < 800; ++k) EXPECT_EQ(d.gradient(add(freed[k])).name, freed[k]);  // in freed places
  const std::vector<uint64_t> before = d.gradientIds();
  // Every other gradient is deleted, including ones just added; this takes ceil(n/2) and leaves
  // floor(n/2), which the next check expects.
  for (std::size_t i = 0; i < before.size(); i += 2) d.deleteGradient(before[i]);
  d.endTransaction();
  EXPECT_EQ(d.gradientCount(), before.size() / 2);
  d.undo();
  // The 600 additions are erased as the last 600 keys, which holds only if every new id exceeds
  // all older ones.
  for (std::size_t k = 200; k < 800; ++k) expected.erase(std::prev(expected.end()));
  check("undone");
}

TEST(Gradients, HostileGradientElementsAreBoundedOrPaintSimply) {
  auto d = parseSvg(gradientSvg(R"svg(
<linearGradient id="loop" href="#loop2"/><linearGradient id="loop2" href="#loop"/>
<linearGradient id="one"><stop offset="0.5" stop-color="#336699"/></linearGradient>
<linearGradient id="flat"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
<rect id="none" width="10" height="10" fill="url(#loop)"/>
<rect id="solid" width="10" height="10" fill="url(#one)"/>
<path id="line" d="M0 5 H10" fill="none" stroke="url(#flat)"/>)svg"),
                    "hostile.svg");
  // loop and loop2 point at each other and have no stops, so the fill is turned off.
  EXPECT_FALSE(styleOf(*d, "none").fillPaint) << "a gradient without stops paints nothing";
  // A lone stop paints a solid colour: #336699 gives 0x33/255 = 0.2, 0x66/255 = 0.4 and 0x99/255 =
  // 0.6.
  EXPECT_EQ(styleOf(*d, "solid").fill.color, (doc::Color{doc::ThreeColor{0.2, 0.4, 0.6}}));
  // A horizontal line has a box of zero height, so bounding-box units cannot be mapped, and the
  // stroke is turned off.
  EXPECT_FALSE(styleOf(*d, "line").strokePaint) << "a box without height has no box units";
  // A scale of 1e308 on an x2 of 1e308, inside a scale of 1e10, overflows, and reading must fail
  // with FileError.
  EXPECT_THROW(parseSvg(gradientSvg(R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse" x2="1e308"
 gradientTransform="scale(1e308)"><stop offset="0"/><stop offset="1"/></linearGradient>
<g transform="scale(1e10)"><rect width="1" height="1" fill="url(#g)"/></g>)svg"),
                        "huge.svg"),
               FileError);
}

// The PNG draws each ramp where its paint puts it: red to blue across the bar, a radial ramp from
// its centre to its edge.
TEST(Gradients, PngDrawsTheRampsWhereThePaintPutsThem) {
  auto d = parseSvg(gradientSvg(R"svg(
<linearGradient id="across" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="100" y2="0">
  <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient>
<radialGradient id="glow"><stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#00ff00"/></radialGradient>
<rect x="0" y="0" width="100" height="20" fill="url(#across)"/>
<rect x="120" y="20" width="60" height="60" fill="url(#glow)"/>)svg"),
                    "ramps.svg");
  const std::string png = renderPng(*d);
  // Holds the PNG bytes and the read offset that the stream callback advances.
  struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
  } reader{png};
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
      cairo_image_surface_create_from_png_stream(
          [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // A read past the end reports an error instead of copying beyond the string.
            if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->bytes.data() + r->at, length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
          },
          &reader),
      cairo_surface_destroy);
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  auto channels = [&](int x, int y) {
    // Rows are found through the stride, which may be wider than width × 4.
    const unsigned char* row = cairo_image_surface_get_data(image.get()) + y * cairo_image_surface_get_stride(image.get());
    // Cairo's ARGB32 pixels are native 32-bit words, so shifts of 16, 8 and 0 give red, green and
    // blue.
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return std::array<int, 3>{static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff),
                              static_cast<int>(pixel & 0xff)};
  };
  // Near x = 0 the ramp is still almost pure red.
  EXPECT_GT(channels(2, 10)[0], 240);
  EXPECT_LT(channels(2, 10)[2], 15);
  // At x = 50, half way along the 100-wide ramp, red and blue are each about 128.
  EXPECT_NEAR(channels(50, 10)[0], 128, 4);
  EXPECT_NEAR(channels(50, 10)[2], 128, 4);
  EXPECT_GT(channels(97, 10)[2], 240);
  // The second rect's box spans 120 to 180 and 20 to 80, so its centre (150, 50) shows the black
  // first stop.
  EXPECT_LT(channels(150, 50)[1], 10) << "the centre is the first stop";
  // The default radius is half the 60-wide box, which is 30, so x = 165 lies half way to the edge
  // and its green is about 128.
  EXPECT_NEAR(channels(165, 50)[1], 128, 6) << "half way to the edge";
}

}  // namespace
}  // namespace host::io
