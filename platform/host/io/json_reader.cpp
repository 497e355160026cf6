#include "platform/host/io/json_reader.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_format.h"
#include "platform/host/io/json_plain_path.h"

namespace host::io::jsondoc {
namespace {

using doc::ArtHandle;
using doc::ArtType;

// Reads the document as the text is parsed. The art of the layers is taken as it comes: the
// elements of a "children" array are read into the document and dropped from the tape as each
// ends, once the art that holds them exists (its type came first, as the writer puts it), so a
// large document never stands whole in memory twice. What comes in another order waits in the
// tape and is read at the end.
class JsonReader : public ParseHooks {
 public:
  explicit JsonReader(const std::string& source) : source_(source) {}

  std::unique_ptr<doc::Document> read(JsonSource& input) {
    parseTape(input, source_, tape_, *this);
    In in(tape_, 0, source_);
    if (!document_) prelude(in);
    In layers = in["layers"];
    if (layers.size() == 0) layers.fail("a document has at least one layer");
    layers.forEach([&](const In& l) { layer(l); });
    document_->dispose(initialLayer_);
    auto all = document_->layers();
    document_->setCurrentLayer(all.at(static_cast<std::size_t>(in["currentLayer"].integer(0, static_cast<int64_t>(all.size()) - 1))));
    return std::move(document_);
  }

 private:
  // What comes before the layers: the document, its colours, symbols and current style.
  void prelude(const In& in) {
    if (in["format"].string() != kFormat) in["format"].fail(std::string("not a ") + kFormat);
    const int64_t version = in["version"].integer();
    if (version < 1 || version > kVersion) in["version"].fail("unknown version");
    document_ = std::make_unique<doc::Document>();
    In board = in["artboard"];
    document_->setArtboard({board["left"].real(), board["top"].real(), board["right"].real(), board["bottom"].real()});
    document_->setColorModel(static_cast<doc::ColorModel>(in["colorModel"].oneOf(kColorModels)));
    in["customColors"].forEach([&](const In& c) {
      doc::Color process = color(c["process"]);
      doc::CustomColor custom{c["name"].string(), doc::ThreeColor{}};
      if (auto* four = std::get_if<doc::FourColor>(&process)) custom.process = *four;
      else if (auto* three = std::get_if<doc::ThreeColor>(&process)) custom.process = *three;
      else c["process"].fail("a cmyk or rgb colour expected");
      customIds_.push_back(document_->addCustomColor(custom));
    });
    // Optional: files written before gradients were kept have none.
    if (in.has("gradients"))
      in["gradients"].forEach([&](const In& g) {
        doc::Gradient gradient{g["name"].string(), static_cast<doc::GradientType>(g["type"].oneOf(kGradientTypes)), {}};
        g["stops"].forEach([&](const In& stop) {
          gradient.stops.push_back(
              {stop["midPoint"].real(), stop["rampPoint"].real(), color(stop["color"]), opacity(stop["opacity"])});
        });
        if (document_->newGradientName(gradient.name) != gradient.name)
          g["name"].fail("an empty name, or one an earlier gradient has");
        try {
          gradientIds_.push_back(document_->addGradient(std::move(gradient)));
        } catch (const doc::DocError& e) {
          g.fail(e.what());
        }
      });
    // After the colours they refer to; files of version 1 have none.
    if (version > 1 || in.has("styles")) in["styles"].forEach([&](const In& s) { styles_.push_back(style(s)); });
    // Symbols first: instances and dictionary entries refer to them.
    in["symbols"].forEach([&](const In& s) { symbols_.push_back(document_->newSymbol(s["name"].string())); });
    // A symbol's art shows instances only of the symbols before it, so that none shows itself.
    in["symbols"].forEach([&](const In& s) {
      expectGroup(s["art"]);
      const sdk::SymbolHandle symbol = symbols_[instancesBefore_];
      readInto(document_->symbolArt(symbol), s["art"], 0);
      symbolAnchors_[symbol] = drawnAnchors(*document_, document_->symbolArt(symbol), symbolAnchors_);
      ++instancesBefore_;
    });
    document_->setCurrentPathStyle(style(in["currentStyle"]));
    instancesBefore_ = symbols_.size();
    initialLayer_ = document_->layers().front();
  }

  // A new layer, below those before it, without its art.
  ArtHandle newLayer(const In& l) {
    doc::LayerInfo info;
    info.name = l["name"].string();
    In c = l["color"];
    if (c.size() != 3) c.fail("[red, green, blue] expected");
    info.color = {static_cast<uint16_t>(c[std::size_t{0}].integer(0, 0xffff)),
                  static_cast<uint16_t>(c[std::size_t{1}].integer(0, 0xffff)),
                  static_cast<uint16_t>(c[std::size_t{2}].integer(0, 0xffff))};
    info.visible = l["visible"].boolean();
    info.locked = l["locked"].boolean();
    ArtHandle last = document_->layers().back();
    return document_->newLayer(info, doc::PaintOrder::kBelow, last);
  }

  void layer(const In& l) {
    ArtHandle layer = newLayer(l);
    expectGroup(l["art"]);
    readInto(layer, l["art"], 0);
  }

  // ---- Reading as the text comes

  // Art whose "children" are being taken as they come.
  struct Open {
    std::size_t object;    // the art's node
    std::size_t children;  // its "children" array's node
    ArtHandle art;
    int level;
  };

  // The value at `node` with the way to it, the steps kept in `chain_` (so one such value at a
  // time; the reading of one never asks for another). The steps of the way asked for before are
  // kept as far as they lead to this value too: the values read as they come lie side by side in
  // the art, and the whole way to each would cost its depth again.
  const In& inAt(std::size_t node) {
    if (chain_.empty()) chain_.emplace_back(tape_, 0, source_);
    way_.clear();
    std::size_t kept = 0;
    for (std::size_t n = node;; n = tape_.nodes[n].parent) {
      if (auto step = stepFrom(n); step != chain_.end() && step->at() == n) {
        kept = static_cast<std::size_t>(step - chain_.begin()) + 1;
        break;
      }
      way_.push_back(n);
    }
    chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(kept), chain_.end());
    if (kept + way_.size() > chain_.capacity()) {
      // Each step refers to the one before: the steps are laid again where they do not move.
      for (std::size_t k = kept; k-- > 1;) way_.push_back(chain_[k].at());
      chain_.erase(chain_.begin() + 1, chain_.end());
      chain_.reserve(2 * (1 + way_.size()));
    }
    for (auto it = way_.rbegin(); it != way_.rend(); ++it) chain_.emplace_back(chain_.back(), *it);
    return chain_.back();
  }
  // The first step of `chain_` to `node` or to a node after it: the steps run from the root down,
  // so their nodes rise.
  std::vector<In>::iterator stepFrom(std::size_t node) {
    return std::lower_bound(chain_.begin(), chain_.end(), node, [](const In& in, std::size_t n) { return in.at() < n; });
  }
  bool keyIs(std::size_t node, std::string_view key) const {
    const Node& n = tape_.nodes[node];
    return n.keyLength != Node::kNone && tape_.keyOf(n) == key;
  }
  // The "children" and "type" members an open object has so far, each member counted once as the
  // object grows: an array may begin after each of any number of members.
  struct Members {
    std::size_t object;
    std::size_t last = SIZE_MAX;  // the last member counted
    std::size_t children = 0, types = 0;
  };
  const Members& membersOf(std::size_t object) {
    // The open objects nest, the innermost last; those that have ended are done with.
    while (!members_.empty() && members_.back().object != object && tape_.nodes[members_.back().object].end)
      members_.pop_back();
    if (members_.empty() || members_.back().object != object) members_.push_back({object});
    Members& m = members_.back();
    for (std::size_t child = m.last == SIZE_MAX ? object + 1 : tape_.endOf(m.last); child < tape_.nodes.size();
         child = tape_.endOf(child)) {
      m.children += keyIs(child, "children");
      m.types += keyIs(child, "type");
      m.last = child;
    }
    return m;
  }
  // Whether `node` is the root's "layers" array.
  bool isLayers(std::size_t node) const {
    return node != Node::kNone && tape_.nodes[node].parent == 0 && keyIs(node, "layers") &&
           tape_.nodes[0].kind == Node::kObject;
  }

  bool streamArray(std::size_t node) override {
    if (!keyIs(node, "children")) return false;
    const std::size_t object = tape_.nodes[node].parent;
    const Members& members = membersOf(object);
    if (members.children != 1) return false;
    const std::size_t holder = tape_.nodes[object].parent;
    if (holder == Node::kNone || members.types == 0) return false;
    // The way to the art costs its depth: it is taken only for art that is read as it comes, which
    // is refused past kMaxNestingDepth, so that deeper art costs no more than its text.
    const bool inOpenArt = !open_.empty() && holder == open_.back().children;
    if (!inOpenArt && (!keyIs(object, "art") || !isLayers(tape_.nodes[holder].parent) || !layersInOrder_ || layerOpen_))
      return false;
    const In& art = inAt(object);
    if (inOpenArt) {
      auto type = doc::artTypeFromName(art["type"].text());
      if (type != ArtType::kGroup && type != ArtType::kCompoundPath) return false;
      open_.push_back({object, node, createArt(art, open_.back().art, open_.back().level + 1), open_.back().level + 1});
      return true;
    }
    // A layer's art, when all that comes before the layers has come, and the layers before it
    // have been read.
    const In& l = chain_[chain_.size() - 2];
    for (const char* key : {"name", "color", "visible", "locked"})
      if (!l.has(key)) return false;
    if (!document_) {
      const In& root = chain_.front();
      for (const char* key : {"format", "version", "artboard", "colorModel", "currentStyle", "customColors", "symbols"})
        if (!root.has(key)) return false;
      const Node& version = root["version"].node();
      if (!root.has("styles") && !(version.kind == Node::kInteger && version.integer == 1)) return false;
      prelude(root);
    }
    expectGroup(art);
    open_.push_back({object, node, newLayer(l), 0});
    layerOpen_ = true;
    return true;
  }

  void ended(std::size_t node) override {
    const std::size_t holder = tape_.nodes[node].parent;
    if (!open_.empty() && node == open_.back().object) {
      // Art whose children came as they came; a layer's art is read when its layer ends.
      if (open_.size() < 2 || open_[open_.size() - 2].children != holder) return;
      const Open open = open_.back();
      open_.pop_back();
      {
        readInto(open.art, inAt(node), open.level);
      }
      drop(node);
    } else if (!open_.empty() && holder == open_.back().children) {
      {
        readArt(inAt(node), open_.back().art, open_.back().level + 1);
      }
      drop(node);
    } else if (isLayers(holder)) {
      if (!layerOpen_) {
        layersInOrder_ = false;  // it waits in the tape, so the layers after it must wait too
        return;
      }
      {
        const In& l = inAt(node);
        const Open open = open_.back();
        open_.pop_back();
        layerOpen_ = false;
        if (l["art"].at() != open.object) l.fail("\"art\" is given twice");
        readInto(open.art, l["art"], 0);
      }
      drop(node);
    }
  }

  std::size_t takeElement(std::size_t array, const char* text, const char* end) override {
    if (open_.empty() || open_.back().children != array || open_.back().level + 1 > kMaxNestingDepth) return 0;
    const std::size_t used = readPlainPath(text, end, plain_);
    if (!used || plain_.style >= styles_.size()) return 0;
    ArtHandle art;
    try {
      art = document_->newArt(ArtType::kPath, doc::PaintOrder::kInsideOnBottom, open_.back().art);
    } catch (const doc::DocError&) {
      return 0;
    }
    // As readInto sets them; what a new path already has is left as it is.
    if (!plain_.name.empty()) document_->setName(art, std::string(plain_.name));
    if (plain_.opacity != document_->opacity(art)) document_->setOpacity(art, plain_.opacity);
    if (plain_.closed != document_->closed(art)) document_->setClosed(art, plain_.closed);
    document_->setPathStyle(art, styles_[plain_.style]);
    document_->setSegments(art, 0, plain_.segments);
    if (plain_.hasAttributes) setReadAttributes(art, plain_.attributes);
    return used;
  }

  // New art is unselected; clearing the bit would deselect what the art holds.
  void setReadAttributes(ArtHandle art, uint32_t bits) {
    document_->setAttributes(art, bits | doc::kArtLocked | doc::kArtHidden, bits);
  }

  // Forgets a node read, and all after it, with what was kept of them.
  void drop(std::size_t node) {
    tape_.pool.resize(tape_.nodes[node].pool);
    tape_.nodes.resize(node);
    chain_.erase(stepFrom(node), chain_.end());
    while (!members_.empty() && members_.back().object >= node) members_.pop_back();
  }

  void expectGroup(const In& art) const {
    if (art["type"].string() != "group") art["type"].fail("a group expected");
  }

  static sdk::RealMatrix matrix(const In& in) {
    In m = in["matrix"];
    if (m.size() != 6) m.fail("[a, b, c, d, tx, ty] expected");
    return {m[std::size_t{0}].real(), m[std::size_t{1}].real(), m[std::size_t{2}].real(),
            m[std::size_t{3}].real(), m[std::size_t{4}].real(), m[std::size_t{5}].real()};
  }

  doc::Color color(const In& in) const {
    switch (in["kind"].oneOf(kColorKinds)) {
      case 0: return doc::GrayColor{in["gray"].real()};
      case 1: return doc::FourColor{in["cyan"].real(), in["magenta"].real(), in["yellow"].real(), in["black"].real()};
      case 2: return doc::PatternRef{static_cast<uint64_t>(in["id"].integer()), matrix(in)};
      case 3: {
        In index = in["customColor"];
        return doc::CustomColorRef{customIds_.at(static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(customIds_.size()) - 1))),
                                   in["tint"].real()};
      }
      case 4: {
        doc::GradientRef paint;
        if (in.has("gradient")) {
          In index = in["gradient"];
          paint.id = gradientIds_.at(
              static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(gradientIds_.size()) - 1)));
        } else {
          paint.id = static_cast<uint64_t>(in["id"].integer());
        }
        In origin = in["origin"];
        if (origin.size() != 2) origin.fail("[h, v] expected");
        paint.origin = {origin[std::size_t{0}].real(), origin[std::size_t{1}].real()};
        paint.angle = in["angle"].real();
        paint.length = in["length"].real();
        paint.matrix = matrix(in);
        paint.highlightAngle = in["highlightAngle"].real();
        paint.highlightLength = in["highlightLength"].real();
        return paint;
      }
      case 5: return doc::ThreeColor{in["red"].real(), in["green"].real(), in["blue"].real()};
      default: return doc::NoColor{};
    }
  }

  // An opacity is held to 0..1 as SVG holds it, and as the document holds an art's.
  static double opacity(const In& in) { return std::clamp(in.real(), 0.0, 1.0); }

  doc::PathStyle style(const In& in) const {
    doc::PathStyle s;
    s.fillPaint = in["fillPaint"].boolean();
    s.fill.color = color(in["fill"]["color"]);
    s.fill.overprint = in["fill"]["overprint"].boolean();
    if (in["fill"].has("opacity")) s.fill.opacity = opacity(in["fill"]["opacity"]);
    s.strokePaint = in["strokePaint"].boolean();
    In stroke = in["stroke"];
    s.stroke.color = color(stroke["color"]);
    s.stroke.overprint = stroke["overprint"].boolean();
    if (stroke.has("opacity")) s.stroke.opacity = opacity(stroke["opacity"]);
    s.stroke.width = stroke["width"].real();
    stroke["dash"].forEach([&](const In& d) { s.stroke.dash.push_back(d.real()); });
    s.stroke.dashOffset = stroke["dashOffset"].real();
    s.stroke.cap = static_cast<doc::LineCap>(stroke["cap"].oneOf(kCaps));
    s.stroke.join = static_cast<doc::LineJoin>(stroke["join"].oneOf(kJoins));
    s.stroke.miterLimit = stroke["miterLimit"].real();
    s.clip = in["clip"].boolean();
    s.evenOdd = in["evenOdd"].boolean();
    return s;
  }

  // A path's style: an index in "styles", or (version 1) the style itself.
  const doc::PathStyle& pathStyle(const In& in) {
    if (in.node().kind == Node::kObject) return oneStyle_ = style(in);
    const int64_t index = in.integer();
    if (index < 0 || static_cast<uint64_t>(index) >= styles_.size()) in.fail("no such style in \"styles\"");
    return styles_[static_cast<std::size_t>(index)];
  }

  // The segments of a path: kSegmentValues numbers for each, or (version 1) an object for each.
  std::vector<sdk::PathSegment> segments(const In& in) const {
    std::vector<sdk::PathSegment> all;
    const std::size_t size = in.size();
    if (size == 0 || tape_.nodes[in.at() + 1].kind == Node::kObject) {
      all.reserve(size);
      in.forEach([&](const In& s) { all.push_back(segment(s)); });
    } else {
      if (size % kSegmentValues) in.fail(std::to_string(kSegmentValues) + " numbers for each segment expected");
      all.reserve(size / kSegmentValues);
      double values[kSegmentValues - 1];
      std::size_t k = 0;
      in.forEach([&](const In& value) {
        if (k < std::size(values)) {
          values[k++] = value.real();
          return;
        }
        k = 0;
        const auto flags = static_cast<unsigned>(value.integer(0, kSegmentFlags));
        sdk::PathSegment& s = all.emplace_back();
        s.p = {values[0], values[1]};
        s.in = {values[2], values[3]};
        s.out = {values[4], values[5]};
        if (!(flags & kSegmentHandlesAbsolute)) {
          s.in = {s.p.h + s.in.h, s.p.v + s.in.v};
          s.out = {s.p.h + s.out.h, s.p.v + s.out.v};
        }
        s.corner = (flags & kSegmentCorner) != 0;
      });
    }
    return all;
  }

  // A segment's four members, found in one pass over it (the last of a key counts, as for any
  // member): paths are most of a document.
  sdk::PathSegment segment(const In& s) const {
    static constexpr std::string_view kKeys[] = {"anchor", "in", "out", "corner"};
    if (s.node().kind != Node::kObject) s.fail("an object expected");
    std::size_t found[std::size(kKeys)];
    std::fill(std::begin(found), std::end(found), SIZE_MAX);
    tape_.forEachIn(s.at(), [&](std::size_t child) {
      const std::string_view key = tape_.keyOf(tape_.nodes[child]);
      for (std::size_t k = 0; k < std::size(kKeys); ++k)
        if (key == kKeys[k]) found[k] = child;
    });
    for (std::size_t k = 0; k < std::size(kKeys); ++k)
      if (found[k] == SIZE_MAX) s.fail("\"" + std::string(kKeys[k]) + "\" is missing");
    return {In(s, found[0]).point(), In(s, found[1]).point(), In(s, found[2]).point(), In(s, found[3]).boolean()};
  }

  sdk::SymbolHandle symbol(const In& index) const {
    return symbols_.at(static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(symbols_.size()) - 1)));
  }

  doc::DictionaryValue dictionaryValue(const In& in) const {
    In value = in["value"];
    switch (in["type"].oneOf(kEntryTypes)) {
      case 0: return value.boolean();
      case 1: return static_cast<int32_t>(value.integer(INT32_MIN, INT32_MAX));
      case 2: return value.real();
      case 3: return value.string();
      case 4: {
        auto bytes = fromBase64(value.string());
        if (!bytes) value.fail("base64 data expected");
        return *bytes;
      }
      default: return doc::SymbolEntry{reinterpret_cast<uintptr_t>(symbol(value))};
    }
  }

  doc::TextFrame textFrame(const In& in) {
    doc::TextFrame text;
    In m = in["matrix"];
    if (m.size() != 6) m.fail("[a, b, c, d, tx, ty] expected");
    text.matrix = {m[std::size_t{0}].real(), m[std::size_t{1}].real(), m[std::size_t{2}].real(),
                   m[std::size_t{3}].real(), m[std::size_t{4}].real(), m[std::size_t{5}].real()};
    in["runs"].forEach([&](const In& r) {
      doc::TextRun& run = text.runs.emplace_back();
      run.text = r["text"].string();
      run.placedX = r["placedX"].boolean();
      run.placedY = r["placedY"].boolean();
      run.x = r["x"].real();
      run.y = r["y"].real();
      run.font = r["font"].string();
      run.size = r["size"].real();
      const int64_t weight = r["weight"].integer();
      if (weight < 1 || weight > 1000) r["weight"].fail("a weight of 1 to 1000 expected");
      run.weight = static_cast<int16_t>(weight);
      run.italic = r["italic"].boolean();
      run.letterSpacing = r["letterSpacing"].real();
      const std::string anchor = r["anchor"].string();
      if (anchor == "middle") run.anchor = doc::TextAnchor::kMiddle;
      else if (anchor == "end") run.anchor = doc::TextAnchor::kEnd;
      else if (anchor != "start") r["anchor"].fail("\"start\", \"middle\" or \"end\" expected");
      run.style = style(r["style"]);
    });
    return text;
  }

  // `level` is the new art's depth (a layer's art at 1); it bounds the recursion of the reading.
  ArtHandle readArt(const In& in, ArtHandle container, int level) {
    ArtHandle art = createArt(in, container, level);
    readInto(art, in, level);
    return art;
  }

  // New art of the JSON's type in `container`, still empty.
  ArtHandle createArt(const In& in, ArtHandle container, int level) {
    if (level > kMaxNestingDepth) in.fail("art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    auto type = doc::artTypeFromName(in["type"].string());
    if (!type) in["type"].fail("unknown art type");
    ArtHandle art;
    if (*type == ArtType::kPlaced || *type == ArtType::kRaster) {
      try {
        art = document_->newImage(*type, image(in), matrix(in), doc::PaintOrder::kInsideOnBottom, container);
      } catch (const doc::DocError& e) {
        in.fail(e.what());
      }
    } else if (*type == ArtType::kSymbolInstance) {
      const sdk::RealMatrix placement = matrix(in);
      In index = in["symbol"];
      if (instancesBefore_ < symbols_.size() && index.integer() >= static_cast<int64_t>(instancesBefore_))
        index.fail("a symbol's art can show only the symbols listed before it");
      sdk::SymbolHandle shown = symbol(index);
      expand(in, symbolAnchors_.at(shown));
      try {
        art = document_->newSymbolInstance(shown, placement, doc::PaintOrder::kInsideOnBottom, container);
      } catch (const doc::DocError& e) {
        in.fail(e.what());
      }
    } else {
      try {
        art = document_->newArt(*type, doc::PaintOrder::kInsideOnBottom, container);
      } catch (const doc::DocError& e) {
        in.fail(e.what());
      }
    }
    return art;
  }

  // An image's link, linked bytes (base64), rectangle and fitting.
  static std::shared_ptr<const doc::Image> image(const In& in) {
    doc::Image image;
    image.href = in["href"].string();
    if (in.has("linked")) {
      auto bytes = fromBase64(in["linked"].string());
      if (!bytes) in["linked"].fail("base64 data expected");
      image.linked = std::move(*bytes);
    }
    image.x = in["x"].real();
    image.y = in["y"].real();
    image.width = in["width"].real();
    image.height = in["height"].real();
    image.preserveAspectRatio = in["preserveAspectRatio"].string();
    return std::make_shared<const doc::Image>(std::move(image));
  }

  // Fills existing art of the JSON's type: its own properties, then its contents, then the
  // attributes (selecting a container selects what it holds). What the document refuses to hold is
  // refused where the file gives it.
  void readInto(ArtHandle art, const In& in, int level) try {
    ArtType type = document_->type(art);
    document_->setName(art, in["name"].string());
    document_->setOpacity(art, in["opacity"].real());
    switch (type) {
      case ArtType::kGroup:
        document_->setClipGroup(art, in["clip"].boolean());
        [[fallthrough]];
      case ArtType::kCompoundPath: {
        In children = in["children"];
        bool streamed = false;
        tape_.forEachIn(in.at(), [&](std::size_t m) { streamed = streamed || (keyIs(m, "children") && tape_.nodes[m].streamed); });
        if (streamed != children.node().streamed) in.fail("\"children\" is given twice");
        if (!streamed) children.forEach([&](const In& child) { readArt(child, art, level + 1); });
        break;
      }
      case ArtType::kPath: {
        document_->setClosed(art, in["closed"].boolean());
        document_->setPathStyle(art, pathStyle(in["style"]));
        std::vector<sdk::PathSegment> all = segments(in["segments"]);
        if (all.size() > doc::kMaxPathSegments) in["segments"].fail("more than 32000 segments");
        document_->setSegments(art, std::move(all));
        break;
      }
      case ArtType::kPluginArt: {
        document_->setPluginGroup(art, in["pluginGroup"].string());
        document_->setPluginData(art, pluginData(in["data"]));
        expectGroup(in["edit"]);
        expectGroup(in["result"]);
        if (level + 1 > kMaxNestingDepth)
          in.fail("art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
        readInto(document_->editGroup(art), in["edit"], level + 1);
        readInto(document_->resultGroup(art), in["result"], level + 1);
        break;
      }
      case ArtType::kSymbolInstance:
      case ArtType::kPlaced:
      case ArtType::kRaster:
        break;
      case ArtType::kTextFrame:
        document_->setTextFrame(art, textFrame(in));
        break;
    }
    readCommon(art, in);
  } catch (const doc::DocError& e) {
    in.fail(e.what());
  }

  // What art of any kind may carry: its dictionary, tags, live effects and attributes.
  void readCommon(ArtHandle art, const In& in) {
    if (in.has("dictionary"))
      in["dictionary"].forEachMember(
          [&](const std::string& key, const In& entry) { document_->setDictionaryEntry(art, key, dictionaryValue(entry)); });
    if (in.has("tags"))
      in["tags"].forEachMember([&](const std::string& name, const In& tag) {
        document_->setTag(art, name, doc::Tag{tag["type"].string(), tag["value"].string()});
      });
    if (in.has("effects")) document_->setEffects(art, effects(in["effects"]));
    if (in.has("attributes")) {
      uint32_t bits = 0;
      in["attributes"].forEach([&](const In& word) {
        const uint32_t bit = attributeBit(word.text());
        if (!bit) word.fail("unknown attribute \"" + word.string() + "\"");
        bits |= bit;
      });
      setReadAttributes(art, bits);
    }
  }

  // A plug-in art's data: its version and its bytes, given as text or in base64.
  doc::PluginData pluginData(const In& data) const {
    In version = data["version"];
    if (version.size() != 2) version.fail("[major, minor] expected");
    doc::PluginData result;
    result.major = static_cast<int32_t>(version[std::size_t{0}].integer(INT32_MIN, INT32_MAX));
    result.minor = static_cast<int32_t>(version[std::size_t{1}].integer(INT32_MIN, INT32_MAX));
    if (data.has("text")) {
      std::string text = data["text"].string();
      result.bytes.assign(text.begin(), text.end());
    } else {
      auto bytes = fromBase64(data["base64"].string());
      if (!bytes) data["base64"].fail("base64 data expected");
      result.bytes = std::move(*bytes);
    }
    return result;
  }

  // An art's live effects, each with its parameters.
  std::vector<doc::EffectInstance> effects(const In& list) const {
    std::vector<doc::EffectInstance> result;
    list.forEach([&](const In& entry) {
      doc::EffectInstance instance{entry["effect"].string(), {}};
      if (entry.has("parameters"))
        entry["parameters"].forEachMember([&](const std::string& key, const In& value) {
          instance.parameters.set(key, dictionaryValue(value));
        });
      result.push_back(std::move(instance));
    });
    return result;
  }

  // Anchor points drawn again through symbol instances; refused past kMaxExpandedAnchors, so that a
  // small file cannot make the drawing, the bounds or the saving of its art run for ever.
  void expand(const In& in, uint64_t anchors) {
    if (anchors > kMaxExpandedAnchors - expanded_)
      in.fail("the symbol instances draw more than " + std::to_string(kMaxExpandedAnchors) + " anchor points");
    expanded_ += anchors;
  }

  const std::string& source_;
  Tape tape_;
  std::vector<Open> open_;     // the art taken as it comes, outermost first
  std::vector<std::size_t> way_;
  std::vector<In> chain_;
  std::vector<Members> members_;  // of the open objects in which a "children" array began
  bool layerOpen_ = false;     // whether open_ begins with a layer's art
  bool layersInOrder_ = true;  // whether every layer so far has been read as it came
  ArtHandle initialLayer_ = nullptr;
  std::unique_ptr<doc::Document> document_;
  std::vector<uint64_t> customIds_;
  std::vector<uint64_t> gradientIds_;
  std::vector<sdk::SymbolHandle> symbols_;
  std::map<sdk::SymbolHandle, uint64_t> symbolAnchors_;  // the anchor points an instance of each draws
  uint64_t expanded_ = 0;                                // anchor points drawn through instances
  // How many symbols the art being read may show: those before the symbol being read, all of them
  // in the layers.
  std::size_t instancesBefore_ = 0;
  std::vector<doc::PathStyle> styles_;  // the file's "styles"
  doc::PathStyle oneStyle_;             // a path's own style, of a file of version 1
  PlainPath plain_;                     // the plain path being read, its buffers kept
};

}  // namespace

std::unique_ptr<doc::Document> readDocument(JsonSource& input, const std::string& source) {
  return JsonReader(source).read(input);
}

}  // namespace host::io::jsondoc
