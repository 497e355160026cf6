// The scanned file as the SVG reader sees it: its elements and their attributes, as views into the
// text, and the comparisons of names and values it makes at every turn.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "platform/host/io/xml_scanner.h"

namespace host::io::svgreader {

// Whether two names or values are equal. Those compared for every element are a few bytes long:
// a loop costs less there than a call to compare them.
inline bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

inline bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return same(name, n); });
}
template <std::size_t N>
bool isOneOf(std::string_view name, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return same(name, n); });
}

// An attribute of the scanned file, or none.
class Attribute {
 public:
  Attribute() = default;
  explicit Attribute(std::string_view value) : value_(value), given_(true) {}
  explicit operator bool() const { return given_; }
  std::string_view value() const { return value_; }

 private:
  std::string_view value_;
  bool given_ = false;
};

// An attribute's name and value, as views into the text.
struct NamedValue {
  std::string_view name, value;
};

// The namespaces the reader asks the scanner for, by their index in the scanned file.
enum Namespace : uint32_t { kSvg = 1, kXlink, kLayers };

// The name of an attribute after its prefix.
constexpr std::string_view localPart(std::string_view name) { return name.substr(name.find(':') + 1); }

// An element of the scanned file, or none.
class Node {
 public:
  Node() = default;
  Node(const xml::Document* document, uint32_t index) : document_(document), index_(index) {}
  explicit operator bool() const { return index_ != xml::kNone; }
  // Elements of two files differ; no element is none, of whichever file.
  bool operator==(const Node& other) const {
    return index_ == other.index_ && (index_ == xml::kNone || document_ == other.document_);
  }
  uint32_t index() const { return index_; }
  const xml::Document* document() const { return document_; }
  // Tells the element from those of every other file read.
  uintptr_t key() const { return reinterpret_cast<uintptr_t>(&element()); }

  // The name in SVG's namespace, or in none (as files written without namespaces have it); empty
  // for an element of another namespace, which draws nothing here. Asked for at every turn: inlined.
  [[gnu::always_inline]] std::string_view name() const {
    const xml::Element& e = element();
    static_assert(xml::kNoNamespace + 1 == kSvg);
    return e.ns <= kSvg ? document_->view(e.name) : std::string_view();
  }
  // The attributes in the file's order.
  class Attributes;
  Attributes attributes() const;
  // The first attribute of the name: a file may repeat one.
  Attribute attribute(std::string_view name) const;
  // The attribute of a namespace, whatever prefix the file gives it.
  Attribute attribute(Namespace ns, std::string_view local) const;
  Node parent() const { return {document_, element().parent}; }
  Node firstChild() const { return {document_, element().firstChild}; }
  Node nextSibling() const { return {document_, element().nextSibling}; }

  // The child elements, or those of one name.
  class Children;
  Children children(std::string_view only = {}) const;
  Node child(std::string_view name) const;

 private:
  const xml::Element& element() const { return document_->elements[index_]; }
  const xml::Document* document_ = nullptr;
  uint32_t index_ = xml::kNone;
};

class Node::Children {
 public:
  class Iterator {
   public:
    Iterator(Node node, std::string_view only) : node_(node), only_(only) { skip(); }
    Node operator*() const { return node_; }
    Iterator& operator++() {
      node_ = node_.nextSibling();
      skip();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return !(node_ == other.node_); }

   private:
    void skip() {
      if (!only_.empty())
        while (node_ && node_.name() != only_) node_ = node_.nextSibling();
    }
    Node node_;
    std::string_view only_;
  };
  Children(Node first, std::string_view only) : first_(first), only_(only) {}
  Iterator begin() const { return {first_, only_}; }
  Iterator end() const { return {Node(), only_}; }

 private:
  Node first_;
  std::string_view only_;
};

inline Node::Children Node::children(std::string_view only) const { return {firstChild(), only}; }

class Node::Attributes {
 public:
  class Iterator {
   public:
    Iterator(const xml::Document* document, const xml::Attribute* at) : document_(document), at_(at) {}
    [[gnu::always_inline]] NamedValue operator*() const { return {document_->view(at_->name), document_->view(at_->value)}; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const xml::Document* document_;
    const xml::Attribute* at_;
  };
  Attributes(const xml::Document* document, const xml::Element& element)
      : document_(document), first_(document->attributes.data() + element.firstAttribute),
        end_(first_ + element.attributeCount) {}
  Iterator begin() const { return {document_, first_}; }
  Iterator end() const { return {document_, end_}; }

 private:
  const xml::Document* document_;
  const xml::Attribute* first_;
  const xml::Attribute* end_;
};

inline Node::Attributes Node::attributes() const { return {document_, element()}; }

[[gnu::always_inline]] inline Attribute Node::attribute(std::string_view name) const {
  for (const NamedValue attribute : attributes())
    if (same(attribute.name, name)) return Attribute(attribute.value);
  return Attribute();
}
inline Attribute Node::attribute(Namespace ns, std::string_view local) const {
  const uint32_t first = element().firstAttribute;
  for (uint32_t a = first; a != first + element().attributeCount; ++a)
    if (document_->namespaceOf(a) == ns && same(document_->localName(a), local))
      return Attribute(document_->view(document_->attributes[a].value));
  return Attribute();
}
inline Node Node::child(std::string_view name) const { return *children(name).begin(); }

inline std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// What a <use> or <image> refers to: its href, else its XLink href.
inline std::string_view hrefOf(Node node) {
  const std::string_view href = trim(node.attribute("href").value());
  return href.empty() ? trim(node.attribute(kXlink, "href").value()) : href;
}

}  // namespace host::io::svgreader
