// The XML scanner's own parts, shared by its files (xml_scanner.cpp and the xml_*.cpp files of each
// part of XML): the classes of bytes, the checks of characters and names, and the scanner itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/host/io/xml_scanner.h"

namespace host::io::xml::scanning {

inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

enum : uint8_t { kBlank = 1, kNameStart = 2, kNameChar = 4, kColon = 8, kHigh = 16 };

inline constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> c{};
  for (int ch : {' ', '\t', '\n', '\r'}) c[ch] |= kBlank;
  for (int ch = 'a'; ch <= 'z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (int ch = 'A'; ch <= 'Z'; ++ch) c[ch] |= kNameStart | kNameChar;
  // The bytes of other characters, which a name's check looks at again.
  for (int ch = 0x80; ch < 0x100; ++ch) c[ch] |= kNameStart | kNameChar | kHigh;
  c['_'] |= kNameStart | kNameChar;
  c[':'] |= kNameStart | kNameChar | kColon;
  for (int ch = '0'; ch <= '9'; ++ch) c[ch] |= kNameChar;
  for (int ch : {'-', '.'}) c[ch] |= kNameChar;
  return c;
}();

inline bool is(char c, uint8_t kind) { return (kClasses[static_cast<unsigned char>(c)] & kind) != 0; }

// Characters, UTF-8 and the messages' names (xml_tokens.cpp).
bool isCharacter(uint32_t c);
std::pair<uint32_t, const char*> decodeUtf8(const char* at, const char* end);
char* firstSpecial(char* from, char* end, char quote);
std::string shown(std::string_view name);
char* encode(uint32_t code, char* out);
std::size_t collapseBlanks(char* text, std::size_t size);

// What one pass over the bytes finds: how many times '<' and '=' occur, and the first byte that is
// not part of a character XML allows (null where there is none).
struct Census {
  std::size_t tags = 0, equals = 0;
  const char* bad = nullptr;
};

Census census(const char* from, const char* to);

// A reference as read: a character (`code`), or an entity by name.
struct Reference {
  const char* end = nullptr;  // past the ';'
  uint32_t code = 0;          // the character, for a character reference or a predefined entity
  std::string_view entity;    // the name of another entity
};

class Scanner {
 public:
  Scanner(char* bytes, std::size_t size, std::initializer_list<std::string_view> namespaces)
      : begin_(bytes), p_(bytes), end_(bytes + size), base_{bytes, 0} {
    document_.bytes = bytes;
    document_.namespaces.emplace_back();
    for (std::string_view uri : namespaces) intern(uri);
    bind("xml", intern(kXmlNamespace));
  }

  Document run();

 private:
  // The scan, where it fails, and the markup it meets (xml_scanner.cpp).
  void checkAndReserve();
  [[noreturn]] void fail(const char* at, const std::string& what) const;

  bool startsWith(std::string_view s) const {
    return static_cast<std::size_t>(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
  }

  void skipPast(const char* from, std::string_view close, const char* what);

  // The loops here read through a local pointer: one through p_ would store it at every byte.
  void skipBlanks() {
    const char* p = p_;
    while (p != end_ && is(*p, kBlank)) ++p;
    p_ = const_cast<char*>(p);
  }
  // Blanks that must be there.
  void needBlanks(const char* what) {
    if (p_ == end_ || !is(*p_, kBlank)) fail(p_, std::string("a blank expected ") + what);
    skipBlanks();
  }

  // Where the text at `from` lies: in the bytes, or in the entity text read now.
  Span span(const char* from, std::size_t size) const {
    return {base_.at + static_cast<uint32_t>(from - base_.text), static_cast<uint32_t>(size)};
  }
  Span span(std::string_view view) const { return span(view.data(), view.size()); }

  std::string_view qualified(uint32_t element) const {
    return document_.qualifiedName(document_.elements[element]);
  }

  // The name at the reading position; empty where none starts there. A name with characters past
  // ASCII has them checked, one with a ':' the parts around it (`colon` then says where it is).
  std::string_view name(std::size_t& colon) {
    const char* const start = p_;
    colon = 0;
    if (p_ == end_ || !is(*p_, kNameStart)) return {};
    uint8_t classes = kClasses[static_cast<unsigned char>(*p_)];
    const char* p = start + 1;
    for (; p != end_; ++p) {
      const uint8_t c = kClasses[static_cast<unsigned char>(*p)];
      if (!(c & kNameChar)) break;
      classes |= c;
    }
    p_ = const_cast<char*>(p);
    const std::string_view name(start, static_cast<std::size_t>(p - start));
    if (classes & (kHigh | kColon)) [[unlikely]]
      colon = checkName(name, classes);
    return name;
  }

  // The checks of names (xml_tokens.cpp).
  [[gnu::noinline]] std::size_t checkName(std::string_view name, uint8_t classes) const;
  void checkCharacters(std::string_view name) const;
  std::string_view plainName(const char* what);

  // The XML declaration, comments and processing instructions (xml_scanner.cpp).
  void declaration();
  void markup();
  void comment();
  void processingInstruction();

  // The DOCTYPE and its internal subset (xml_doctype.cpp).
  void doctype();
  void externalId(bool publicAlone);
  std::string_view quoted(const char* what);
  void subset(bool inEntity);
  void markupDeclaration();
  std::string_view declaredName(const char* what);
  void attributeList();
  void attributeType();
  std::string defaultValue();
  void entityDeclaration();
  static bool isPredefined(std::string_view name);
  std::string entityValue();
  void parameterReference();

  // References and the text of entities (xml_entities.cpp).
  void spend(const char* at, std::size_t bytes, const char* what = "entities");
  Reference reference(const char* at, const char* end) const;
  Reference referenceIn(const char* in, const char* end, const char* at) const;

  struct Entity {
    std::string text;  // the replacement text of an internal one
    bool external = false, unparsed = false;
    bool open = false;  // being expanded
  };

  Entity& entityFor(const char* at, std::string_view entityName, bool inValue);

  // ---- Entity text in content: read where it was referenced, as if the file held it there.
  struct Input {
    char* resume;      // after the reference
    char* end;         // of the text it was in
    char* text;        // the entity's copy being read
    uint32_t at;       // its offset
    uint32_t origin;   // where the outermost reference is in the bytes
    uint32_t open;     // the elements open at its start
    Entity* entity;
  };

  void beginEntity(const char* at, const char* after, std::string_view entityName);
  void endEntity();
  std::pair<char*, Span> store(std::string_view text, uint32_t origin);
  static constexpr std::size_t kBlockSize = 64 << 10;

  // ---- Elements
  template <typename T>
  uint32_t push(std::vector<T>& items, const char* at, T item) {
    if (items.size() >= kNone) fail(at, "too many elements, attributes or text pieces");
    items.push_back(item);
    return static_cast<uint32_t>(items.size() - 1);
  }

  // Start and end tags (xml_elements.cpp).
  void startTag();
  void addDefaults(Element& element, std::string_view tag, const char* start, bool& prefixed, bool& declares);
  void checkUnique(const Element& element, const char* start) const;
  [[noreturn, gnu::noinline]] void duplicate(const Element& element, const Attribute& attribute, const char* start) const;
  void endTag();

  // ---- Namespaces: a prefix is bound from the element that declares it to its end.
  struct Binding {
    std::string_view prefix;
    uint32_t ns;
    uint32_t previous;  // the binding it hides, or kNone
  };

  // Bindings and the names they resolve (xml_namespaces.cpp).
  uint32_t intern(std::string_view uri);
  void bind(std::string_view prefix, uint32_t ns);
  void unbind(uint32_t count);
  void declare(const Element& element, const char* start);
  uint32_t namespaceOf(std::string_view prefix, const char* at) const;
  void resolve(Element& element, std::string_view tag, std::size_t colon, const char* start);

  // Text, CDATA sections and attribute values (xml_text.cpp).
  void addText(char* from, char* to);
  void addPiece(Span value);
  bool text(char* from, char* to);
  void cdata(char* from, char* to);
  Span attributeValue(char* from, char* to);
  void appendValue(std::string& out, const char* in, const char* to, int depth, const char* reference);

  struct Open {
    uint32_t element;
    uint32_t bindings;  // the bindings made before it
    uint32_t lastChild = kNone, lastText = kNone;
  };

  char* const begin_;
  char* p_;
  char* end_;              // of the text read now: the bytes, or an entity's text
  // The text read now and its offset.
  struct Base {
    const char* text;
    uint32_t at;
  } base_;
  Document document_;
  std::vector<Open> open_;  // the elements whose end tag is to come, outermost first
  std::vector<Input> inputs_;  // the entities whose text is read, outermost first
  uint32_t next_ = 0;          // the offset of the next block of expanded text

  const char* doctype_ = nullptr;  // where the DOCTYPE starts
  bool external_ = false;          // the DOCTYPE names a DTD elsewhere
  bool skipDeclarations_ = false;  // past a parameter entity not read
  int parameterDepth_ = 0;
  uint32_t declarationOrigin_ = kNone;  // where the outermost parameter entity reference read is
  std::size_t expansion_ = 0, expansionLimit_ = 0;
  // Found by a view of the name, without a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entity, Hash, std::equal_to<>> entities_, parameters_;

  // The attributes that <!ATTLIST> declarations declare for an element type, by its name as written:
  // the first declaration of each holds. The names and values of defaults are kept with the
  // expanded text, so that every element they are added to shares them.
  struct AttributeList {
    std::unordered_map<std::string, bool, Hash, std::equal_to<>> tokens;  // each one: of a type other than CDATA
    bool anyTokens = false;
    std::vector<std::pair<Span, Span>> defaults;  // the name and value of each that has one
  };
  std::unordered_map<std::string, AttributeList, Hash, std::equal_to<>> attributeLists_;

  std::unordered_map<std::string, uint32_t> namespaceIndex_;
  std::vector<Binding> bindings_;
  std::unordered_map<std::string_view, uint32_t> current_;  // a prefix's binding
  uint32_t defaultNamespace_ = kNoNamespace;
};

}  // namespace host::io::xml::scanning
