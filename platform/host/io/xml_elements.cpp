/*
 * Scans start and end tags into the document's flat element and attribute arrays, and links each
 * new element into its parent's child list through the stack of open elements. A start tag reads
 * its attributes and rejects repeated names. When any attribute lists are declared, it adds the
 * DOCTYPE's defaults. It then binds the tag's namespace declarations before resolving prefixes,
 * because a prefix may be declared on the very tag that uses it. Each open entry keeps the count
 * of bindings from before its tag, so its end tag, or a self-closing tag at once, unbinds back to
 * that count.
 */
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/host/io/xml_scanning.h"

namespace host::io::xml::scanning {

void Scanner::startTag() {
  const char* const start = p_++;
  // One root only: with nothing open, an element already pushed means this one would be a second
  // root.
  if (open_.empty() && !document_.elements.empty()) fail(start, "a second root element");
  std::size_t colon = 0;
  const std::string_view tag = name(colon);
  if (tag.empty()) fail(start, "a name expected after '<'");
  Element element;
  element.name = span(tag);
  // An element's attributes are contiguous in document_.attributes from this index on, and
  // attributeCount grows as each one is pushed.
  element.firstAttribute = static_cast<uint32_t>(document_.attributes.size());
  const uint32_t index = static_cast<uint32_t>(document_.elements.size());
  if (!open_.empty()) {
    Open& parent = open_.back();
    // Appends to the parent's children: the first child when it has none yet, otherwise the
    // nextSibling of the last child, which the Open entry keeps so the list is never walked.
    element.parent = parent.element;
    (parent.lastChild == kNone ? document_.elements[parent.element].firstChild
                               : document_.elements[parent.lastChild].nextSibling) = index;
    parent.lastChild = index;
  }
  // prefixed notes a colon in the tag or in any attribute name, and declares notes any xmlns
  // attribute; together they decide whether namespace work runs at all.
  bool prefixed = colon != 0, declares = false;
  bool closed = false;
  for (;;) {
    // Kept to require a blank between attributes: when skipBlanks moves nothing, as in <a
    // x="1"y="2">, the error at the check below is raised.
    const char* const before = p_;
    skipBlanks();
    if (p_ == end_) fail(start, "the tag <" + shown(tag) + "> is not closed");
    if (*p_ == '>') {
      ++p_;
      break;
    }
    if (*p_ == '/') {
      if (p_ + 1 == end_ || p_[1] != '>') fail(p_, "'>' expected after '/' in <" + shown(tag) + ">");
      p_ += 2;
      closed = true;
      break;
    }
    if (p_ == before) fail(p_, "a blank expected before an attribute of <" + shown(tag) + ">");
    std::size_t attributeColon = 0;
    const std::string_view attribute = name(attributeColon);
    if (attribute.empty()) fail(p_, "an attribute name expected in <" + shown(tag) + ">");
    prefixed |= attributeColon != 0;
    // Holds for "xmlns" alone or for "xmlns:p", where the first colon sits at index 5; a name such
    // as "xmlnsfoo" does not count.
    declares |= attribute[0] == 'x' && attribute.size() >= 5 && std::memcmp(attribute.data(), "xmlns", 5) == 0 &&
                (attribute.size() == 5 || attributeColon == 5);
    skipBlanks();
    if (p_ == end_ || *p_ != '=') fail(p_, "'=' expected after the attribute " + shown(attribute));
    ++p_;
    skipBlanks();
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) fail(p_, "the value of " + shown(attribute) + " must be quoted");
    char* const value = p_ + 1;
    // firstSpecial stops at the quote or at some earlier byte; only when it stops at the quote is
    // the value spanned as it stands, otherwise the closing quote is searched for from there and
    // attributeValue builds the value.
    char* close = firstSpecial(value, end_, *p_);
    const bool plain = close != end_ && *close == *p_;
    if (!plain) close = static_cast<char*>(std::memchr(close, *p_, static_cast<std::size_t>(end_ - close)));
    if (!close) fail(p_, "the value of " + shown(attribute) + " is not closed");
    push(document_.attributes, value,
         {span(attribute), plain ? span(value, static_cast<std::size_t>(close - value)) : attributeValue(value, close)});
    ++element.attributeCount;
    // Resumes after the closing quote.
    p_ = close + 1;
  }
  if (element.attributeCount > 1) checkUnique(element, start);
  // Runs before declare so that xmlns defaults from the DOCTYPE bind as well.
  if (!attributeLists_.empty()) [[unlikely]]
    addDefaults(element, tag, start, prefixed, declares);
  // Taken before declare so that unbinding to this count undoes exactly this element's
  // declarations.
  const uint32_t bindingsBefore = static_cast<uint32_t>(bindings_.size());
  if (declares) declare(element, start);
  // The default namespace in scope, which includes one declared on this tag; resolve replaces it
  // when the tag has a prefix.
  element.ns = defaultNamespace_;
  if (prefixed) resolve(element, tag, colon, start);
  // Pushed only after resolve, so the stored copy carries the namespace and the narrowed local
  // name.
  push(document_.elements, start, element);
  // A self-closing element keeps nothing open, so its bindings are undone at once.
  if (closed) unbind(bindingsBefore);
  else open_.push_back({index, bindingsBefore});
}

// What the DOCTYPE declares for the element's attributes: the values of those of a type other than
// CDATA collapsed, and the defaults of those it does not give added after its own (each counted as
// entities are); a namespace declaration among them declares it.
void Scanner::addDefaults(Element& element, std::string_view tag, const char* start, bool& prefixed, bool& declares) {
  const auto found = attributeLists_.find(tag);
  if (found == attributeLists_.end()) return;
  const AttributeList& list = found->second;
  const uint32_t given = element.attributeCount;
  std::unordered_set<std::string_view> names;  // those given, among many
  for (uint32_t i = element.firstAttribute; i < element.firstAttribute + given; ++i) {
    Attribute& attribute = document_.attributes[i];
    const std::string_view name = document_.view(attribute.name);
    // The set is filled only past 16 given attributes, the same bound checkUnique uses; below that
    // a linear scan is cheaper.
    if (given > 16) names.insert(name);
    if (!list.anyTokens) continue;
    if (const auto type = list.tokens.find(name); type != list.tokens.end() && type->second) {
      // The value is collapsed in place in its buffer and its span shortened; the const_cast is
      // needed because view yields const text.
      char* const value = const_cast<char*>(document_.view(attribute.value).data());
      attribute.value.size = static_cast<uint32_t>(collapseBlanks(value, attribute.value.size));
    }
  }
  for (const auto& [name, value] : list.defaults) {
    const std::string_view declared = document_.view(name);
    // Taken afresh on each pass, because pushing a default may grow attributes beyond what
    // checkAndReserve reserved and move it.
    const Attribute* const first = document_.attributes.data() + element.firstAttribute;
    if (given > 16 ? names.contains(declared)
                   : std::any_of(first, first + given, [&](const Attribute& a) { return document_.view(a.name) == declared; }))
      continue;
    // Each element that receives defaults copies their text, so it is charged against the same
    // bound as entity expansion.
    spend(start, declared.size() + value.size, "entities and the DOCTYPE's default attribute values");
    push(document_.attributes, start, {name, value});
    ++element.attributeCount;
    // A default may add a prefix or a namespace declaration, which the caller's flags must then
    // reflect.
    prefixed |= declared.find(':') != std::string_view::npos;
    declares |= declared == "xmlns" || declared.starts_with("xmlns:");
  }
}

// No two attributes of an element with one name: compared in pairs (most differ in size), or,
// among many, in a set.
void Scanner::checkUnique(const Element& element, const char* start) const {
  const Attribute* const first = document_.attributes.data() + element.firstAttribute;
  const uint32_t count = element.attributeCount;
  // At 16 attributes, pairs cost at most 120 comparisons, and comparing sizes first makes most of
  // them cheap.
  if (count <= 16) {
    for (uint32_t i = 1; i < count; ++i)
      for (uint32_t j = 0; j < i; ++j)
        if (first[j].name.size == first[i].name.size && document_.view(first[j].name) == document_.view(first[i].name))
          duplicate(element, first[i], start);
    return;
  }
  std::unordered_set<std::string_view> names;
  for (uint32_t i = 0; i < count; ++i)
    if (!names.insert(document_.view(first[i].name)).second) duplicate(element, first[i], start);
}

// Kept out of line; it never returns, because fail throws.
[[noreturn, gnu::noinline]] void Scanner::duplicate(const Element& element, const Attribute& attribute, const char* start) const {
  fail(start, "the attribute " + shown(document_.view(attribute.name)) + " appears twice in <" +
                  shown(document_.view(element.name)) + ">");
}

void Scanner::endTag() {
  const char* const start = p_;
  p_ += 2;
  std::size_t colon = 0;
  const std::string_view tag = name(colon);
  if (tag.empty()) fail(start, "a name expected after '</'");
  skipBlanks();
  if (p_ == end_ || *p_ != '>') fail(p_, "'>' expected to end </" + shown(tag) + ">");
  ++p_;
  if (open_.empty()) fail(start, "</" + shown(tag) + "> closes no element");
  // The prefixed name as written, so the comparison is against the raw end-tag text.
  const std::string_view opened = qualified(open_.back().element);
  // inputs_.back().open is the depth when the entity began; for example, begun with 3 open and
  // closing at a depth of 3, this tag would close an element opened outside the entity.
  if (!inputs_.empty() && open_.size() <= inputs_.back().open)
    fail(start, "</" + shown(tag) + "> closes <" + shown(opened) + ">, which starts outside the entity it is in");
  if (opened != tag) fail(start, "</" + shown(tag) + "> closes <" + shown(opened) + ">");
  // Restores the prefixes that were in scope before this element's start tag.
  unbind(open_.back().bindings);
  open_.pop_back();
}

}  // namespace host::io::xml::scanning
