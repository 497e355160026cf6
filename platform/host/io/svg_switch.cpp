#include <algorithm>
#include <cstdlib>

#include "platform/host/ascii_case.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

namespace {

// The features of SVG 1.1 that this host draws, as requiredFeatures names them after
// kFeaturePrefix: those it leaves out or refuses (text beyond its basic form, filters,
// masks, markers, patterns, fonts, animation...) are not among them. It supports no extension.
constexpr std::string_view kFeaturePrefix = "http://www.w3.org/TR/SVG11/feature#";
constexpr const char* kFeatures[] = {"CoreAttribute", "Structure", "BasicStructure", "ConditionalProcessing", "Style",
                                     "ViewportAttribute", "Shape", "BasicPaintAttribute", "OpacityAttribute",
                                     "BasicGraphicsAttribute", "Gradient", "Clip", "BasicClip", "Hyperlinking",
                                     "XlinkAttribute", "BasicText", "Image"};

// Calls `f(word)` for each part of `list` between the separators; answers whether every call held.
template <typename F>
bool allWords(std::string_view list, std::string_view separators, F f) {
  while (!list.empty()) {
    const std::size_t end = std::min(list.find_first_of(separators), list.size());
    if (const std::string_view word = trim(list.substr(0, end)); !word.empty() && !f(word)) return false;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return true;
}

// A language's primary subtag in lower case: "en" of "en-GB", of "EN" and of the locale "en_GB.UTF-8".
std::string primaryLanguage(std::string_view tag, std::string_view ends) {
  return asciiLowered(tag.substr(0, tag.find_first_of(ends)));
}

// The user's languages as the environment gives them to every program (LANGUAGE, a list, else
// LC_ALL, LC_MESSAGES or LANG), by their primary language; the C locale speaks none.
std::vector<std::string> userLanguages() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::vector<std::string> languages;
    allWords(value, ":", [&](std::string_view locale) {
      if (std::string language = primaryLanguage(locale, "_.@"); language != "c" && language != "posix")
        languages.push_back(std::move(language));
      return true;
    });
    return languages;
  }
  return {};
}

// Whether the conditions of an element hold for this host: every feature it requires is one the
// host draws, it requires no extension, and one of its languages is the user's (by the primary
// language, as renderers match a language's variants). What an attribute does not name holds.
bool conditionsHold(Node node) {
  if (Attribute features = node.attribute("requiredFeatures"); features && !allWords(features.value(), " \t\r\n", [](std::string_view feature) {
        return feature.starts_with(kFeaturePrefix) && isOneOf(feature.substr(kFeaturePrefix.size()), kFeatures);
      }))
    return false;
  if (Attribute extensions = node.attribute("requiredExtensions"); extensions && !trim(extensions.value()).empty())
    return false;
  if (Attribute languages = node.attribute("systemLanguage")) {
    const std::vector<std::string> spoken = userLanguages();
    return !allWords(languages.value(), ",", [&](std::string_view tag) {
      return std::find(spoken.begin(), spoken.end(), primaryLanguage(tag, "-")) == spoken.end();
    });
  }
  return true;
}

}  // namespace

// The child a <switch> draws: its first child element whose conditions hold, whatever it is.
Node chosenChild(Node node) {
  for (Node child : node.children())
    if (conditionsHold(child)) return child;
  return {};
}

}  // namespace host::io::svgreader
