/*
 * Sets a text frame's runs in fonts that fontconfig matches and cairo measures, and answers either
 * the box of the set lines or the glyphs' outlines. Each public function takes the process-wide
 * FontCache and holds its lock for the whole call. setRuns walks the runs into lines of placed
 * glyphs: it narrows each run's family list to the first installed family, maps each character to
 * a glyph of that font or of kFallbackFontFamily, and advances the pen by the glyph's unhinted
 * advance scaled down from kOutlineEm. textBox maps each set run's extent through the matrices,
 * and textOutlines maps each glyph's cached outline by its size, its pen place and the frame's
 * matrix.
 */
#include "platform/host/doc/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "platform/host/ascii_case.h"
#include "platform/host/doc/geometry.h"

namespace host::doc {

namespace {

// Glyphs are measured and outlined at this size and scaled in doubles: their points are then
// exact to a thousandth of the size, well within cairo's fixed point for any size a frame takes.
constexpr double kOutlineEm = 1000;

// The font fontconfig answers for a family, weight and slant, as a reader of CSS asks for one.
FcPattern* matchedFont(const std::string& family, int weight, bool italic) {
  // Builds the request from the family, the weight and the slant, then applies the configuration's
  // substitutions and the defaults, as FcFontMatch expects. The request pattern is destroyed here.
  // The match is a new pattern that the caller must destroy, or null.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // FcWeightFromOpenType maps the CSS/OpenType scale (400 normal) onto fontconfig's own weight
  // numbers.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFontMatch answers the best font it has, not only fonts of the asked family, so a match alone
  // does not prove the family is installed; installed() compares the names for that reason.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

// A glyph's outline at kOutlineEm, its origin on the baseline.
using GlyphOutline = std::vector<OutlinePath>;

// The fonts and glyph outlines met so far, for every document: kept for the process, as few
// families and glyphs recur. One lock guards them, as documents may be drawn on several threads.
class FontCache {
 public:
  // The cache holds one reference to each scaled font it created and drops it here.
  ~FontCache() {
    for (auto& [key, font] : fonts_) cairo_scaled_font_destroy(font);
  }

  std::mutex& lock() { return mutex_; }

  // Generic families count as present without a lookup. Any other family is lowercased in ASCII,
  // and its answer is stored before fontconfig is asked, so each family reaches fontconfig once
  // per process. A family counts only when one of the matched font's family names equals it:
  // asking for a family that is not installed gets some substitute font, whose names differ, so
  // the answer stays false and firstInstalled tries the next family in the list.
  bool installed(const std::string& family) {
    static constexpr std::string_view kGeneric[] = {"serif", "sans-serif", "sans", "monospace", "cursive",
                                                    "fantasy", "system-ui"};
    const std::string wanted = asciiLowered(family);
    if (std::ranges::find(kGeneric, wanted) != std::end(kGeneric)) return true;
    // try_emplace inserts false only for a new family; when nothing was added, the stored answer
    // is already known.
    const auto [known, added] = installed_.try_emplace(wanted, false);
    if (!added) return known->second;
    if (FcPattern* match = matchedFont(family, 400, false)) {
      FcChar8* name = nullptr;
      // A font pattern may list several family names; index i walks them until FcPatternGetString
      // stops matching.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (asciiLowered(reinterpret_cast<const char*>(name)) == wanted) known->second = true;
      FcPatternDestroy(match);
    }
    return known->second;
  }

  // The font at kOutlineEm, unhinted so that its measures scale with the size.
  cairo_scaled_font_t* font(const std::string& family, int weight, bool italic) {
    // The key is the family string exactly as given, with the weight and the slant. Fonts stay
    // owned by the cache for the life of the process.
    const auto key = std::make_tuple(family, weight, italic);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    FcPattern* match = matchedFont(family, weight, italic);
    // When nothing matches, cairo's toy face with an empty family is used, so a scaled font is
    // always made.
    cairo_font_face_t* face = match ? cairo_ft_font_face_create_for_pattern(match) : cairo_toy_font_face_create("", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (match) FcPatternDestroy(match);
    cairo_matrix_t size, identity;
    // The font matrix scales to kOutlineEm and the device matrix is the identity, so extents,
    // advances and paths all come out at 1000 units per em.
    cairo_matrix_init_scale(&size, kOutlineEm, kOutlineEm);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, the advances stay unrounded and scale linearly with the run's size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    // The scaled font holds its own reference to the face, so the creator's reference is released
    // here.
    cairo_font_face_destroy(face);
    return fonts_.emplace(key, font).first->second;
  }

  // Outlines are cached per scaled font and glyph index. The 1×1 A8 surface only provides a
  // context: cairo_glyph_path adds the glyph at origin (0,0) in kOutlineEm units, because the
  // device matrix is the identity. The reference returned points into a std::map, whose nodes do
  // not move when later glyphs are inserted. Callers must hold the lock.
  const GlyphOutline& outline(cairo_scaled_font_t* font, unsigned long index) {
    // try_emplace first stores an empty outline, which the code below fills.
    const auto [known, added] = outlines_.try_emplace({font, index});
    if (!added) return known->second;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_scaled_font(cr, font);
    const cairo_glyph_t glyph{index, 0, 0};
    cairo_glyph_path(cr, &glyph, 1);
    cairo_path_t* path = cairo_copy_path(cr);
    known->second = outlineOf(*path);
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return known->second;
  }

 private:
  // Cairo's path as anchors with their handles; a closed subpath whose last line ends on its start
  // shares that anchor.
  static GlyphOutline outlineOf(const cairo_path_t& path) {
    GlyphOutline out;
    const auto anchor = [](double x, double y) { return sdk::PathSegment{{x, y}, {x, y}, {x, y}, true}; };
    // Each element's header.length counts the header and its points, so i steps over whole
    // elements and d[1]… are that element's points.
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
      const cairo_path_data_t* d = &path.data[i];
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
          // A move starts an open subpath with one anchor whose handles sit on the point itself.
          out.push_back({{anchor(d[1].point.x, d[1].point.y)}, false});
          break;
        case CAIRO_PATH_LINE_TO:
          // A line adds an anchor with its handles retracted.
          if (!out.empty()) out.back().segments.push_back(anchor(d[1].point.x, d[1].point.y));
          break;
        case CAIRO_PATH_CURVE_TO:
          if (out.empty()) break;
          // A curve's first control point becomes the previous anchor's out handle; its end point
          // becomes a new anchor whose in handle is the second control point.
          out.back().segments.back().out = {d[1].point.x, d[1].point.y};
          out.back().segments.push_back(anchor(d[3].point.x, d[3].point.y));
          out.back().segments.back().in = {d[2].point.x, d[2].point.y};
          break;
        case CAIRO_PATH_CLOSE_PATH: {
          if (out.empty()) break;
          OutlinePath& open = out.back();
          open.closed = true;
          auto& s = open.segments;
          // Example: a square drawn as move (0,0), lines to (1,0), (1,1), (0,1) and (0,0), then
          // close, keeps four anchors; the first one takes the dropped anchor's in handle.
          if (s.size() > 1 && s.back().p.h == s.front().p.h && s.back().p.v == s.front().p.v) {
            s.front().in = s.back().in;
            s.pop_back();
          }
          break;
        }
      }
    }
    // Cairo starts a subpath again after each close: one of a single point draws nothing.
    std::erase_if(out, [](const OutlinePath& p) { return p.segments.size() < 2; });
    // An anchor is smooth only when its handles point in opposite directions on one line: the dot
    // product is negative and |cross| ≤ 1e-9·|dot|. Example, handles taken relative to the anchor:
    // in (−1,0) and out (2,0) give dot −2 and cross 0, so the anchor is smooth. Retracted handles
    // give dot 0, so the anchor is a corner.
    for (OutlinePath& p : out)
      for (sdk::PathSegment& s : p.segments) {
        const double cross = (s.in.h - s.p.h) * (s.out.v - s.p.v) - (s.in.v - s.p.v) * (s.out.h - s.p.h);
        const double dot = (s.in.h - s.p.h) * (s.out.h - s.p.h) + (s.in.v - s.p.v) * (s.out.v - s.p.v);
        s.corner = !(dot < 0 && std::fabs(cross) <= 1e-9 * std::fabs(dot));
      }
    return out;
  }

  // This one mutex guards all three maps; the free functions lock it through lock().
  std::mutex mutex_;
  // Lowercased family name, mapped to whether it is installed.
  std::map<std::string, bool> installed_;
  std::map<std::tuple<std::string, int, bool>, cairo_scaled_font_t*> fonts_;
  // Keyed by scaled-font pointer and glyph index, in kOutlineEm units.
  std::map<std::pair<cairo_scaled_font_t*, unsigned long>, GlyphOutline> outlines_;
};

// The caches are given back at the end after this one is gone: the release is registered first.
FontCache& fontCache() {
  // This is called on every use but registers only once. The registration happens before the
  // static cache is constructed, so the exit handler runs after ~FontCache has destroyed its
  // fonts.
  releaseFontCachesAtExit();
  static FontCache cache;
  return cache;
}

// Splits the list at commas, trims whitespace, and strips one pair of matching quotes. Example: "
// 'Foo Bar' , serif" tries Foo Bar first and then serif, which always counts as installed. The
// family is returned as it was written, not lowercased. An empty list, or a list with no installed
// family, gives kFallbackFontFamily. The caller holds the lock.
std::string firstInstalled(FontCache& cache, std::string_view families) {
  while (!families.empty()) {
    const std::size_t comma = families.find(',');
    std::string_view family = families.substr(0, comma);
    families = comma == std::string_view::npos ? std::string_view() : families.substr(comma + 1);
    while (!family.empty() && std::isspace(static_cast<unsigned char>(family.front()))) family.remove_prefix(1);
    while (!family.empty() && std::isspace(static_cast<unsigned char>(family.back()))) family.remove_suffix(1);
    if (family.size() >= 2 && (family.front() == '\'' || family.front() == '"') && family.back() == family.front())
      family = family.substr(1, family.size() - 2);
    if (!family.empty() && cache.installed(std::string(family))) return std::string(family);
  }
  return kFallbackFontFamily;
}

// The next character of UTF-8 text (checked when the frame took it) and its bytes.
std::pair<char32_t, std::string_view> nextCharacter(std::string_view& text) {
  // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
  // otherwise four. Its payload is masked by 0x7F >> length. Example: C3 A9 has length 2, so c =
  // 0x03, then (0x03 << 6) | 0x29 = 0xE9. The loop and the substr stop at the text's end.
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length && i < text.size(); ++i) c = c << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
  const std::string_view bytes = text.substr(0, length);
  text.remove_prefix(bytes.size());
  return {c, bytes};
}

// Converts one character's bytes and answers the first glyph's index. It answers 0 when the
// conversion fails or yields no glyph; setRuns takes 0 to mean that the font lacks the character.
unsigned long glyphIndex(cairo_scaled_font_t* font, std::string_view character) {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long index = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, character.data(), static_cast<int>(character.size()), &glyphs,
                                       &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0)
    index = glyphs[0].index;
  cairo_glyph_free(glyphs);
  return index;
}

struct PlacedGlyph {
  // The font and index together key the outline cache; x and y are the pen in frame space at the
  // glyph's origin.
  cairo_scaled_font_t* font;
  unsigned long index;
  double x, y;
};

// A run set on its line, in the frame's space.
struct SetRun {
  // The index into text.runs. Runs that are skipped leave gaps, so this is not the SetRun's own
  // position.
  std::size_t run;
  std::vector<PlacedGlyph> glyphs;
  // start and end are the pen's x before and after the run, and baseline is the pen's y where the
  // run began. ascent and descent are the run font's, in frame units.
  double start, end, baseline, ascent, descent;
};

// The runs in their lines: a placed run starts a line at its point; each line is moved along as
// the anchor of its first run asks. Blanks and the characters no font has still advance.
std::vector<SetRun> setRuns(FontCache& cache, const TextFrame& text) {
  std::vector<SetRun> set;
  double penX = 0, penY = 0;
  std::size_t lineStart = 0;
  double lineX = 0;
  TextAnchor anchor = TextAnchor::kStart;
  // Shifts the runs of the line just ended by the line's width: a middle anchor shifts by
  // −width/2, an end anchor by −width. Example: a line running from x 10 to 70 with a middle
  // anchor shifts by −30 and spans −20..40, centred on 10.
  const auto endLine = [&] {
    const double width = penX - lineX;
    const double shift = anchor == TextAnchor::kMiddle ? -width / 2 : anchor == TextAnchor::kEnd ? -width : 0;
    if (shift == 0) return;
    for (std::size_t i = lineStart; i < set.size(); ++i) {
      set[i].start += shift;
      set[i].end += shift;
      for (PlacedGlyph& g : set[i].glyphs) g.x += shift;
    }
  };
  for (std::size_t r = 0; r < text.runs.size(); ++r) {
    const TextRun& run = text.runs[r];
    // The first run always starts a line, even when it is not placed, so lineStart, anchor and
    // lineX always get set; any later line closes the one before it.
    if (run.placedX || run.placedY || r == 0) {
      if (r > 0) endLine();
      lineStart = set.size();
      anchor = run.anchor;
      // An axis that is not placed keeps the pen and adds the run's offset to it.
      penX = run.placedX ? run.x : penX + run.x;
      penY = run.placedY ? run.y : penY + run.y;
      lineX = penX;
    } else {
      penX += run.x;
      penY += run.y;
    }
    // An empty run, or one of zero or negative size, still moves the pen but adds no SetRun.
    if (run.text.empty() || run.size <= 0) continue;
    const std::string family = firstInstalled(cache, run.font);
    cairo_scaled_font_t* font = cache.font(family, run.weight, run.italic);
    cairo_scaled_font_t* fallback = nullptr;
    // Example: size 12 gives a scale of 0.012.
    const double scale = run.size / kOutlineEm;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    SetRun out{r, {}, penX, penX, penY, extents.ascent * scale, extents.descent * scale};
    for (std::string_view rest = run.text; !rest.empty();) {
      const auto [c, bytes] = nextCharacter(rest);
      cairo_scaled_font_t* used = font;
      unsigned long index = glyphIndex(font, bytes);
      // When the run's font lacks the glyph, the fallback font is loaded once per run and used
      // only if it has the glyph. Otherwise index 0 of the run's own font is kept, and it still
      // advances the pen.
      if (index == 0 && family != kFallbackFontFamily) {
        if (!fallback) fallback = cache.font(kFallbackFontFamily, run.weight, run.italic);
        if (const unsigned long other = glyphIndex(fallback, bytes)) used = fallback, index = other;
      }
      const cairo_glyph_t glyph{index, 0, 0};
      cairo_text_extents_t measure;
      cairo_scaled_font_glyph_extents(used, &glyph, 1, &measure);
      out.glyphs.push_back({used, index, penX, penY});
      // Example: an advance of 556 units at size 12 moves the pen by 6.672, plus the letter
      // spacing.
      penX += measure.x_advance * scale + run.letterSpacing;
      penY += measure.y_advance * scale;
    }
    out.end = penX;
    set.push_back(std::move(out));
  }
  // Closes the last line. With no runs, penX equals lineX and the anchor is kStart, so nothing
  // moves.
  endLine();
  return set;
}

}  // namespace

void releaseFontCachesAtExit() {
  // A function-local static is initialised only once, even across threads, so the exit handler is
  // registered a single time.
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

std::string installedFontFamily(std::string_view families) {
  FontCache& cache = fontCache();
  // The lock is held because installed() writes to the cache's map.
  const std::lock_guard hold(cache.lock());
  return firstInstalled(cache, families);
}

std::optional<sdk::RealRect> textBox(const TextFrame& text, const sdk::RealMatrix& m) {
  FontCache& cache = fontCache();
  const std::lock_guard hold(cache.lock());
  // The frame's matrix is applied first and m after it. All four corners of each run's box are
  // mapped, so under a rotation the result bounds the rotated boxes.
  const sdk::RealMatrix placed = concatMatrices(text.matrix, m);
  BoundsBuilder box;
  for (const SetRun& run : setRuns(cache, text))
    for (double x : {run.start, run.end})
      for (double y : {run.baseline - run.ascent, run.baseline + run.descent}) {
        const sdk::RealPoint p = transformPoint(placed, {x, y});
        box.addPoint(p);
      }
  return box.rect();
}

std::vector<RunOutline> textOutlines(const TextFrame& text) {
  FontCache& cache = fontCache();
  const std::lock_guard hold(cache.lock());
  const sdk::RealMatrix& m = text.matrix;
  // The square root of |det| is the geometric mean of the frame matrix's scale factors. Example: a
  // scale of 2 in x and 8 in y gives det 16 and a factor of 4, so a stroke 1 wide in frame space
  // becomes 4 wide.
  const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  std::vector<RunOutline> outlines;
  for (const SetRun& set : setRuns(cache, text)) {
    const TextRun& run = text.runs[set.run];
    RunOutline out{{}, run.style};
    // Glyphs are filled by the nonzero rule whatever the run's own fill rule is.
    out.style.evenOdd = false;
    out.style.stroke.width *= scale;
    for (double& d : out.style.stroke.dash) d *= scale;
    out.style.stroke.dashOffset *= scale;
    const double size = run.size / kOutlineEm;
    for (const PlacedGlyph& g : set.glyphs) {
      // Scales from kOutlineEm units to the run's size, moves to the glyph's pen place, then
      // applies the frame's matrix.
      const sdk::RealMatrix glyph = concatMatrices({size, 0, 0, size, g.x, g.y}, m);
      for (const OutlinePath& path : cache.outline(g.font, g.index)) {
        // Each glyph's outline is copied, so the cached outline stays in kOutlineEm units.
        OutlinePath& placed = out.paths.emplace_back(OutlinePath{path.segments, path.closed});
        for (sdk::PathSegment& s : placed.segments) {
          s.p = transformPoint(glyph, s.p);
          s.in = transformPoint(glyph, s.in);
          s.out = transformPoint(glyph, s.out);
        }
      }
    }
    // A run that sets only outline-less glyphs, such as blanks, is left out.
    if (!out.paths.empty()) outlines.push_back(std::move(out));
  }
  return outlines;
}

}  // namespace host::doc
