#include "platform/host/io/svg_writer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/io/colors.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/paint.h"
#include "platform/host/io/svg_format.h"

namespace host::io {

namespace {

using doc::ArtHandle;
using doc::ArtType;

constexpr char kClipIdPrefix[] = "kaleidon-clip-";
constexpr char kSymbolIdPrefix[] = "kaleidon-symbol-";
constexpr char kPaintIdPrefix[] = "kaleidon-paint-";
constexpr char kRampIdPrefix[] = "kaleidon-gradient-";

// XML written as it goes: the declaration, one element a line indented two blanks a level, empty
// elements as "<name ... />", attribute values escaped (&, <, " and tabs and line ends as numeric
// references; a value ends at a NUL). XML holds no other control character, even as a reference: a
// value with one is refused, naming what `where` says is being written.
class XmlText {
 public:
  XmlText(OutputBuffer& out, std::function<std::string()> where) : out_(out), where_(std::move(where)) {
    out_.append("<?xml version=\"1.0\"?>\n");
  }

  void open(std::string_view name) {
    if (inlineFrom_ != 0 && startTagOpen_) out_.put('>');
    if (inlineFrom_ != 0) startTagOpen_ = false;
    closeStartTag();
    if (inlineFrom_ == 0) out_.append(2 * open_.size(), ' ');
    out_.put('<');
    out_.append(name);
    open_.push_back(name);
    startTagOpen_ = true;
  }
  void attribute(std::string_view name, std::string_view value) {
    beginAttribute(name);
    value = value.substr(0, value.find('\0'));
    std::size_t plain = 0;  // the start of what needs no escape
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto c = static_cast<unsigned char>(value[i]);
      if (c >= 0x20 && c != '&' && c != '<' && c != '"') continue;
      out_.append(value.substr(plain, i - plain));
      plain = i + 1;
      switch (c) {
        case '&': out_.append("&amp;"); break;
        case '<': out_.append("&lt;"); break;
        case '"': out_.append("&quot;"); break;
        default: {
          if (c != '\t' && c != '\n' && c != '\r')
            throw FileError("", 0, "cannot save " + where_() + ": a name or label holds the control character " +
                                       std::to_string(c) + ", which XML cannot hold");
          const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
          out_.append(std::string_view(reference, sizeof reference));
        }
      }
    }
    out_.append(value.substr(plain));
    endAttribute();
  }
  // An attribute whose value the caller writes into out() between these, with nothing to escape.
  void beginAttribute(std::string_view name) {
    out_.put(' ');
    out_.append(name);
    out_.append("=\"");
  }
  void endAttribute() { out_.put('"'); }
  // Character data in the open element, escaped. The element and what it holds then stay on its
  // line: blanks between them would be text.
  void text(std::string_view text) {
    if (startTagOpen_) out_.put('>');
    startTagOpen_ = false;
    if (inlineFrom_ == 0) inlineFrom_ = open_.size();
    // Text of blanks alone goes as a reference, which a reader does not take for layout.
    if (!text.empty() && text.find_first_not_of(' ') == std::string_view::npos) {
      out_.append("&#32;");
      text.remove_prefix(1);
    }
    for (const char c : text) {
      if (c == '&') out_.append("&amp;");
      else if (c == '<') out_.append("&lt;");
      else if (c == '>') out_.append("&gt;");
      else if (static_cast<unsigned char>(c) < 0x20)
        throw FileError("", 0, "cannot save " + where_() + ": its text holds the control character " +
                                   std::to_string(int(c)) + ", which XML cannot hold");
      else out_.put(c);
    }
  }
  // Starts an element whose content goes on its line (see text()).
  void openInline(std::string_view name) {
    open(name);
    if (inlineFrom_ == 0) inlineFrom_ = open_.size();
  }
  void close() {
    std::string_view name = open_.back();
    if (inlineFrom_ != 0) {
      out_.append(startTagOpen_ ? " />" : "</");
      if (!startTagOpen_) {
        out_.append(name);
        out_.put('>');
      }
      startTagOpen_ = false;
      if (open_.size() == inlineFrom_) {
        out_.put('\n');
        inlineFrom_ = 0;
      }
      open_.pop_back();
      return;
    }
    open_.pop_back();
    if (startTagOpen_) {
      out_.append(" />\n");
      startTagOpen_ = false;
      return;
    }
    out_.append(2 * open_.size(), ' ');
    out_.append("</");
    out_.append(name);
    out_.append(">\n");
  }
  OutputBuffer& out() { return out_; }

 private:
  void closeStartTag() {
    if (!startTagOpen_) return;
    out_.append(">\n");
    startTagOpen_ = false;
  }

  OutputBuffer& out_;
  std::function<std::string()> where_;
  std::vector<std::string_view> open_;  // the open elements' names, outermost first
  bool startTagOpen_ = false;
  std::size_t inlineFrom_ = 0;  // how many elements are open where one line began, or 0
};

class SvgWriter {
 public:
  SvgWriter(const doc::Document& document, OutputBuffer& out)
      : doc_(document), xml_(out, [this] { return where(); }), out_(out) {}

  void write() {
    collectClipNames();
    sdk::RealRect board = doc_.artboard();
    double width = board.right - board.left, height = board.top - board.bottom;
    where_ = "the artboard";
    if (width < 0 || height < 0) throw FileError("", 0, "cannot save the artboard: its width or height is negative");
    xml_.open("svg");
    xml_.attribute("xmlns", "http://www.w3.org/2000/svg");
    xml_.attribute(kLayerNamespaceAttribute, kLayerNamespace);
    numberAttribute("width", width);
    numberAttribute("height", height);
    xml_.beginAttribute("viewBox");
    number(board.left);
    out_.put(' ');
    number(-board.top);
    out_.put(' ');
    number(width);
    out_.put(' ');
    number(height);
    xml_.endAttribute();
    writeSymbols();
    const std::vector<ArtHandle> layers = doc_.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
      const ArtHandle layer = *it;
      doc::LayerInfo info = doc_.layerInfo(layer);
      xml_.open("g");
      xml_.attribute(kLayerModeAttribute, "layer");
      xml_.attribute(kLayerLabelAttribute, info.name);
      if (!info.visible) xml_.attribute("display", "none");
      writeChildren(layer, 1);
      xml_.close();
    }
    writeGradients();
    xml_.close();
  }

 private:
  // The names that an id of ours (clip paths, gradients) could meet: those of the art of the
  // layers, of the plug-in art's results and of the symbols that instances show.
  void collectClipNames() {
    std::vector<ArtHandle> pending = doc_.layers();
    for (sdk::SymbolHandle symbol : doc_.symbols()) pending.push_back(doc_.symbolArt(symbol));
    while (!pending.empty()) {
      ArtHandle art = pending.back();
      pending.pop_back();
      if (std::string name = doc_.name(art); !name.empty()) clipNames_.insert(std::move(name));
      if (doc_.type(art) == ArtType::kPluginArt) pending.push_back(doc_.resultGroup(art));
      for (ArtHandle child = doc_.firstChild(art); child; child = doc_.nextSibling(child)) pending.push_back(child);
    }
  }

  // The symbols as <symbol> elements in <defs>, in the document's order (a symbol's art shows only
  // symbols before it), each with its name as id unless another symbol has the same name.
  void writeSymbols() {
    const std::vector<sdk::SymbolHandle> symbols = doc_.symbols();
    if (symbols.empty()) return;
    std::map<std::string, int> uses;
    for (sdk::SymbolHandle symbol : symbols) ++uses[doc_.symbolName(symbol)];
    // Ids made here, for gradients or clip paths, take no symbol's name.
    for (const auto& [name, count] : uses) clipNames_.insert(name);
    for (sdk::SymbolHandle symbol : symbols) {
      const std::string name = doc_.symbolName(symbol);
      symbolIds_.emplace(symbol, name.empty() || uses[name] > 1 ? newId(kSymbolIdPrefix) : name);
    }
    xml_.open("defs");
    for (sdk::SymbolHandle symbol : symbols) {
      where_ = "the symbol \"" + doc_.symbolName(symbol) + "\"";
      art_ = nullptr;
      xml_.open("symbol");
      xml_.attribute("id", symbolIds_.at(symbol));
      xml_.attribute("overflow", "visible");
      writeChildren(doc_.symbolArt(symbol), 1);
      xml_.close();
    }
    xml_.close();
  }

  std::string newClipId() { return newId(kClipIdPrefix); }

  // Each prefix numbers its ids on its own: an id a save made (a symbol's, a gradient's) comes back
  // as a name when the file opens, and must not move the numbers of the ids made after it.
  std::string newId(std::string_view prefix) {
    std::string id;
    int& count = idCounts_[prefix];
    do id = std::string(prefix) + std::to_string(++count);
    while (clipNames_.count(id));
    clipNames_.insert(id);
    return id;
  }

  // ---- Gradients: each of the document's gradients as a ramp element named after it (its id, or
  // its label where the name cannot be the id), and each gradient paint as an element that takes its stops from the
  // ramp and places it in the user space.
  std::string paintId(const doc::GradientRef& paint) {
    std::string id = newId(kPaintIdPrefix);
    paints_.emplace_back(id, paint);
    return id;
  }

  const std::string& rampId(uint64_t gradient) {
    auto [it, added] = rampIds_.try_emplace(gradient);
    if (added) {
      const std::string name = doc_.gradient(gradient).name;
      const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c >= 0x80;
      }) && !std::isdigit(static_cast<unsigned char>(name.front()));
      if (plain && !clipNames_.count(name)) {
        it->second = name;
        clipNames_.insert(name);
      } else {
        it->second = newId(kRampIdPrefix);
      }
    }
    return it->second;
  }

  void writeGradients() {
    const std::vector<uint64_t> gradients = doc_.gradientIds();
    if (gradients.empty() && paints_.empty()) return;
    xml_.open("defs");
    for (uint64_t id : gradients) {
      const doc::Gradient gradient = doc_.gradient(id);
      where_ = "the gradient \"" + gradient.name + "\"";
      art_ = nullptr;
      xml_.open(gradient.type == doc::GradientType::kRadial ? "radialGradient" : "linearGradient");
      xml_.attribute("id", rampId(id));
      if (rampId(id) != gradient.name) xml_.attribute(kLayerLabelAttribute, gradient.name);
      for (const doc::GradientStop& stop : gradient.stops) {
        xml_.open("stop");
        numberAttribute("offset", stop.rampPoint / 100);
        xml_.attribute("stop-color", paintText(true, stop.color));
        if (stop.opacity != 1) numberAttribute("stop-opacity", stop.opacity);
        xml_.close();
      }
      xml_.close();
    }
    for (const auto& [id, paint] : paints_) {
      const bool radial = doc_.gradient(paint.id).type == doc::GradientType::kRadial;
      xml_.open(radial ? "radialGradient" : "linearGradient");
      xml_.attribute("id", id);
      xml_.attribute("href", "#" + rampId(paint.id));
      xml_.attribute("gradientUnits", "userSpaceOnUse");
      if (radial) {
        const sdk::RealPoint focus = pointAt(paint.origin, paint.length, {paint.highlightAngle, paint.highlightLength});
        numberAttribute("cx", paint.origin.h);
        numberAttribute("cy", paint.origin.v);
        numberAttribute("r", paint.length);
        numberAttribute("fx", focus.h);
        numberAttribute("fy", focus.v);
      } else {
        numberAttribute("x1", paint.origin.h);
        numberAttribute("y1", paint.origin.v);
        const sdk::RealPoint end = pointAt(paint.origin, 1, {paint.angle, paint.length});
        numberAttribute("x2", end.h);
        numberAttribute("y2", end.v);
      }
      // The paint's matrix, then the flip into SVG's downward y axis.
      const sdk::RealMatrix& m = paint.matrix;
      xml_.beginAttribute("gradientTransform");
      out_.append("matrix(");
      const double values[] = {m.a, -m.b, m.c, -m.d, m.tx, -m.ty};
      for (std::size_t i = 0; i < std::size(values); ++i) {
        if (i) out_.put(' ');
        number(values[i] + 0.0);
      }
      out_.put(')');
      xml_.endAttribute();
      xml_.close();
    }
    xml_.close();
  }

  // The point at `polar` from `origin` in units of `unit` (a linear gradient's end, a radial
  // one's focal point): one that reads back as `polar` exactly where a double near the point
  // that the cosine and sine give does (the numbers written read back exactly, the angle and
  // length taken from them again may not), else one whose polar form, read back, gives this
  // point again, so that a file saved after opening it is the same.
  static sdk::RealPoint pointAt(sdk::RealPoint origin, double unit, const Polar& polar) {
    const auto exact = [&](const Polar& p) {
      return nearPoint(origin, unit, p, [&](double x, double y) { return polarOf(origin.h, origin.v, unit, x, y) == p; });
    };
    if (auto point = exact(polar)) return *point;
    if (auto point = nearPoint(origin, unit, polar, [&](double x, double y) {
          const auto again = exact(polarOf(origin.h, origin.v, unit, x, y));
          return again && again->h == x && again->v == y;
        }))
      return *point;
    return nearPoint(origin, unit, polar, [](double, double) { return true; }).value();
  }

  // The first of the point `polar` gives and the doubles a few steps around it for which `accept`
  // holds.
  template <typename Accept>
  static std::optional<sdk::RealPoint> nearPoint(sdk::RealPoint origin, double unit, const Polar& polar, Accept accept) {
    const double radians = polar.angle * std::numbers::pi / 180, reach = polar.length * unit;
    const double px = origin.h + reach * std::cos(radians), py = origin.v + reach * std::sin(radians);
    if (accept(px, py)) return sdk::RealPoint{px, py};
    constexpr int kSteps = 8;
    const auto first = [](double v) {
      for (int i = 0; i < kSteps; ++i) v = std::nextafter(v, -INFINITY);
      return v;
    };
    double x = first(px);
    for (int i = 0; i <= 2 * kSteps; ++i, x = std::nextafter(x, INFINITY)) {
      double y = first(py);
      for (int j = 0; j <= 2 * kSteps; ++j, y = std::nextafter(y, INFINITY))
        if (accept(x, y)) return sdk::RealPoint{x, y};
    }
    return std::nullopt;
  }

  // What is being written, named for an error only when one comes: the art, or else where_.
  std::string where() const { return art_ ? artDescription(doc_, art_) : where_; }

  // A number of the file, put in place.
  void number(double value) {
    if (!std::isfinite(value)) requireFinite(value, where());
    appendNumber(out_, value);
  }
  void numberAttribute(std::string_view name, double value) {
    xml_.beginAttribute(name);
    number(value);
    xml_.endAttribute();
  }

  // SVG's y axis points down; artwork's up.
  void point(sdk::RealPoint p) {
    number(p.h);
    out_.put(' ');
    number(-p.v);
  }

  // One subpath; `separate` puts a blank before it.
  void pathData(std::span<const sdk::PathSegment> segments, bool closed, bool separate) {
    if (segments.empty()) return;
    if (separate) out_.put(' ');
    out_.put('M');
    point(segments.front().p);
    auto curve = [&](const sdk::PathSegment& a, const sdk::PathSegment& b) {
      bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
      if (!straight) {
        out_.append(" C");
        point(a.out);
        out_.put(' ');
        point(b.in);
        out_.put(' ');
      } else {
        out_.append(" L");
      }
      point(b.p);
    };
    for (std::size_t i = 1; i < segments.size(); ++i) curve(segments[i - 1], segments[i]);
    if (!closed) return;
    const sdk::PathSegment& last = segments.back();
    const sdk::PathSegment& first = segments.front();
    // A straight closing line is implied by Z; a curved one ends exactly on the start, and so does
    // a straight one from a last anchor on the start, which the reader would otherwise take for the
    // closing line's end and drop.
    bool straight =
        last.out.h == last.p.h && last.out.v == last.p.v && first.in.h == first.p.h && first.in.v == first.p.v;
    if (!straight || (segments.size() > 1 && last.p.h == first.p.h && last.p.v == first.p.v)) curve(last, first);
    out_.append(" Z");
  }

  // What is written must open again: art the reader would find nested deeper than it takes is
  // refused. `level` counts as the reader will (a layer's art at 1, a compound path's paths one
  // deeper), and bounds the recursion of the writing.
  void checkLevel(ArtHandle art, int level) const {
    if (level > kMaxNestingDepth)
      throw FileError("", 0, "cannot save " + artDescription(doc_, art) + ": art nested deeper than " +
                                 std::to_string(kMaxNestingDepth) + " levels");
  }

  // Children go out bottom first: SVG paints later elements on top.
  void writeChildren(ArtHandle container, int level, bool skipClipping = false) {
    for (ArtHandle child = doc_.lastChild(container); child; child = doc_.previousSibling(child))
      if (!skipClipping || !isClipping(child)) writeArt(child, level);
  }

  bool isClipping(ArtHandle art) const {
    ArtType type = doc_.type(art);
    return (type == ArtType::kPath || type == ArtType::kCompoundPath) && doc_.pathStyle(art).clip;
  }

  // The attributes every art's element ends with.
  void commonAttributes(ArtHandle art) {
    art_ = art;
    if (double opacity = doc_.opacity(art); opacity != 1) numberAttribute("opacity", opacity);
    if (doc_.attributes(art) & doc::kArtHidden) xml_.attribute("display", "none");
  }

  std::string idOf(ArtHandle art) const { return doc_.name(art == look_.look ? look_.art : art); }

  void writeArt(ArtHandle art, int level) {
    // Art with live effects is written as it looks: its live result, which carries no effects.
    // The look is the art's own: it takes the art's id, whatever name the copy was made under.
    if (ArtHandle result = doc_.liveResult(art)) {
      if (ArtHandle look = doc_.firstChild(result)) {
        const Look outer = look_;
        look_ = {look, art};
        writeArt(look, level);
        look_ = outer;
      }
      return;
    }
    checkLevel(art, level + (doc_.type(art) == ArtType::kCompoundPath ? 1 : 0));
    art_ = art;
    const std::string name = idOf(art);
    switch (doc_.type(art)) {
      case ArtType::kGroup:
        writeGroup(art, name, level);
        break;
      case ArtType::kPath:
      case ArtType::kCompoundPath:
        writePath(art, false);
        break;
      case ArtType::kPluginArt:
        xml_.open("g");
        if (!name.empty()) xml_.attribute("id", name);
        commonAttributes(art);
        writeChildren(doc_.resultGroup(art), level + 1);
        break;
      case ArtType::kSymbolInstance:
        writeSymbolInstance(art, name);
        break;
      case ArtType::kPlaced:
      case ArtType::kRaster:
        writeImage(art, name);
        break;
      case ArtType::kTextFrame:
        writeText(art, name);
        break;
    }
    xml_.close();
  }

  // A group's <g>, left open for the caller to close. The art shows where all its clipping paths
  // let it through, and the shapes of one <clipPath> add up: each clipping path clips a group of
  // its own, the next one inside it.
  void writeGroup(ArtHandle art, const std::string& name, int level) {
    xml_.open("g");
    if (!name.empty()) xml_.attribute("id", name);
    std::vector<ArtHandle> clips;
    if (doc_.isClipGroup(art))
      for (ArtHandle child = doc_.firstChild(art); child; child = doc_.nextSibling(child))
        if (isClipping(child)) clips.push_back(child);
    for (std::size_t i = 0; i < clips.size(); ++i) {
      if (i > 0) xml_.open("g");
      const std::string clipId = newClipId();
      xml_.attribute("clip-path", "url(#" + clipId + ")");
      if (i == 0) commonAttributes(art);
      xml_.open("clipPath");
      xml_.attribute("id", clipId);
      checkLevel(clips[i], level + i + (doc_.type(clips[i]) == ArtType::kCompoundPath ? 2 : 1));
      writePath(clips[i], true);
      xml_.close();
    }
    if (clips.empty()) commonAttributes(art);
    writeChildren(art, level + 1 + (clips.empty() ? 0 : clips.size() - 1), !clips.empty());
    for (std::size_t i = 1; i < clips.size(); ++i) xml_.close();
  }

  // A symbol instance's <use>, left open for the caller to close.
  void writeSymbolInstance(ArtHandle art, const std::string& name) {
    xml_.open("use");
    if (!name.empty()) xml_.attribute("id", name);
    xml_.attribute("href", "#" + symbolIds_.at(doc_.instanceSymbol(art)));
    matrixAttribute(doc_.instanceMatrix(art), true);
    commonAttributes(art);
  }

  // The transform of art whose own space has its y axis up (`flipped`, as a symbol's art) or down
  // (as text), seen through the file's y axis, which points down.
  void matrixAttribute(const sdk::RealMatrix& m, bool flipped) {
    xml_.beginAttribute("transform");
    out_.append("matrix(");
    const double values[] = {m.a, -m.b, flipped ? -m.c : m.c, flipped ? m.d : -m.d, m.tx, -m.ty};
    for (std::size_t i = 0; i < std::size(values); ++i) {
      if (i) out_.put(' ');
      number(values[i]);
    }
    out_.put(')');
    xml_.endAttribute();
  }

  // An image's <image>, left open for the caller to close: its rectangle in its own space, placed by
  // its matrix seen through the flipped y axis.
  void writeImage(ArtHandle art, const std::string& name) {
    const doc::Image& image = doc_.image(art);
    xml_.open("image");
    if (!name.empty()) xml_.attribute("id", name);
    numberAttribute("x", image.x);
    numberAttribute("y", image.y);
    numberAttribute("width", image.width);
    numberAttribute("height", image.height);
    if (!image.preserveAspectRatio.empty()) xml_.attribute("preserveAspectRatio", image.preserveAspectRatio);
    xml_.attribute("href", image.href);
    const sdk::RealMatrix m = doc_.imageMatrix(art);
    // Left out where the image's space is the file's.
    if (std::array{m.a, m.b, m.c, m.d, m.tx, m.ty} != std::array<double, 6>{1, 0, 0, -1, 0, 0}) matrixAttribute(m, false);
    commonAttributes(art);
  }

  // A text frame's <text> in its transform, a <tspan> for each run, left open for the caller to
  // close. Its blanks are kept as they are, and gradients show as their colour.
  void writeText(ArtHandle art, const std::string& name) {
    static constexpr const char* kAnchors[] = {"start", "middle", "end"};
    const doc::TextFrame& text = doc_.textFrame(art);
    xml_.openInline("text");
    if (!name.empty()) xml_.attribute("id", name);
    xml_.attribute("xml:space", "preserve");
    matrixAttribute(text.matrix, false);
    commonAttributes(art);
    for (const doc::TextRun& run : text.runs) {
      xml_.open("tspan");
      if (run.placedX) numberAttribute("x", run.x);
      else if (run.x != 0) numberAttribute("dx", run.x);
      if (run.placedY) numberAttribute("y", run.y);
      else if (run.y != 0) numberAttribute("dy", run.y);
      if (!run.font.empty()) xml_.attribute("font-family", run.font);
      numberAttribute("font-size", run.size);
      if (run.weight != 400) numberAttribute("font-weight", run.weight);
      if (run.italic) xml_.attribute("font-style", "italic");
      if (run.letterSpacing != 0) numberAttribute("letter-spacing", run.letterSpacing);
      if (run.anchor != doc::TextAnchor::kStart) xml_.attribute("text-anchor", kAnchors[static_cast<int>(run.anchor)]);
      doc::PathStyle style = run.style;
      for (auto [painted, color] : {std::pair{style.fillPaint, &style.fill.color}, {style.strokePaint, &style.stroke.color}})
        if (painted && std::holds_alternative<doc::GradientRef>(*color))
          *color = displayColor(*color, doc_).value_or(doc::ThreeColor{0, 0, 0});
      writeStyle(style);
      xml_.text(run.text);
      xml_.close();
    }
  }

  // A path or compound path as one path element, left open for the caller's attributes.
  void writePath(ArtHandle art, bool asClip) {
    art_ = art;
    xml_.open("path");
    const std::string name = idOf(art);
    if (!asClip && !name.empty()) xml_.attribute("id", name);
    xml_.beginAttribute("d");
    bool any = false;
    pending_.assign(1, art);
    while (!pending_.empty()) {
      ArtHandle current = pending_.back();
      pending_.pop_back();
      if (doc_.type(current) == ArtType::kPath) {
        segments_.resize(doc_.segmentCount(current));
        doc_.getSegments(current, 0, segments_);
        pathData(segments_, doc_.closed(current), any);
        any = any || !segments_.empty();
        continue;
      }
      for (ArtHandle child = doc_.lastChild(current); child; child = doc_.previousSibling(child))
        pending_.push_back(child);
    }
    xml_.endAttribute();
    const doc::PathStyle& style = doc_.pathStyle(art);
    if (asClip) {
      if (style.evenOdd) xml_.attribute("clip-rule", "evenodd");
      if (!name.empty()) xml_.attribute("id", name);
      xml_.close();
      return;
    }
    writeStyle(style);
    commonAttributes(art);
  }

  // The reader clamps channels to 0..1, so the writer does too. A gradient of the document paints
  // through a gradient element; one it does not have shows as its display colour.
  std::string paintText(bool painted, const doc::Color& color) {
    if (const auto* paint = std::get_if<doc::GradientRef>(&color); painted && paint && doc_.isValidGradient(paint->id))
      return "url(#" + paintId(*paint) + ")";
    auto rgb = painted ? displayColor(color, doc_) : std::nullopt;
    if (!rgb) return "none";
    double channels[] = {rgb->red, rgb->green, rgb->blue};
    for (double& c : channels) {
      if (!std::isfinite(c)) requireFinite(c, where());
      c = std::clamp(c, 0.0, 1.0);
    }
    return cssColorText({channels[0], channels[1], channels[2]});
  }

  // Clamped to 0..1 as the reader clamps it.
  void paintOpacity(std::string_view name, double opacity) {
    if (opacity != 1) numberAttribute(name, std::clamp(opacity, 0.0, 1.0));
  }

  // Every property that differs from SVG's initial value, painted or not, so that the style
  // reads back the same.
  void writeStyle(const doc::PathStyle& style) {
    static const doc::StrokeStyle kInitial;
    static constexpr const char* kCaps[] = {"butt", "round", "square"};
    static constexpr const char* kJoins[] = {"miter", "round", "bevel"};
    xml_.attribute("fill", paintText(style.fillPaint, style.fill.color));
    paintOpacity("fill-opacity", style.fill.opacity);
    if (style.evenOdd) xml_.attribute("fill-rule", "evenodd");
    std::string stroke = paintText(style.strokePaint, style.stroke.color);
    if (stroke != "none") xml_.attribute("stroke", stroke);
    const doc::StrokeStyle& s = style.stroke;
    paintOpacity("stroke-opacity", s.opacity);
    if (s.width != kInitial.width) numberAttribute("stroke-width", s.width);
    if (s.cap != kInitial.cap) xml_.attribute("stroke-linecap", kCaps[static_cast<int>(s.cap)]);
    if (s.join != kInitial.join) xml_.attribute("stroke-linejoin", kJoins[static_cast<int>(s.join)]);
    if (s.miterLimit != kInitial.miterLimit) numberAttribute("stroke-miterlimit", s.miterLimit);
    if (!s.dash.empty()) {
      if (std::any_of(s.dash.begin(), s.dash.end(), [](double d) { return d < 0; }))
        throw FileError("", 0, "cannot save " + where() + ": a dash length is negative");
      xml_.beginAttribute("stroke-dasharray");
      for (std::size_t i = 0; i < s.dash.size(); ++i) {
        if (i) out_.put(' ');
        number(s.dash[i]);
      }
      xml_.endAttribute();
    }
    if (s.dashOffset != kInitial.dashOffset) numberAttribute("stroke-dashoffset", s.dashOffset);
  }

  const doc::Document& doc_;
  XmlText xml_;
  OutputBuffer& out_;
  std::string where_;        // what is being written outside art, for errors
  ArtHandle art_ = nullptr;  // the art being written
  std::set<std::string> clipNames_;  // art names and the ids given out
  std::map<std::string_view, int> idCounts_;  // the last number given, by prefix
  std::vector<std::pair<std::string, doc::GradientRef>> paints_;
  std::map<uint64_t, std::string> rampIds_;
  std::map<sdk::SymbolHandle, std::string> symbolIds_;
  std::vector<sdk::PathSegment> segments_;  // the path's being written, reused
  std::vector<ArtHandle> pending_;          // a compound path's paths still to write, reused
  struct Look {
    ArtHandle look = nullptr, art = nullptr;
  };
  Look look_;  // the live result being written in place of its art
};

}  // namespace

void writeSvg(const doc::Document& document, OutputBuffer& out) { SvgWriter(document, out).write(); }

std::string writeSvg(const doc::Document& document) {
  return writtenText([&](OutputBuffer& out) { writeSvg(document, out); });
}

}  // namespace host::io
