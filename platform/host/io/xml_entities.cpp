/*
 * Handles general entity references: decodes a reference's form, looks up the declared entity, and
 * switches the scanner's input into that entity's text and back. beginEntity copies the text into
 * the document's expanded blocks, pushes an Input recording where to resume, marks the entity open
 * to refuse recursion, and points p_ and end_ at the copy; endEntity pops that Input once the copy
 * is used up. Every expansion, and every DOCTYPE default, is charged against a byte bound through
 * spend. Offsets of copied text continue past the file's size, and origins maps each run of copies
 * to the file offset of its outermost reference.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/host/io/xml_scanning.h"

namespace host::io::xml::scanning {

// Counts what entities (and the DOCTYPE's default attribute values) expand to against their bound.
void Scanner::spend(const char* at, std::size_t bytes, const char* what) {
  // kReferenceCost is added on each expansion, so even an empty entity referenced many times is
  // counted; an entity of 10 bytes adds 10 + kReferenceCost.
  expansion_ += bytes + kReferenceCost;
  if (expansion_ > expansionLimit_)
    fail(at, std::string(what) + " expand to more than " + std::to_string(expansionLimit_) + " bytes, more than the file may");
}

// ---- References
// The reference at `at` ('&'): a character, a predefined entity, or another entity's name.
Reference Scanner::reference(const char* at, const char* end) const {
  const char* p = at + 1;
  Reference ref;
  if (p != end && *p == '#') {
    ++p;
    // Only a lowercase 'x' marks hex; in "&#X41;" the 'X' is no digit, so p == first and the
    // reference fails.
    const bool hex = p != end && *p == 'x';
    if (hex) ++p;
    const char* const first = p;
    uint32_t code = 0;
    for (; p != end; ++p) {
      const char c = *p;
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
      else break;
      // Clamped so a long run of digits cannot overflow; a value held at the clamp lies one past
      // U+10FFFF.
      code = std::min<uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
    }
    // At least one digit is required, then ';'.
    if (p == first || p == end || *p != ';')
      fail(at, "a malformed character reference \"" + shown(std::string_view(at, static_cast<std::size_t>(p - at))) + "\"");
    if (!isCharacter(code))
      fail(at, "the character reference \"" + shown(std::string_view(at, static_cast<std::size_t>(p + 1 - at))) +
                   "\" is no character XML allows");
    ref.code = code;
    ref.end = p + 1;
    return ref;
  }
  const char* q = p;
  // A colon is excluded from both the first and the later characters of an entity name.
  if (q == end || !is(*q, kNameStart) || *q == ':') fail(at, "'&' that starts no reference (write &amp;)");
  while (q != end && is(*q, kNameChar) && *q != ':') ++q;
  const std::string_view entityName(p, static_cast<std::size_t>(q - p));
  if (q == end || *q != ';') fail(at, "the reference &" + shown(entityName) + " has no ';'");
  ref.end = q + 1;
  // The five predefined entities resolve to a one-byte code without any lookup.
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& [entity, c] : kEntities)
    if (entityName == entity) {
      ref.code = static_cast<unsigned char>(c);
      return ref;
    }
  // For any other name, the caller looks up the declared entity.
  ref.entity = entityName;
  return ref;
}

// The same in an entity's text, what is wrong reported at `at`.
Reference Scanner::referenceIn(const char* in, const char* end, const char* at) const {
  try {
    return reference(in, end);
  } catch (const Error& e) {
    // fail added the "malformed XML: " prefix, which is cut off here because the fail below adds
    // it again, with the position moved to `at`.
    fail(at, std::string(e.what()).substr(std::string_view("malformed XML: ").size()));
  }
}

// The declared entity a reference names, for its text: refused where it has none to give.
Scanner::Entity& Scanner::entityFor(const char* at, std::string_view entityName, bool inValue) {
  const auto found = entities_.find(entityName);
  if (found == entities_.end()) {
    // When declarations may lie outside the file, the message says so.
    if (external_ || skipDeclarations_)
      fail(at, "the entity &" + shown(entityName) + "; is not declared in the file (a DTD elsewhere is not read)");
    fail(at, "the entity &" + shown(entityName) + "; is not declared");
  }
  Entity& entity = found->second;
  if (entity.unparsed) fail(at, "the entity &" + shown(entityName) + "; is unparsed: no text to refer to");
  if (entity.external)
    fail(at, "the entity &" + shown(entityName) + "; is external" + (inValue ? ", which an attribute value cannot refer to" : ": not read"));
  // open stays set while the entity's text is read, so meeting it again, directly or through
  // another entity, is recursion.
  if (entity.open) fail(at, "the entity &" + shown(entityName) + "; refers to itself");
  return entity;
}

void Scanner::beginEntity(const char* at, const char* after, std::string_view entityName) {
  Entity& entity = entityFor(at, entityName, false);
  if (inputs_.size() >= static_cast<std::size_t>(kMaxEntityDepth))
    fail(at, "entities nest deeper than " + std::to_string(kMaxEntityDepth));
  spend(at, entity.text.size());
  // Nested entities inherit the outermost reference's offset in the file, and errors inside any of
  // them are reported there.
  const uint32_t origin = inputs_.empty() ? static_cast<uint32_t>(at - begin_) : inputs_.front().origin;
  const auto [text, where] = store(entity.text, origin);
  entity.open = true;
  // Resume point after ';', the outer end, the copy and its offset, the origin, the open depth,
  // and the entity to reopen.
  inputs_.push_back({const_cast<char*>(after), end_, text, where.at, origin, static_cast<uint32_t>(open_.size()), &entity});
  p_ = text;
  end_ = text + entity.text.size();
  // base_ lets pointers into the copy be turned into document offsets.
  base_ = {text, where.at};
}

void Scanner::endEntity() {
  const Input& input = inputs_.back();
  // Elements started in the entity must also end in it, matching the check in endTag.
  if (open_.size() != input.open)
    fail(end_, "<" + shown(qualified(open_.back().element)) + "> is not closed within the entity it starts in");
  input.entity->open = false;
  p_ = input.resume;
  end_ = input.end;
  inputs_.pop_back();
  // Offsets refer again to the file or to the enclosing entity's copy.
  base_ = inputs_.empty() ? Base{begin_, 0} : Base{inputs_.back().text, inputs_.back().at};
}

// Copies text that entities expanded to where it stays: answers where, and its span.
std::pair<char*, Span> Scanner::store(std::string_view text, uint32_t origin) {
  auto& blocks = document_.expanded;
  // A new block is made when the last one lacks room; it holds kBlockSize bytes or the text's
  // size, whichever is larger.
  if (blocks.empty() || blocks.back().room - blocks.back().used < text.size()) {
    // next_ starts at the file's size and only grows, so block offsets ascend, which
    // expandedView's upper_bound relies on; this keeps them within 32 bits.
    if (UINT32_MAX - next_ <= std::max<std::size_t>(text.size(), kBlockSize))
      fail(p_, "the file and what its entities expand to are 4 GB or more: more than the reader takes");
    Document::Block block;
    block.at = next_;
    block.room = static_cast<uint32_t>(std::max<std::size_t>(text.size(), kBlockSize));
    // Left uninitialized; bytes are read only after memcpy has filled them.
    block.text = std::make_unique_for_overwrite<char[]>(block.room);
    next_ += block.room;
    blocks.push_back(std::move(block));
  }
  Document::Block& block = blocks.back();
  char* const at = block.text.get() + block.used;
  std::memcpy(at, text.data(), text.size());
  const Span where{block.at + block.used, static_cast<uint32_t>(text.size())};
  block.used += static_cast<uint32_t>(text.size());
  // A new entry is added only when the origin changes, so consecutive copies under one outermost
  // reference share one; offset() finds it by upper_bound on the ascending offsets.
  if (document_.origins.empty() || document_.origins.back().second != origin)
    document_.origins.emplace_back(where.at, origin);
  return {at, where};
}

}  // namespace host::io::xml::scanning
