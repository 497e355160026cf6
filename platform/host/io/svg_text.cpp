#include <cmath>
#include <string>

#include "platform/host/doc/text_layout.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

// One character of a <text> as read, with what places it: absolute x and y where given, and the
// shifts dx and dy. Where a list gives a character none, the elements around it may.
struct SvgReader::TextCharacter {
  std::string bytes;
  std::size_t style = 0;  // its element's style, among those read
  std::optional<double> x, y, dx, dy;
};

namespace {

bool isTextBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A weight of CSS: a number, a keyword, or one relative to the parent's.
std::optional<int16_t> fontWeightValue(std::string_view text, int16_t inherited) {
  if (text == "normal") return 400;
  if (text == "bold") return 700;
  if (text == "bolder") return inherited < 350 ? 400 : inherited < 550 ? 700 : 900;
  if (text == "lighter") return inherited < 550 ? 100 : inherited < 750 ? 400 : 700;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 1000) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return !text.empty() && value >= 1 && value <= 1000 ? std::optional<int16_t>(static_cast<int16_t>(value))
                                                       : std::nullopt;
}

}  // namespace

// The font and anchor of text; a value it cannot read is ignored, as a browser ignores it.
Inherited SvgReader::textStyle(Node node, const Declared& declared, Inherited style) {
  if (auto v = declared.given(Property::kFontFamily)) style.fontFamily = *v;
  if (auto v = declared.given(Property::kFontWeight))
    style.fontWeight = fontWeightValue(*v, style.fontWeight).value_or(style.fontWeight);
  if (auto v = declared.given(Property::kFontStyle)) {
    if (*v == "normal") style.italic = false;
    else if (*v == "italic" || *v == "oblique") style.italic = true;
  }
  if (auto v = declared.given(Property::kLetterSpacing))
    style.letterSpacing = *v == "normal" ? 0 : length(node, *v, "letter-spacing", style.fontSize);
  if (auto v = declared.given(Property::kTextAnchor)) {
    if (*v == "start") style.anchor = doc::TextAnchor::kStart;
    else if (*v == "middle") style.anchor = doc::TextAnchor::kMiddle;
    else if (*v == "end") style.anchor = doc::TextAnchor::kEnd;
  }
  return style;
}

// The characters of an element of text and of the <tspan> (and <a>) elements in it, in the file's
// order; blanks as xml:space has them: kept, or (by default) line breaks dropped, tabs made blanks,
// blanks run together and none at the start. A blank between two elements counts where the file
// puts one, as its text does.
void SvgReader::readTextContent(Node node, const Inherited& style, bool preserve,
                                std::vector<TextCharacter>& characters, std::vector<Inherited>& styles, int level) {
  if (level > kMaxNestingDepth) error(node, "text nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  if (const Attribute space = node.attribute("xml:space")) preserve = space.value() == "preserve";
  const std::size_t first = characters.size();
  const std::size_t own = styles.size();
  styles.push_back(style);
  const xml::Document& xml = *node.document();
  // A blank between elements goes with the character before it, which sets it.
  const auto add = [&](std::string_view text, bool between = false) {
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      std::string bytes(text.substr(i, length));
      i += length;
      if (bytes == "\n" && !preserve) continue;
      if (isTextBlank(bytes[0])) {
        bytes.assign(1, ' ');
        if (!preserve && (characters.empty() || characters.back().bytes == " ")) continue;
      }
      characters.push_back({std::move(bytes), between ? characters.back().style : own, {}, {}, {}, {}});
    }
  };
  // The text pieces and the child elements in the file's order.
  uint32_t piece = xml.elements[node.index()].firstText;
  Node child = node.firstChild();
  while (piece != xml::kNone || child) {
    const std::size_t pieceAt = piece != xml::kNone ? xml.texts[piece].value.at : SIZE_MAX;
    const std::size_t childAt = child ? xml.offset(child.index()) : SIZE_MAX;
    if (pieceAt < childAt) {
      add(xml.view(xml.texts[piece].value));
      piece = xml.texts[piece].next;
      continue;
    }
    if (!preserve && childAt < xml.size && childAt > 0) {
      std::size_t before = childAt;
      bool blank = false;
      while (before > 0 && isTextBlank(xml.bytes[before - 1])) blank = xml.bytes[--before] != '\n' || blank;
      if (blank) add(" ", true);
    }
    if (isOneOf(child.name(), {"tspan", "a"})) {
      const Declared d = declared(child);
      if (d[Property::kDisplay] != "none")
        readTextContent(child, inherit(child, d, style), preserve, characters, styles, level + 1);
    } else if (same(child.name(), "textPath")) {
      ++leftOut_["text on a path"];
    }
    child = child.nextSibling();
  }
  placeCharacters(node, std::span(characters).subspan(first), style.fontSize);
}

// The element's x, y, dx and dy lists place its characters in turn, those its inner elements left.
void SvgReader::placeCharacters(Node node, std::span<TextCharacter> characters, double fontSize) {
  const auto place = [&](const char* name, std::optional<double> TextCharacter::*field) {
    const Attribute list = node.attribute(name);
    if (!list) return;
    std::size_t i = 0;
    std::string item;
    for (char c : std::string(list.value()) + " ") {
      if (c != ',' && !std::isspace(static_cast<unsigned char>(c))) {
        item += c;
        continue;
      }
      if (item.empty()) continue;
      if (i < characters.size() && !(characters[i].*field))
        characters[i].*field = length(node, item, name, fontSize);
      item.clear();
      ++i;
    }
  };
  place("x", &TextCharacter::x);
  place("y", &TextCharacter::y);
  place("dx", &TextCharacter::dx);
  place("dy", &TextCharacter::dy);
}

// A <text> as a text frame in its transform: a run for each stretch of characters of one element
// that no list places anew. Nothing for one without characters.
ArtHandle SvgReader::readText(Node node, const Context& context, ArtHandle container) {
  std::vector<TextCharacter> characters;
  std::vector<Inherited> styles;
  readTextContent(node, context.style, false, characters, styles, 1);
  if (!characters.empty() && characters.back().bytes == " " && !characters.back().x && !characters.back().y &&
      node.attribute("xml:space").value() != "preserve")
    characters.pop_back();
  if (characters.empty()) return nullptr;
  if (node.attribute("rotate") || node.attribute("textLength")) ++leftOut_["glyph rotations and text lengths"];
  doc::TextFrame frame;
  frame.matrix = context.ctm;
  std::optional<std::size_t> style;
  std::vector<const Inherited*> runStyles;
  for (const TextCharacter& c : characters) {
    if (style != c.style || c.x || c.y || c.dx || c.dy) {
      const Inherited& s = styles[c.style];
      doc::TextRun& run = frame.runs.emplace_back();
      run.placedX = c.x.has_value();
      run.placedY = c.y.has_value();
      run.x = c.x.value_or(0) + c.dx.value_or(0);
      run.y = c.y.value_or(0) + c.dy.value_or(0);
      run.font = std::string(s.fontFamily);
      run.size = s.fontSize;
      run.weight = s.fontWeight;
      run.italic = s.italic;
      run.letterSpacing = s.letterSpacing;
      run.anchor = s.anchor;
      run.style = pathStyle(node, Context{RealMatrix{1, 0, 0, 1, 0, 0}, s});
      runStyles.push_back(&s);
      style = c.style;
    }
    frame.runs.back().text += c.bytes;
  }
  // Gradients lie in the box of the text's lines where they ask for it.
  std::optional<sdk::RealRect> box;
  for (std::size_t i = 0; i < frame.runs.size(); ++i) {
    const Inherited& s = *runStyles[i];
    if (!std::holds_alternative<doc::GradientRef>(s.fill) && !std::holds_alternative<doc::GradientRef>(s.stroke))
      continue;
    if (!box && (s.fillInBox || s.strokeInBox)) {
      doc::TextFrame local = frame;
      local.matrix = RealMatrix{1, 0, 0, 1, 0, 0};
      box = doc::textBox(local, RealMatrix{1, 0, 0, 1, 0, 0});
    }
    doc::PathStyle& paint = frame.runs[i].style;
    if (paint.fillPaint) paint.fill.color = placedPaint(node, s.fill, s.fillInBox, frame.matrix, box);
    if (paint.strokePaint) paint.stroke.color = placedPaint(node, s.stroke, s.strokeInBox, frame.matrix, box);
    paint.fillPaint = paint.fillPaint && doc::colorKind(paint.fill.color) != doc::ColorKind::kNone;
    paint.strokePaint = paint.strokePaint && doc::colorKind(paint.stroke.color) != doc::ColorKind::kNone;
  }
  return document_->newTextFrame(PaintOrder::kInsideOnTop, container, std::move(frame));
}

}  // namespace host::io::svgreader
