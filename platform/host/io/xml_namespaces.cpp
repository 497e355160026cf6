/*
 * Keeps the namespace prefixes in scope as a stack of bindings, with a per-prefix index to the
 * newest one; each binding remembers the one it hid, so unbinding to a count restores earlier
 * scopes in reverse order. declare binds a start tag's xmlns attributes. resolve then maps the
 * element's and its attributes' prefixes to namespace indices and checks that no two attributes
 * share a namespace and a local name. URIs are interned into document_.namespaces, one index for
 * each distinct URI.
 */
#include <unordered_set>

#include "platform/host/io/xml_scanning.h"

namespace host::io::xml::scanning {

uint32_t Scanner::intern(std::string_view uri) {
  // The next index is offered; if the URI is already present, its existing index is returned and
  // nothing is added.
  const auto [it, added] = namespaceIndex_.try_emplace(std::string(uri), static_cast<uint32_t>(document_.namespaces.size()));
  if (added) document_.namespaces.emplace_back(uri);
  return it->second;
}

void Scanner::bind(std::string_view prefix, uint32_t ns) {
  // A prefix never bound starts at kNone.
  uint32_t& current = current_.try_emplace(prefix, kNone).first->second;
  // previous keeps the hidden binding for unbind to restore.
  bindings_.push_back({prefix, ns, current});
  current = static_cast<uint32_t>(bindings_.size() - 1);
  // The empty prefix is the default namespace, mirrored in defaultNamespace_ for startTag.
  if (prefix.empty()) defaultNamespace_ = ns;
}

void Scanner::unbind(uint32_t count) {
  while (bindings_.size() > count) {
    const Binding& binding = bindings_.back();
    current_[binding.prefix] = binding.previous;
    // With no earlier binding, no default namespace remains in scope.
    if (binding.prefix.empty()) defaultNamespace_ = binding.previous == kNone ? kNoNamespace : bindings_[binding.previous].ns;
    bindings_.pop_back();
  }
}

// A declaration that the DOCTYPE's default made is reported at the element.
void Scanner::declare(const Element& element, const char* start) {
  const Attribute* const first = document_.attributes.data() + element.firstAttribute;
  for (uint32_t i = 0; i < element.attributeCount; ++i) {
    const std::string_view attribute = document_.view(first[i].name);
    // Skips every name other than "xmlns" and "xmlns:…".
    if (!attribute.starts_with("xmlns") || (attribute.size() > 5 && attribute[5] != ':')) continue;
    const std::string_view uri = document_.view(first[i].value);
    // A name below the file's size lies in the file; otherwise it is copied text, and the error is
    // reported at the element.
    const char* const at = first[i].name.at < document_.size ? begin_ + first[i].name.at : start;
    if (attribute.size() == 5) {
      if (uri == kXmlNamespace || uri == kXmlnsNamespace) fail(at, "the default namespace cannot be " + std::string(uri));
      // xmlns="" binds the default to no namespace, undeclaring it for this scope.
      bind({}, uri.empty() ? kNoNamespace : intern(uri));
      continue;
    }
    const std::string_view prefix = attribute.substr(6);
    if (prefix == "xmlns") fail(at, "the prefix xmlns cannot be declared");
    // "xml" goes with the XML namespace and with nothing else, and the xmlns namespace is never
    // bound.
    if ((prefix == "xml") != (uri == kXmlNamespace) || uri == kXmlnsNamespace)
      fail(at, "the prefix " + shown(prefix) + " cannot be bound to \"" + shown(uri) + "\"");
    if (uri.empty()) fail(at, "the prefix " + shown(prefix) + " is bound to no namespace");
    bind(prefix, intern(uri));
  }
}

uint32_t Scanner::namespaceOf(std::string_view prefix, const char* at) const {
  const auto found = current_.find(prefix);
  // An entry holding kNone is a prefix whose scope has already closed.
  if (found == current_.end() || found->second == kNone) fail(at, "the prefix " + shown(prefix) + " is not declared");
  return bindings_[found->second].ns;
}

// The prefixed names of an element resolved, and no two attributes with one local name in one
// namespace.
void Scanner::resolve(Element& element, std::string_view tag, std::size_t colon, const char* start) {
  if (colon) {
    if (tag.starts_with("xmlns:")) fail(start, "an element's prefix cannot be xmlns");
    element.ns = namespaceOf(tag.substr(0, colon), start);
    // The name span is narrowed to the local part; qualifiedName recovers the prefix by walking
    // back to '<'.
    element.name.at += static_cast<uint32_t>(colon + 1);
    element.name.size -= static_cast<uint32_t>(colon + 1);
  }
  auto& resolved = document_.attributeNamespaces;
  const std::size_t before = resolved.size();
  for (uint32_t i = element.firstAttribute; i < element.firstAttribute + element.attributeCount; ++i) {
    const std::string_view attribute = document_.view(document_.attributes[i].name);
    const std::size_t at = attribute.find(':');
    // Unprefixed attributes have no namespace, and "xmlns:" declarations are not resolved.
    if (at == std::string_view::npos || attribute.starts_with("xmlns:")) continue;
    // Pushed in ascending attribute index, the order Document::namespaceOf's binary search needs.
    resolved.emplace_back(i, namespaceOf(attribute.substr(0, at), start));
  }
  // Those of one namespace with one local name: compared in pairs, or, among many, in a set.
  const std::size_t count = resolved.size() - before;
  const auto duplicate = [&](uint32_t attribute) {
    fail(start, "the attribute " + shown(document_.localName(attribute)) + " of one namespace appears twice in <" +
                    shown(tag) + ">");
  };
  if (count <= 16) {
    for (std::size_t i = before + 1; i < resolved.size(); ++i)
      for (std::size_t j = before; j < i; ++j)
        if (resolved[i].second == resolved[j].second &&
            document_.localName(resolved[i].first) == document_.localName(resolved[j].first))
          duplicate(resolved[i].first);
    return;
  }
  std::unordered_set<std::string> names;
  // The key joins the namespace index and the local name, such as "2 id", so equal keys mean the
  // same namespace and name.
  for (std::size_t i = before; i < resolved.size(); ++i)
    if (!names.insert(std::to_string(resolved[i].second) + ' ' + std::string(document_.localName(resolved[i].first))).second)
      duplicate(resolved[i].first);
}

}  // namespace host::io::xml::scanning
