#include "platform/host/io/xml_scanning.h"

namespace host::io::xml::scanning {

// ---- Text
void Scanner::addText(char* from, char* to) {
  const char* solid = from;
  while (solid != to && is(*solid, kBlank)) ++solid;
  if (solid == to) return;
  addPiece(span(from, static_cast<std::size_t>(to - from)));
}

void Scanner::addPiece(Span value) {
  Open& parent = open_.back();
  const uint32_t index = push(document_.texts, begin_, Text{value});
  (parent.lastText == kNone ? document_.elements[parent.element].firstText : document_.texts[parent.lastText].next) =
      index;
  parent.lastText = index;
}

// Character data from `from` to `to`, its references decoded and its line breaks made line feeds
// in place; blanks alone (as written, not as references) are dropped. Answers false where a reference to an entity starts the
// entity's text, which is read next (then what follows the reference).
bool Scanner::text(char* from, char* to) {
  const char* solid = from;
  while (solid != to && is(*solid, kBlank)) ++solid;
  if (open_.empty()) {
    if (solid != to) fail(solid, "text outside the root element");
    return true;
  }
  if (solid == to) return true;
  char* out = from;
  for (const char* in = from; in != to;) {
    const char c = *in;
    if (c == '\r') {
      *out++ = '\n';
      in += in + 1 != to && in[1] == '\n' ? 2 : 1;
    } else if (c == '&') {
      const Reference ref = reference(in, to);
      if (ref.entity.empty()) {
        out = encode(ref.code, out);
        in = ref.end;
        continue;
      }
      addText(from, out);
      beginEntity(in, ref.end, ref.entity);
      return false;
    } else {
      if (c == ']' && to - in >= 3 && in[1] == ']' && in[2] == '>') fail(in, "']]>' in text");
      *out++ = c;
      ++in;
    }
  }
  // Blanks written as character references are text: kept, even alone.
  addPiece(span(from, static_cast<std::size_t>(out - from)));
  return true;
}

// A CDATA section's text, its line breaks made line feeds.
void Scanner::cdata(char* from, char* to) {
  char* out = from;
  for (const char* in = from; in != to; ++in) {
    if (*in == '\r' && in + 1 != to && in[1] == '\n') continue;
    *out++ = *in == '\r' ? '\n' : *in;
  }
  addPiece(span(from, static_cast<std::size_t>(out - from)));
}

// An attribute value that holds references or line breaks: decoded in place; where it refers to
// an entity, made anew with the entity's text where it stays.
Span Scanner::attributeValue(char* from, char* to) {
  char* out = from;
  for (const char* in = from; in != to;) {
    const char c = *in;
    if (c == '\r') {
      *out++ = ' ';
      in += in + 1 != to && in[1] == '\n' ? 2 : 1;
    } else if (c == '\n' || c == '\t') {
      *out++ = ' ';
      ++in;
    } else if (c == '<') {
      fail(in, "'<' in an attribute value (write &lt;)");
    } else if (c == '&') {
      const Reference ref = reference(in, to);
      if (!ref.entity.empty()) {
        std::string value(from, out);
        appendValue(value, in, to, 0, in);
        const uint32_t origin = inputs_.empty() ? static_cast<uint32_t>(in - begin_) : inputs_.front().origin;
        return store(value, origin).second;
      }
      out = encode(ref.code, out);
      in = ref.end;
    } else {
      *out++ = c;
      ++in;
    }
  }
  return span(from, static_cast<std::size_t>(out - from));
}

// The value from `in` to `to` normalised to `out`, entities' text in it too (`depth` deep); what
// is wrong in an entity's text is reported at `reference`, where the value refers to it.
void Scanner::appendValue(std::string& out, const char* in, const char* to, int depth, const char* reference) {
  while (in != to) {
    const char* const at = depth ? reference : in;
    const char c = *in;
    if (c == '\r') {
      out += ' ';
      in += in + 1 != to && in[1] == '\n' ? 2 : 1;
    } else if (c == '\n' || c == '\t') {
      out += ' ';
      ++in;
    } else if (c == '<') {
      fail(at, "'<' in an attribute value (write &lt;)");
    } else if (c == '&') {
      const Reference ref = depth ? referenceIn(in, to, at) : this->reference(in, to);
      if (ref.entity.empty()) {
        char bytes[4];
        out.append(bytes, encode(ref.code, bytes));
      } else {
        Entity& entity = entityFor(at, ref.entity, true);
        if (depth + 1 >= kMaxEntityDepth) fail(at, "entities nest deeper than " + std::to_string(kMaxEntityDepth));
        spend(at, entity.text.size());
        entity.open = true;
        appendValue(out, entity.text.data(), entity.text.data() + entity.text.size(), depth + 1, at);
        entity.open = false;
      }
      in = ref.end;
    } else {
      out += c;
      ++in;
    }
  }
}

}  // namespace host::io::xml::scanning
