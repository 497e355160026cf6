#include "platform/host/io/svg_writer.h"

#include <algorithm>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "platform/host/io/colors.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/paint.h"
#include "platform/host/io/svg_format.h"

namespace host::io {

namespace {

using doc::ArtHandle;
using doc::ArtType;

class SvgWriter {
 public:
  explicit SvgWriter(const doc::Document& document) : doc_(document) {}

  std::string write() {
    collectNames();
    pugi::xml_node svg = xml_.append_child("svg");
    svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    svg.append_attribute(kLayerNamespaceAttribute) = kLayerNamespace;
    sdk::RealRect board = doc_.artboard();
    double width = board.right - board.left, height = board.top - board.bottom;
    where_ = "the artboard";
    if (width < 0 || height < 0) throw FileError("", 0, "cannot save the artboard: its width or height is negative");
    svg.append_attribute("width") = number(width).c_str();
    svg.append_attribute("height") = number(height).c_str();
    svg.append_attribute("viewBox") =
        (number(board.left) + " " + number(-board.top) + " " + number(width) + " " + number(height)).c_str();
    auto layers = doc_.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
      doc::LayerInfo info = doc_.layerInfo(*it);
      pugi::xml_node g = svg.append_child("g");
      g.append_attribute(kLayerModeAttribute) = "layer";
      g.append_attribute(kLayerLabelAttribute) = info.name.c_str();
      if (!info.visible) g.append_attribute("display") = "none";
      writeChildren(g, *it, 1);
    }
    std::ostringstream out;
    xml_.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
  }

 private:
  // Every name that can become an id: the art of the layers, of the plug-in art's results and of
  // the symbols that instances show.
  void collectNames() {
    std::vector<ArtHandle> pending = doc_.layers();
    for (sdk::SymbolHandle symbol : doc_.symbols()) pending.push_back(doc_.symbolArt(symbol));
    while (!pending.empty()) {
      ArtHandle art = pending.back();
      pending.pop_back();
      names_.insert(doc_.name(art));
      if (doc_.type(art) == ArtType::kPluginArt) pending.push_back(doc_.resultGroup(art));
      for (ArtHandle child : doc_.children(art)) pending.push_back(child);
    }
  }

  std::string newClipId() {
    std::string id;
    do id = "kaleidon-clip-" + std::to_string(++clipCount_);
    while (names_.count(id));
    return id;
  }

  // The text of a number in the file; the art being written is what an error names.
  std::string number(double value) const {
    requireFinite(value, where_);
    return formatNumber(value);
  }

  // SVG's y axis points down; artwork's up.
  std::string point(sdk::RealPoint p) const { return number(p.h) + " " + number(-p.v); }

  void appendPathData(std::string& d, const std::vector<sdk::PathSegment>& segments, bool closed) const {
    if (segments.empty()) return;
    if (!d.empty()) d += ' ';
    d += 'M';
    d += point(segments.front().p);
    auto curve = [&](const sdk::PathSegment& a, const sdk::PathSegment& b) {
      bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
      if (!straight) {
        d += " C";
        d += point(a.out);
        d += ' ';
        d += point(b.in);
        d += ' ';
      } else {
        d += " L";
      }
      d += point(b.p);
    };
    for (std::size_t i = 1; i < segments.size(); ++i) curve(segments[i - 1], segments[i]);
    if (!closed) return;
    const sdk::PathSegment& last = segments.back();
    const sdk::PathSegment& first = segments.front();
    // A straight closing line is implied by Z; a curved one ends exactly on the start.
    bool straight =
        last.out.h == last.p.h && last.out.v == last.p.v && first.in.h == first.p.h && first.in.v == first.p.v;
    if (!straight) curve(last, first);
    d += " Z";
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
  void writeChildren(pugi::xml_node parent, ArtHandle container, int level, bool skipClipping = false) {
    auto children = doc_.children(container);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!skipClipping || !isClipping(*it)) writeArt(parent, *it, level);
  }

  bool isClipping(ArtHandle art) const {
    ArtType type = doc_.type(art);
    return (type == ArtType::kPath || type == ArtType::kCompoundPath) && doc_.pathStyle(art).clip;
  }

  void writeArt(pugi::xml_node parent, ArtHandle art, int level) {
    checkLevel(art, level + (doc_.type(art) == ArtType::kCompoundPath ? 1 : 0));
    pugi::xml_node node;
    switch (doc_.type(art)) {
      case ArtType::kGroup: {
        node = parent.append_child("g");
        bool clipped = false;
        if (doc_.isClipGroup(art)) {
          std::string id = newClipId();
          pugi::xml_node clipPath = node.append_child("clipPath");
          clipPath.append_attribute("id") = id.c_str();
          for (ArtHandle child : doc_.children(art))
            if (isClipping(child)) {
              checkLevel(child, level + (doc_.type(child) == ArtType::kCompoundPath ? 2 : 1));
              clipped = true;
              writePath(clipPath, child, true);
            }
          if (clipped) node.append_attribute("clip-path") = ("url(#" + id + ")").c_str();
          else node.remove_child(clipPath);
        }
        writeChildren(node, art, level + 1, clipped);
        break;
      }
      case ArtType::kPath:
      case ArtType::kCompoundPath:
        node = writePath(parent, art, false);
        break;
      case ArtType::kPluginArt:
        node = parent.append_child("g");
        writeChildren(node, doc_.resultGroup(art), level + 1);
        break;
      case ArtType::kSymbolInstance: {
        node = parent.append_child("g");
        sdk::RealMatrix m = doc_.instanceMatrix(art);
        where_ = artDescription(doc_, art);
        // The matrix seen through the flipped y axis.
        std::string transform = "matrix(" + number(m.a) + " " + number(-m.b) + " " + number(-m.c) + " " +
                                number(m.d) + " " + number(m.tx) + " " + number(-m.ty) + ")";
        node.append_attribute("transform") = transform.c_str();
        writeChildren(node, doc_.symbolArt(doc_.instanceSymbol(art)), level + 1);
        break;
      }
    }
    // Attributes after the element's own, which keeps ids first for the reader's eye.
    std::string name = doc_.name(art);
    if (!name.empty()) node.prepend_attribute("id") = name.c_str();
    where_ = artDescription(doc_, art);
    if (doc_.opacity(art) != 1) node.append_attribute("opacity") = number(doc_.opacity(art)).c_str();
    if (doc_.attributes(art) & doc::kArtHidden) node.append_attribute("display") = "none";
  }

  pugi::xml_node writePath(pugi::xml_node parent, ArtHandle art, bool asClip) {
    where_ = artDescription(doc_, art);
    std::string d;
    std::vector<ArtHandle> pending{art};
    while (!pending.empty()) {
      ArtHandle current = pending.back();
      pending.pop_back();
      if (doc_.type(current) == ArtType::kPath) {
        appendPathData(d, doc_.segments(current), doc_.closed(current));
        continue;
      }
      auto children = doc_.children(current);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    pugi::xml_node node = parent.append_child("path");
    node.append_attribute("d") = d.c_str();
    doc::PathStyle style = doc_.pathStyle(art);
    if (asClip) {
      if (style.evenOdd) node.append_attribute("clip-rule") = "evenodd";
      if (!doc_.name(art).empty()) node.append_attribute("id") = doc_.name(art).c_str();
      return node;
    }
    writeStyle(node, style);
    return node;
  }

  // The reader clamps channels to 0..1, so the writer does too.
  std::string paintText(bool painted, const doc::Color& color) const {
    auto rgb = painted ? displayColor(color, doc_) : std::nullopt;
    if (!rgb) return "none";
    double channels[] = {rgb->red, rgb->green, rgb->blue};
    for (double& c : channels) {
      requireFinite(c, where_);
      c = std::clamp(c, 0.0, 1.0);
    }
    return cssColorText({channels[0], channels[1], channels[2]});
  }

  // Every property that differs from SVG's initial value, painted or not, so that the style
  // reads back the same.
  void writeStyle(pugi::xml_node node, const doc::PathStyle& style) const {
    static const doc::StrokeStyle kInitial;
    static constexpr const char* kCaps[] = {"butt", "round", "square"};
    static constexpr const char* kJoins[] = {"miter", "round", "bevel"};
    node.append_attribute("fill") = paintText(style.fillPaint, style.fill.color).c_str();
    if (style.evenOdd) node.append_attribute("fill-rule") = "evenodd";
    std::string stroke = paintText(style.strokePaint, style.stroke.color);
    if (stroke != "none") node.append_attribute("stroke") = stroke.c_str();
    const doc::StrokeStyle& s = style.stroke;
    if (s.width != kInitial.width) node.append_attribute("stroke-width") = number(s.width).c_str();
    if (s.cap != kInitial.cap) node.append_attribute("stroke-linecap") = kCaps[static_cast<int>(s.cap)];
    if (s.join != kInitial.join) node.append_attribute("stroke-linejoin") = kJoins[static_cast<int>(s.join)];
    if (s.miterLimit != kInitial.miterLimit)
      node.append_attribute("stroke-miterlimit") = number(s.miterLimit).c_str();
    if (!s.dash.empty()) {
      if (std::any_of(s.dash.begin(), s.dash.end(), [](double d) { return d < 0; }))
        throw FileError("", 0, "cannot save " + where_ + ": a dash length is negative");
      std::string dash;
      for (double d : s.dash) {
        if (!dash.empty()) dash += ' ';
        dash += number(d);
      }
      node.append_attribute("stroke-dasharray") = dash.c_str();
    }
    if (s.dashOffset != kInitial.dashOffset)
      node.append_attribute("stroke-dashoffset") = number(s.dashOffset).c_str();
  }

  const doc::Document& doc_;
  std::string where_;  // the art being written, for errors
  pugi::xml_document xml_;
  std::set<std::string> names_;
  int clipCount_ = 0;
};

}  // namespace

std::string writeSvg(const doc::Document& document) { return SvgWriter(document).write(); }

}  // namespace host::io
