#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/host/io/xml_scanning.h"

namespace host::io::xml::scanning {

// ---- The DOCTYPE and its internal subset
void Scanner::doctype() {
  const char* const start = p_;
  if (!document_.elements.empty()) fail(p_, "a DOCTYPE after the root element starts");
  if (doctype_) fail(p_, "a second DOCTYPE");
  doctype_ = start;
  p_ += 9;
  needBlanks("after <!DOCTYPE");
  std::size_t colon = 0;
  if (name(colon).empty()) fail(p_, "the DOCTYPE names no root element");
  skipBlanks();
  if (p_ != end_ && *p_ != '[' && *p_ != '>') {
    externalId(false);
    external_ = true;
    skipBlanks();
  }
  if (p_ != end_ && *p_ == '[') {
    ++p_;
    subset(false);
    if (p_ == end_) fail(start, "the DOCTYPE is not closed");
    ++p_;  // ']'
    skipBlanks();
  }
  if (p_ == end_) fail(start, "the DOCTYPE is not closed");
  if (*p_ != '>') fail(p_, "'>' expected to end the DOCTYPE");
  ++p_;
}

// SYSTEM "literal" or PUBLIC "id" "literal" (or, in a NOTATION, PUBLIC "id" alone).
void Scanner::externalId(bool publicAlone) {
  const bool isPublic = startsWith("PUBLIC");
  if (!isPublic && !startsWith("SYSTEM")) fail(p_, "SYSTEM or PUBLIC expected");
  p_ += 6;
  needBlanks(isPublic ? "after PUBLIC" : "after SYSTEM");
  if (isPublic) {
    const std::string_view id = quoted("the public identifier");
    for (const char c : id)
      if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(" \r\n-'()+,./:=?;!*#@$_%", c))
        fail(id.data(), "the public identifier holds a character it may not");
    const char* const before = p_;
    skipBlanks();
    if (publicAlone && (p_ == end_ || (*p_ != '"' && *p_ != '\''))) {
      p_ = const_cast<char*>(before);
      return;
    }
    if (p_ == before) fail(p_, "a blank expected before the system identifier");
  }
  quoted("the system identifier");
}

std::string_view Scanner::quoted(const char* what) {
  if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) fail(p_, std::string(what) + " must be quoted");
  const char* const close = static_cast<const char*>(std::memchr(p_ + 1, *p_, static_cast<std::size_t>(end_ - p_ - 1)));
  if (!close) fail(p_, std::string(what) + " is not closed");
  const std::string_view value(p_ + 1, static_cast<std::size_t>(close - p_ - 1));
  p_ = const_cast<char*>(close) + 1;
  return value;
}

// The declarations to the subset's ']' (or, in a parameter entity's text, to its end).
void Scanner::subset(bool inEntity) {
  for (;;) {
    skipBlanks();
    if (p_ == end_) {
      if (inEntity) return;
      fail(doctype_, "the DOCTYPE is not closed");
    }
    if (*p_ == ']') {
      if (inEntity) fail(p_, "an unmatched ']' in a parameter entity");
      return;
    }
    if (*p_ == '%') {
      parameterReference();
    } else if (startsWith("<!--")) {
      comment();
    } else if (startsWith("<?")) {
      processingInstruction();
    } else if (startsWith("<!ENTITY")) {
      entityDeclaration();
    } else if (startsWith("<!ATTLIST")) {
      attributeList();
    } else if (startsWith("<!ELEMENT") || startsWith("<!NOTATION")) {
      markupDeclaration();
    } else {
      fail(p_, "a markup declaration expected in the DOCTYPE");
    }
  }
}

// An element or notation declaration, read as far as its '>' with its quoted strings whole: what
// a reader that does not validate needs of it.
void Scanner::markupDeclaration() {
  const char* const start = p_;
  for (p_ += 2; p_ != end_;) {
    const char c = *p_;
    if (c == '"' || c == '\'') {
      quoted("a literal");
    } else if (c == '>') {
      ++p_;
      return;
    } else if (c == '%') {
      fail(p_, "a parameter entity reference inside a declaration of the DOCTYPE");
    } else if (c == '<' || c == '&') {
      fail(p_, "a malformed markup declaration");
    } else {
      ++p_;
    }
  }
  fail(start, "a markup declaration is not closed");
}

// A name in a declaration, a prefix and all: the DOCTYPE knows no namespaces.
std::string_view Scanner::declaredName(const char* what) {
  if (p_ != end_ && *p_ == '%') fail(p_, "a parameter entity reference inside a declaration of the DOCTYPE");
  std::size_t colon = 0;
  const std::string_view found = name(colon);
  if (found.empty()) fail(p_, std::string("a name expected ") + what);
  return found;
}

// <!ATTLIST element attribute type default...>: each attribute's type, and the value an element of
// that type takes where it gives none (a default, or a #FIXED one; #IMPLIED and #REQUIRED give
// none). Not taken after a parameter entity that is not read, which might have declared them first.
void Scanner::attributeList() {
  const char* const start = p_;
  p_ += 9;
  needBlanks("after <!ATTLIST");
  const std::string_view element = declaredName("after <!ATTLIST");
  AttributeList* const list = skipDeclarations_ ? nullptr : &attributeLists_[std::string(element)];
  const uint32_t origin = declarationOrigin_ != kNone ? declarationOrigin_ : static_cast<uint32_t>(start - begin_);
  for (;;) {
    const char* const before = p_;
    skipBlanks();
    if (p_ == end_) fail(start, "an attribute list declaration is not closed");
    if (*p_ == '>') {
      ++p_;
      return;
    }
    if (p_ == before) fail(p_, "a blank expected before an attribute in <!ATTLIST " + shown(element) + ">");
    const std::string_view attribute = declaredName("in <!ATTLIST");
    needBlanks(("after the attribute " + shown(attribute)).c_str());
    const bool tokens = !startsWith("CDATA");
    attributeType();
    needBlanks(("after the type of " + shown(attribute)).c_str());
    const bool first = list && list->tokens.try_emplace(std::string(attribute), tokens).second;
    if (first) list->anyTokens |= tokens;
    if (startsWith("#REQUIRED")) {
      p_ += 9;
      continue;
    }
    if (startsWith("#IMPLIED")) {
      p_ += 8;
      continue;
    }
    if (startsWith("#FIXED")) {
      p_ += 6;
      needBlanks("after #FIXED");
    }
    if (!first) {
      quoted("a default value");
      continue;
    }
    std::string value = defaultValue();
    if (tokens) value.resize(collapseBlanks(value.data(), value.size()));
    list->defaults.emplace_back(store(attribute, origin).second, store(value, origin).second);
  }
}

// CDATA, a type of tokens (ID, NMTOKEN...), or a list of the names it may take: (a | b), or
// NOTATION (a | b).
void Scanner::attributeType() {
  const char* const at = p_;
  if (p_ == end_ || *p_ != '(') {
    const std::string_view type = declaredName("as an attribute's type");
    static constexpr std::string_view kTypes[] = {"CDATA",  "ID",      "IDREF",   "IDREFS",  "ENTITY",
                                                  "ENTITIES", "NMTOKEN", "NMTOKENS", "NOTATION"};
    if (std::ranges::find(kTypes, type) == std::end(kTypes)) fail(at, "no attribute type " + shown(type));
    if (type != "NOTATION") return;
    needBlanks("after NOTATION");
    if (p_ == end_ || *p_ != '(') fail(p_, "'(' expected after NOTATION");
  }
  do {
    ++p_;  // '(' or '|'
    skipBlanks();
    const char* const token = p_;
    while (p_ != end_ && is(*p_, kNameChar)) ++p_;
    if (p_ == token) fail(p_, "a name expected in an attribute's list of values");
    skipBlanks();
  } while (p_ != end_ && *p_ == '|');
  if (p_ == end_ || *p_ != ')') fail(at, "an attribute's list of values is not closed");
  ++p_;
}

// A default value, normalised as an attribute's: its references (to entities declared before it)
// replaced, its blanks made spaces.
std::string Scanner::defaultValue() {
  if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) fail(p_, "a default value, #REQUIRED or #IMPLIED expected");
  const char* const close = static_cast<const char*>(std::memchr(p_ + 1, *p_, static_cast<std::size_t>(end_ - p_ - 1)));
  if (!close) fail(p_, "a default value is not closed");
  std::string value;
  appendValue(value, p_ + 1, close, 0, p_ + 1);
  p_ = const_cast<char*>(close) + 1;
  return value;
}

// <!ENTITY name "text">, <!ENTITY % name "text">, or an external one (SYSTEM or PUBLIC, with
// NDATA for an unparsed one); the first declaration of a name is the one that holds.
void Scanner::entityDeclaration() {
  const char* const start = p_;
  p_ += 8;
  needBlanks("after <!ENTITY");
  bool parameter = false;
  if (p_ != end_ && *p_ == '%') {
    parameter = true;
    ++p_;
    needBlanks("after '%'");
  }
  const std::string_view entityName = plainName("in <!ENTITY");
  needBlanks("after the entity's name");
  Entity entity;
  if (p_ != end_ && (*p_ == '"' || *p_ == '\'')) {
    entity.text = entityValue();
  } else {
    externalId(false);
    entity.external = true;
    const char* const before = p_;
    skipBlanks();
    if (startsWith("NDATA")) {
      if (parameter) fail(p_, "a parameter entity cannot be unparsed");
      if (p_ == before) fail(p_, "a blank expected before NDATA");
      p_ += 5;
      needBlanks("after NDATA");
      plainName("after NDATA");
      entity.unparsed = true;
    }
  }
  skipBlanks();
  if (p_ == end_) fail(start, "an entity declaration is not closed");
  if (*p_ != '>') fail(p_, "'>' expected to end the declaration of " + shown(entityName));
  ++p_;
  // After a parameter entity that is not read, declarations are not taken: it might have
  // declared the names first.
  if (skipDeclarations_) return;
  auto& table = parameter ? parameters_ : entities_;
  if (!parameter && isPredefined(entityName)) return;
  table.try_emplace(std::string(entityName), std::move(entity));
}

bool Scanner::isPredefined(std::string_view name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// A literal entity value: character references decoded, entity references (the predefined ones
// too) kept for where it is used, line breaks made line feeds.
std::string Scanner::entityValue() {
  const char quote = *p_;
  const char* const start = p_;
  std::string value;
  for (++p_;; ) {
    if (p_ == end_) fail(start, "an entity's value is not closed");
    const char c = *p_;
    if (c == quote) break;
    if (c == '%') fail(p_, "a parameter entity reference inside a declaration of the DOCTYPE");
    if (c == '&') {
      const Reference ref = reference(p_, end_);
      if (p_[1] == '#') {
        char bytes[4];
        value.append(bytes, encode(ref.code, bytes));
      } else {
        value.append(static_cast<const char*>(p_), ref.end);
      }
      p_ = const_cast<char*>(ref.end);
      continue;
    }
    if (c == '\r') {
      value += '\n';
      p_ += p_ + 1 != end_ && p_[1] == '\n' ? 2 : 1;
      continue;
    }
    value += c;
    ++p_;
  }
  ++p_;
  return value;
}

// %name; between declarations: an internal one's declarations are read; after an external one,
// which is not, further declarations are not taken.
void Scanner::parameterReference() {
  const char* const start = p_;
  ++p_;
  const std::string_view entityName = plainName("after '%'");
  if (p_ == end_ || *p_ != ';') fail(p_, "';' expected after %" + shown(entityName));
  ++p_;
  const auto found = parameters_.find(entityName);
  if (found == parameters_.end()) {
    if (!external_ && !skipDeclarations_) fail(start, "the parameter entity %" + shown(entityName) + "; is not declared");
    skipDeclarations_ = true;
    return;
  }
  Entity& entity = found->second;
  if (entity.external) {
    skipDeclarations_ = true;
    return;
  }
  if (entity.open) fail(start, "the parameter entity %" + shown(entityName) + "; refers to itself");
  spend(start, entity.text.size());
  if (++parameterDepth_ > kMaxEntityDepth) fail(start, "entities nest deeper than " + std::to_string(kMaxEntityDepth));
  char* const savedP = p_;
  char* const savedEnd = end_;
  const uint32_t savedOrigin = declarationOrigin_;
  if (declarationOrigin_ == kNone) declarationOrigin_ = static_cast<uint32_t>(start - begin_);
  entity.open = true;
  // The names it declares are copied: its text stays as it is.
  p_ = entity.text.data();
  end_ = entity.text.data() + entity.text.size();
  subset(true);
  entity.open = false;
  p_ = savedP;
  end_ = savedEnd;
  declarationOrigin_ = savedOrigin;
  --parameterDepth_;
}

}  // namespace host::io::xml::scanning
