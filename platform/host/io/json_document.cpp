#include "platform/host/io/json_document.h"

#include <algorithm>
#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"

namespace host::io {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using doc::ArtHandle;
using doc::ArtType;

constexpr char kFormat[] = "KALEIDON document";
constexpr int kVersion = 1;

constexpr std::array<const char*, 7> kColorKinds = {"gray", "cmyk", "pattern", "custom", "gradient", "rgb", "none"};
constexpr std::array<const char*, 3> kCaps = {"butt", "round", "projecting"};
constexpr std::array<const char*, 3> kJoins = {"miter", "round", "bevel"};
constexpr std::array<const char*, 3> kColorModels = {"gray", "rgb", "cmyk"};
constexpr std::array<const char*, 6> kEntryTypes = {"boolean", "integer", "real", "string", "binary", "symbol"};
constexpr std::pair<uint32_t, const char*> kAttributes[] = {
    {doc::kArtSelected, "selected"}, {doc::kArtLocked, "locked"}, {doc::kArtHidden, "hidden"}};

// Indentation stops growing below this many levels, so that deep nesting costs a bounded number of
// blanks a line (the text stays linear in the document's size).
constexpr std::size_t kMaxIndentLevel = 32;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const doc::Binary& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= bytes.size() - i ? kBase64[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::optional<doc::Binary> fromBase64(std::string_view text) {
  if (text.size() % 4) return std::nullopt;
  doc::Binary out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t chunk = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      const char* at = std::find(kBase64, kBase64 + 64, c);
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
      } else if (at == kBase64 + 64 || padding) {
        return std::nullopt;
      }
      chunk = chunk << 6 | static_cast<uint32_t>(c == '=' ? 0 : at - kBase64);
    }
    for (int k = 0; k < 3 - padding; ++k) out.push_back(static_cast<uint8_t>(chunk >> (16 - 8 * k)));
  }
  return out;
}

// Text that JSON can carry as a string: valid UTF-8 without NUL.
bool isPlainText(const doc::Binary& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    uint8_t c = bytes[i];
    std::size_t length = c == 0 ? 0 : c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!length || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((bytes[i + k] & 0xc0) != 0x80) return false;
    i += length;
  }
  return true;
}

ordered_json bytesToJson(const doc::Binary& bytes) {
  if (isPlainText(bytes)) return {{"text", std::string(bytes.begin(), bytes.end())}};
  return {{"base64", toBase64(bytes)}};
}

// The text of a JSON value laid out as dump(2) lays it out, without recursion and with the
// indentation capped at kMaxIndentLevel levels.
std::string layout(const ordered_json& root) {
  struct Frame {
    const ordered_json* value;
    ordered_json::const_iterator next;
  };
  std::string out;
  std::vector<Frame> open;
  auto indent = [&](std::size_t level) { out.append(2 * std::min(level, kMaxIndentLevel), ' '); };
  auto scalar = [&](const ordered_json& value) {
    try {
      out += value.dump();
    } catch (const nlohmann::json::type_error&) {
      throw FileError("", 0, "cannot save the text " + value.dump(-1, ' ', false, json::error_handler_t::replace) +
                                 ": it is not valid UTF-8");
    }
  };
  auto put = [&](const ordered_json& value) {
    if (value.is_structured() && !value.empty()) {
      out += value.is_object() ? "{\n" : "[\n";
      open.push_back({&value, value.cbegin()});
    } else {
      scalar(value);
    }
  };
  put(root);
  while (!open.empty()) {
    Frame& frame = open.back();
    const std::size_t level = open.size();
    if (frame.next == frame.value->cend()) {
      out += '\n';
      indent(level - 1);
      out += frame.value->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (frame.next != frame.value->cbegin()) out += ",\n";
    indent(level);
    auto item = frame.next++;
    if (frame.value->is_object()) {
      scalar(ordered_json(item.key()));
      out += ": ";
    }
    put(*item);  // may grow `open`: `frame` is not used after this
  }
  return out;
}

// ---- Writing

class JsonWriter {
 public:
  explicit JsonWriter(const doc::Document& document) : doc_(document) {
    for (uint64_t id : doc_.customColorIds()) customIndex_[id] = customIndex_.size();
    for (sdk::SymbolHandle s : doc_.symbols()) symbolIndex_[s] = symbolIndex_.size();
  }

  ordered_json write() {
    ordered_json out;
    out["format"] = kFormat;
    out["version"] = kVersion;
    sdk::RealRect board = doc_.artboard();
    where_ = "the artboard";
    out["artboard"] = {{"left", number(board.left)},
                       {"top", number(board.top)},
                       {"right", number(board.right)},
                       {"bottom", number(board.bottom)}};
    out["colorModel"] = kColorModels.at(static_cast<std::size_t>(doc_.colorModel()));
    where_ = "the current style";
    out["currentStyle"] = style(doc_.currentPathStyle());
    out["customColors"] = ordered_json::array();
    for (uint64_t id : doc_.customColorIds()) {
      doc::CustomColor custom = doc_.customColor(id);
      where_ = "the custom colour \"" + custom.name + "\"";
      ordered_json process = std::visit([&](const auto& c) { return color(doc::Color(c)); }, custom.process);
      out["customColors"].push_back({{"name", custom.name}, {"process", process}});
    }
    out["symbols"] = ordered_json::array();
    for (sdk::SymbolHandle s : doc_.symbols()) {
      out["symbols"].push_back({{"name", doc_.symbolName(s)}, {"art", art(doc_.symbolArt(s), 0)}});
      ++instancesBefore_;
    }
    auto layers = doc_.layers();
    out["currentLayer"] = std::find(layers.begin(), layers.end(), doc_.currentLayer()) - layers.begin();
    out["layers"] = ordered_json::array();
    for (ArtHandle layer : layers) {
      doc::LayerInfo info = doc_.layerInfo(layer);
      out["layers"].push_back({{"name", info.name},
                               {"color", {info.color.red, info.color.green, info.color.blue}},
                               {"visible", info.visible},
                               {"locked", info.locked},
                               {"art", art(layer, 0)}});
    }
    return out;
  }

 private:
  // -0 is written as 0, so that equal documents give equal text; what is not finite could not be
  // read back and is refused.
  double number(double value) const {
    requireFinite(value, where_);
    return value + 0.0;
  }
  ordered_json pointJson(sdk::RealPoint p) const { return ordered_json::array({number(p.h), number(p.v)}); }

  ordered_json color(const doc::Color& c) const {
    ordered_json out{{"kind", kColorKinds.at(c.index())}};
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, doc::GrayColor>) {
            out["gray"] = number(value.gray);
          } else if constexpr (std::is_same_v<T, doc::FourColor>) {
            out["cyan"] = number(value.cyan);
            out["magenta"] = number(value.magenta);
            out["yellow"] = number(value.yellow);
            out["black"] = number(value.black);
          } else if constexpr (std::is_same_v<T, doc::ThreeColor>) {
            out["red"] = number(value.red);
            out["green"] = number(value.green);
            out["blue"] = number(value.blue);
          } else if constexpr (std::is_same_v<T, doc::CustomColorRef>) {
            out["customColor"] = customIndex_.at(value.id);
            out["tint"] = number(value.tint);
          } else if constexpr (std::is_same_v<T, doc::PatternRef> || std::is_same_v<T, doc::GradientRef>) {
            out["id"] = value.id;
          }
        },
        c);
    return out;
  }

  ordered_json style(const doc::PathStyle& s) const {
    ordered_json dash = ordered_json::array();
    for (double d : s.stroke.dash) dash.push_back(number(d));
    return {{"fillPaint", s.fillPaint},
            {"fill", {{"color", color(s.fill.color)}, {"overprint", s.fill.overprint}}},
            {"strokePaint", s.strokePaint},
            {"stroke",
             {{"color", color(s.stroke.color)},
              {"overprint", s.stroke.overprint},
              {"width", number(s.stroke.width)},
              {"dash", dash},
              {"dashOffset", number(s.stroke.dashOffset)},
              {"cap", kCaps.at(static_cast<std::size_t>(s.stroke.cap))},
              {"join", kJoins.at(static_cast<std::size_t>(s.stroke.join))},
              {"miterLimit", number(s.stroke.miterLimit)}}},
            {"clip", s.clip},
            {"evenOdd", s.evenOdd}};
  }

  ordered_json dictionaryValue(const doc::DictionaryValue& value) const {
    ordered_json out{{"type", kEntryTypes.at(value.index())}};
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, double>) out["value"] = number(v);
          else if constexpr (std::is_same_v<T, doc::Binary>) out["value"] = toBase64(v);
          else if constexpr (std::is_same_v<T, doc::SymbolEntry>)
            out["value"] = symbolIndex_.at(reinterpret_cast<sdk::SymbolHandle>(static_cast<uintptr_t>(v.symbol)));
          else out["value"] = v;
        },
        value);
    return out;
  }

  // `level` is the art's depth (a layer's art at 1), refused beyond what the reader takes; it also
  // bounds the recursion of the writing.
  ordered_json art(ArtHandle a, int level) {
    where_ = artDescription(doc_, a);
    if (level > kMaxNestingDepth)
      throw FileError("", 0, "cannot save " + where_ + ": art nested deeper than " +
                                 std::to_string(kMaxNestingDepth) + " levels");
    ArtType type = doc_.type(a);
    ordered_json out{{"type", doc::artTypeName(type)}, {"name", doc_.name(a)}};
    ordered_json attributes = ordered_json::array();
    for (const auto& [bit, word] : kAttributes)
      if (doc_.attributes(a) & bit) attributes.push_back(word);
    if (!attributes.empty()) out["attributes"] = attributes;
    out["opacity"] = number(doc_.opacity(a));
    switch (type) {
      case ArtType::kGroup:
        out["clip"] = doc_.isClipGroup(a);
        [[fallthrough]];
      case ArtType::kCompoundPath:
        out["children"] = ordered_json::array();
        for (ArtHandle child : doc_.children(a)) out["children"].push_back(art(child, level + 1));
        break;
      case ArtType::kPath: {
        out["closed"] = doc_.closed(a);
        out["style"] = style(doc_.pathStyle(a));
        out["segments"] = ordered_json::array();
        for (const sdk::PathSegment& s : doc_.segments(a))
          out["segments"].push_back(
              {{"anchor", pointJson(s.p)}, {"in", pointJson(s.in)}, {"out", pointJson(s.out)}, {"corner", s.corner}});
        break;
      }
      case ArtType::kPluginArt: {
        doc::PluginData data = doc_.pluginData(a);
        out["pluginGroup"] = doc_.pluginGroup(a);
        ordered_json dataJson{{"version", {data.major, data.minor}}};
        dataJson.update(bytesToJson(data.bytes));
        out["data"] = dataJson;
        out["edit"] = art(doc_.editGroup(a), level + 1);
        out["result"] = art(doc_.resultGroup(a), level + 1);
        break;
      }
      case ArtType::kSymbolInstance: {
        sdk::RealMatrix m = doc_.instanceMatrix(a);
        std::size_t index = symbolIndex_.at(doc_.instanceSymbol(a));
        if (index >= instancesBefore_)  // as the reader takes them
          throw FileError("", 0,
                          "cannot save " + where_ + ": a symbol's art can show only the symbols listed before it");
        out["symbol"] = index;
        out["matrix"] = {number(m.a), number(m.b), number(m.c), number(m.d), number(m.tx), number(m.ty)};
        break;
      }
    }
    where_ = artDescription(doc_, a);
    doc::Dictionary dictionary = doc_.dictionary(a);
    if (!dictionary.empty()) {
      ordered_json entries = ordered_json::object();
      for (const auto& [key, value] : dictionary) entries[key] = dictionaryValue(value);
      out["dictionary"] = entries;
    }
    auto tags = doc_.tags(a);
    if (!tags.empty()) {
      ordered_json entries = ordered_json::object();
      for (const auto& [name, tag] : tags) entries[name] = {{"type", tag.type}, {"value", tag.value}};
      out["tags"] = entries;
    }
    return out;
  }

  const doc::Document& doc_;
  std::string where_;  // what is being written, for errors
  // How many symbols the art being written may show: those before the symbol being written, all of
  // them in the layers.
  std::size_t instancesBefore_ = 0;
  std::map<uint64_t, std::size_t> customIndex_;
  std::map<sdk::SymbolHandle, std::size_t> symbolIndex_;
};

// ---- Reading

// A JSON value with the way that leads to it, for messages. A child refers to the value it was
// taken from, which must outlive it; the path is spelled out only for a message.
class In {
 public:
  In(const json& value, const std::string& source) : value_(value), source_(source) {}

  [[noreturn]] void fail(const std::string& message) const {
    throw FileError(source_, 0, "at " + path() + ": " + message);
  }
  bool has(const char* key) const { return value_.is_object() && value_.contains(key); }
  In operator[](const char* key) const {
    if (!value_.is_object()) fail("an object expected");
    auto it = value_.find(key);
    if (it == value_.end()) fail(std::string("\"") + key + "\" is missing");
    return In(*it, *this, key, 0);
  }
  std::size_t size() const {
    if (!value_.is_array()) fail("an array expected");
    return value_.size();
  }
  In operator[](std::size_t index) const { return In(value_.at(index), *this, {}, index); }
  template <typename Visit>
  void forEach(const Visit& visit) const {
    for (std::size_t i = 0, n = size(); i < n; ++i) visit((*this)[i]);
  }
  template <typename Visit>
  void forEachMember(const Visit& visit) const {
    if (!value_.is_object()) fail("an object expected");
    for (auto it = value_.begin(); it != value_.end(); ++it) visit(it.key(), In(it.value(), *this, it.key(), 0));
  }
  double real() const {
    if (!value_.is_number()) fail("a number expected");
    return value_.get<double>();
  }
  int64_t integer() const {
    if (!value_.is_number_integer()) fail("an integer expected");
    return value_.get<int64_t>();
  }
  int64_t integer(int64_t low, int64_t high) const {
    int64_t v = integer();
    if (v < low || v > high) fail("a value from " + std::to_string(low) + " to " + std::to_string(high) + " expected");
    return v;
  }
  bool boolean() const {
    if (!value_.is_boolean()) fail("true or false expected");
    return value_.get<bool>();
  }
  std::string string() const {
    if (!value_.is_string()) fail("a string expected");
    return value_.get<std::string>();
  }
  template <std::size_t N>
  std::size_t oneOf(const std::array<const char*, N>& words) const {
    std::string word = string();
    for (std::size_t i = 0; i < N; ++i)
      if (word == words[i]) return i;
    fail("unknown value \"" + word + "\"");
  }
  sdk::RealPoint point() const {
    if (size() != 2) fail("a point [x, y] expected");
    return {(*this)[std::size_t{0}].real(), (*this)[std::size_t{1}].real()};
  }

 private:
  In(const json& value, const In& parent, std::string_view key, std::size_t index)
      : value_(value), source_(parent.source_), parent_(&parent), key_(key), index_(index) {}

  // "/layers/0/art/children/2"; a deep one keeps its first and last steps around an ellipsis.
  std::string path() const {
    constexpr std::size_t kShownSteps = 6;
    std::vector<std::string> steps;
    for (const In* in = this; in->parent_; in = in->parent_)
      steps.push_back("/" + (in->key_.data() ? std::string(in->key_) : std::to_string(in->index_)));
    if (steps.empty()) return "/";
    std::string text;
    for (std::size_t i = steps.size(); i-- > 0;) {
      if (steps.size() > 2 * kShownSteps && i < steps.size() - kShownSteps && i >= kShownSteps) {
        if (i == kShownSteps) text += "/…";
        continue;
      }
      text += steps[i];
    }
    return text;
  }

  const json& value_;
  const std::string& source_;
  const In* parent_ = nullptr;
  std::string_view key_;  // null for an array element
  std::size_t index_ = 0;
};

// Builds the tree as json::parse does (without recursion) and keeps where parsing failed, also for
// the failures whose exception carries no position (a number out of range).
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  explicit LocatingParser(json& root) : json_sax_dom_parser(root, false) {}
  template <typename Exception>
  bool parse_error(std::size_t at, const std::string& /*token*/, const Exception& e) {
    position = at;
    message = e.what();
    return false;
  }
  std::size_t position = 0;
  std::string message;
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& source) : source_(source) {}

  std::unique_ptr<doc::Document> read(const json& root) {
    In in(root, source_);
    if (in["format"].string() != kFormat) in["format"].fail(std::string("not a ") + kFormat);
    if (in["version"].integer() != kVersion) in["version"].fail("unknown version");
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
    // Symbols first: instances and dictionary entries refer to them.
    in["symbols"].forEach([&](const In& s) { symbols_.push_back(document_->newSymbol(s["name"].string())); });
    // A symbol's art shows instances only of the symbols before it, so that none shows itself.
    in["symbols"].forEach([&](const In& s) {
      expectGroup(s["art"]);
      readInto(document_->symbolArt(symbols_[instancesBefore_]), s["art"], 0);
      ++instancesBefore_;
    });
    document_->setCurrentPathStyle(style(in["currentStyle"]));
    instancesBefore_ = symbols_.size();
    ArtHandle initialLayer = document_->layers().front();
    In layers = in["layers"];
    if (layers.size() == 0) layers.fail("a document has at least one layer");
    layers.forEach([&](const In& l) {
      doc::LayerInfo info;
      info.name = l["name"].string();
      In c = l["color"];
      if (c.size() != 3) c.fail("[red, green, blue] expected");
      info.color = {static_cast<uint16_t>(c[std::size_t{0}].integer(0, 0xffff)),
                    static_cast<uint16_t>(c[std::size_t{1}].integer(0, 0xffff)),
                    static_cast<uint16_t>(c[std::size_t{2}].integer(0, 0xffff))};
      info.visible = l["visible"].boolean();
      info.locked = l["locked"].boolean();
      auto existing = document_->layers();
      ArtHandle layer = document_->newLayer(info, doc::PaintOrder::kBelow, existing.back());
      expectGroup(l["art"]);
      readInto(layer, l["art"], 0);
    });
    document_->dispose(initialLayer);
    auto all = document_->layers();
    document_->setCurrentLayer(all.at(static_cast<std::size_t>(in["currentLayer"].integer(0, static_cast<int64_t>(all.size()) - 1))));
    return std::move(document_);
  }

 private:
  void expectGroup(const In& art) const {
    if (art["type"].string() != "group") art["type"].fail("a group expected");
  }

  doc::Color color(const In& in) const {
    switch (in["kind"].oneOf(kColorKinds)) {
      case 0: return doc::GrayColor{in["gray"].real()};
      case 1: return doc::FourColor{in["cyan"].real(), in["magenta"].real(), in["yellow"].real(), in["black"].real()};
      case 2: return doc::PatternRef{static_cast<uint64_t>(in["id"].integer())};
      case 3: {
        In index = in["customColor"];
        return doc::CustomColorRef{customIds_.at(static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(customIds_.size()) - 1))),
                                   in["tint"].real()};
      }
      case 4: return doc::GradientRef{static_cast<uint64_t>(in["id"].integer())};
      case 5: return doc::ThreeColor{in["red"].real(), in["green"].real(), in["blue"].real()};
      default: return doc::NoColor{};
    }
  }

  doc::PathStyle style(const In& in) const {
    doc::PathStyle s;
    s.fillPaint = in["fillPaint"].boolean();
    s.fill.color = color(in["fill"]["color"]);
    s.fill.overprint = in["fill"]["overprint"].boolean();
    s.strokePaint = in["strokePaint"].boolean();
    In stroke = in["stroke"];
    s.stroke.color = color(stroke["color"]);
    s.stroke.overprint = stroke["overprint"].boolean();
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

  // `level` is the new art's depth (a layer's art at 1); it bounds the recursion of the reading.
  ArtHandle readArt(const In& in, ArtHandle container, int level) {
    if (level > kMaxNestingDepth) in.fail("art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    auto type = doc::artTypeFromName(in["type"].string());
    if (!type) in["type"].fail("unknown art type");
    ArtHandle art;
    if (*type == ArtType::kSymbolInstance) {
      In m = in["matrix"];
      if (m.size() != 6) m.fail("[a, b, c, d, tx, ty] expected");
      sdk::RealMatrix matrix{m[std::size_t{0}].real(), m[std::size_t{1}].real(), m[std::size_t{2}].real(),
                             m[std::size_t{3}].real(), m[std::size_t{4}].real(), m[std::size_t{5}].real()};
      In index = in["symbol"];
      if (instancesBefore_ < symbols_.size() && index.integer() >= static_cast<int64_t>(instancesBefore_))
        index.fail("a symbol's art can show only the symbols listed before it");
      sdk::SymbolHandle shown = symbol(index);
      try {
        art = document_->newSymbolInstance(shown, matrix, doc::PaintOrder::kInsideOnBottom, container);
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
    readInto(art, in, level);
    return art;
  }

  // Fills existing art of the JSON's type: its own properties, then its contents, then the
  // attributes (selecting a container selects what it holds).
  void readInto(ArtHandle art, const In& in, int level) {
    ArtType type = document_->type(art);
    document_->setName(art, in["name"].string());
    document_->setOpacity(art, in["opacity"].real());
    switch (type) {
      case ArtType::kGroup:
        document_->setClipGroup(art, in["clip"].boolean());
        [[fallthrough]];
      case ArtType::kCompoundPath:
        in["children"].forEach([&](const In& child) { readArt(child, art, level + 1); });
        break;
      case ArtType::kPath: {
        document_->setClosed(art, in["closed"].boolean());
        document_->setPathStyle(art, style(in["style"]));
        std::vector<sdk::PathSegment> segments;
        in["segments"].forEach([&](const In& s) {
          segments.push_back({s["anchor"].point(), s["in"].point(), s["out"].point(), s["corner"].boolean()});
        });
        if (segments.size() > doc::kMaxPathSegments) in["segments"].fail("more than 32000 segments");
        document_->setSegments(art, std::move(segments));
        break;
      }
      case ArtType::kPluginArt: {
        document_->setPluginGroup(art, in["pluginGroup"].string());
        In data = in["data"];
        In version = data["version"];
        if (version.size() != 2) version.fail("[major, minor] expected");
        doc::PluginData pluginData;
        pluginData.major = static_cast<int32_t>(version[std::size_t{0}].integer(INT32_MIN, INT32_MAX));
        pluginData.minor = static_cast<int32_t>(version[std::size_t{1}].integer(INT32_MIN, INT32_MAX));
        if (data.has("text")) {
          std::string text = data["text"].string();
          pluginData.bytes.assign(text.begin(), text.end());
        } else {
          auto bytes = fromBase64(data["base64"].string());
          if (!bytes) data["base64"].fail("base64 data expected");
          pluginData.bytes = std::move(*bytes);
        }
        document_->setPluginData(art, std::move(pluginData));
        expectGroup(in["edit"]);
        expectGroup(in["result"]);
        if (level + 1 > kMaxNestingDepth)
          in.fail("art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
        readInto(document_->editGroup(art), in["edit"], level + 1);
        readInto(document_->resultGroup(art), in["result"], level + 1);
        break;
      }
      case ArtType::kSymbolInstance:
        break;
    }
    if (in.has("dictionary"))
      in["dictionary"].forEachMember(
          [&](const std::string& key, const In& entry) { document_->setDictionaryEntry(art, key, dictionaryValue(entry)); });
    if (in.has("tags"))
      in["tags"].forEachMember([&](const std::string& name, const In& tag) {
        document_->setTag(art, name, doc::Tag{tag["type"].string(), tag["value"].string()});
      });
    if (in.has("attributes")) {
      uint32_t bits = 0;
      in["attributes"].forEach([&](const In& word) {
        std::string w = word.string();
        auto it = std::find_if(std::begin(kAttributes), std::end(kAttributes), [&](const auto& a) { return w == a.second; });
        if (it == std::end(kAttributes)) word.fail("unknown attribute \"" + w + "\"");
        bits |= it->first;
      });
      // New art is unselected; clearing the bit would deselect what the art holds.
      document_->setAttributes(art, bits | doc::kArtLocked | doc::kArtHidden, bits);
    }
  }

  const std::string& source_;
  std::unique_ptr<doc::Document> document_;
  std::vector<uint64_t> customIds_;
  std::vector<sdk::SymbolHandle> symbols_;
  // How many symbols the art being read may show: those before the symbol being read, all of them
  // in the layers.
  std::size_t instancesBefore_ = 0;
};

}  // namespace

ordered_json documentToJson(const doc::Document& document) { return JsonWriter(document).write(); }

std::string writeJson(const doc::Document& document) { return layout(documentToJson(document)) + "\n"; }

std::unique_ptr<doc::Document> parseJson(std::string_view text, const std::string& sourceName) {
  json root;
  LocatingParser parser(root);
  if (!json::sax_parse(text, &parser)) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." and "[json.exception.
    // out_of_range.406] number overflow ..." -> the part after the kind and the location.
    std::string message = parser.message;
    if (std::size_t kind = message.find("] "); kind != std::string::npos) message.erase(0, kind + 2);
    if (message.starts_with("parse error"))
      if (std::size_t colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
    throw FileError(sourceName, lineOfOffset(text, parser.position > 0 ? parser.position - 1 : 0),
                    "malformed JSON: " + message);
  }
  return JsonReader(sourceName).read(root);
}

std::unique_ptr<doc::Document> readJson(const std::filesystem::path& file) {
  std::string text = readFile(file);
  return parseJson(text, file.string());
}

}  // namespace host::io
