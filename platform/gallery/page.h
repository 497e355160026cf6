// The gallery page: one section per example with its caption, its pictures and links to the
// other files its run wrote. Plain HTML with its style inline, so it opens from the folder alone.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace gallery {

struct Example {
  std::string name;                // the scenario's file name without ".kal"
  std::string scenario;            // the scenario as a URL relative to the page, or empty
  std::string caption;             // its first comment, or empty
  std::vector<std::string> files;  // the names of the files its run wrote beside the page
};

// The first block of whole-line comments of a scenario, its lines joined by blanks.
std::string captionOf(std::istream& scenario);

// `text` as HTML text or attribute value: markup characters escaped, and bytes that are not UTF-8
// or are control characters (but tab and newline) shown as U+FFFD.
std::string htmlText(std::string_view text);

// A file name as a relative URL: every byte but letters, digits and "-._~" percent-encoded.
std::string urlPath(std::string_view name);

// The whole page. Of each example's files the PNGs are shown (the one named after the example
// first), the others linked, and the scenario that wrote them.
std::string galleryPage(const std::vector<Example>& examples);

}  // namespace gallery
