/*
 * Builds the gallery's HTML page from a list of examples. captionOf pulls a scenario's first run
 * of comment lines, htmlText escapes text and replaces malformed UTF-8 and control bytes, and
 * urlPath percent-encodes file names for href and src. galleryPage writes the fixed head, a nav of
 * anchors and one section per example in the given order. The nav links and the section ids both
 * come from sectionId, so each link matches its section's id.
 */
#include "platform/gallery/page.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace gallery {

namespace {

// Written once for each byte that htmlText cannot keep.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8Length(std::string_view text) {
  // Reads text[0] unchecked, so text must not be empty; htmlText calls it only while text has
  // bytes left.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 are rejected here, since they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Example: bytes E2 82 AC give code 2, then 2 << 6 | 2 = 130, then 130 << 6 | 0x2C = 0x20AC,
    // with length 3.
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Two-byte overlongs need no test here, because the lead range already excludes them.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // A lead of 0xF4 can still encode past 0x10FFFF (F4 90 80 80 gives 0x110000), so the upper bound
  // is checked as well.
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

bool isPng(std::string_view file) {
  // The test is case-sensitive and needs a name before the suffix: ".PNG" and a bare ".png" go
  // with the other files.
  return file.size() > 4 && file.substr(file.size() - 4) == ".png";
}

// urlPath's output holds only letters, digits, "-._~" and "%", which htmlText leaves unchanged.
std::string fileLink(const std::string& file) {
  return "<a href=\"" + htmlText(urlPath(file)) + "\">" + htmlText(file) + "</a>";
}

std::string figure(const std::string& file) {
  const std::string url = htmlText(urlPath(file));
  const std::string name = htmlText(file);
  return "<figure><a href=\"" + url + "\"><img src=\"" + url + "\" alt=\"" + name + "\"></a><figcaption>" + name +
         "</figcaption></figure>\n";
}

std::string sectionId(const Example& example) { return "example-" + htmlText(urlPath(example.name)); }

std::string section(const Example& example) {
  std::vector<std::string> pictures, others;
  // Each list keeps the files in their given order, and the stable partition that follows keeps it
  // too.
  for (const std::string& file : example.files) (isPng(file) ? pictures : others).push_back(file);
  // The document's picture leads; the panels and dialogs follow.
  std::stable_partition(pictures.begin(), pictures.end(),
                        [&](const std::string& file) { return file == example.name + ".png"; });

  std::string html = "<section id=\"" + sectionId(example) + "\">\n<h2>" + htmlText(example.name) + "</h2>\n";
  if (!example.caption.empty()) html += "<p class=\"caption\">" + htmlText(example.caption) + "</p>\n";
  if (!pictures.empty()) {
    html += "<div class=\"pictures\">\n";
    for (const std::string& file : pictures) html += figure(file);
    html += "</div>\n";
  }
  // The scenario link below is still written, so a run that wrote nothing still gets a files
  // paragraph.
  if (example.files.empty()) html += "<p class=\"files\">Its run wrote no file into out/.</p>\n";
  if (!others.empty() || !example.scenario.empty()) {
    html += "<p class=\"files\">";
    // Links are joined with " · ", with no separator before the first.
    for (std::size_t i = 0; i < others.size(); ++i) html += (i ? " · " : "") + fileLink(others[i]);
    if (!example.scenario.empty()) {
      // The scenario link is already a URL, so it is only HTML-escaped, not passed through
      // urlPath.
      html += others.empty() ? "" : " · ";
      html += "the scenario: <a href=\"" + htmlText(example.scenario) + "\">" + htmlText(example.name) + ".kal</a>";
    }
    html += "</p>\n";
  }
  return html + "</section>\n";
}

// Opens the body; galleryPage appends the sections and closes the body and html.
constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>KALEIDON examples</title>
<style>
body { margin: 0 auto; max-width: 1280px; padding: 24px 32px 48px; background: #f4f4f2; color: #222;
  font: 15px/1.55 "Noto Sans", "Noto Sans CJK JP", "DejaVu Sans", sans-serif; }
h1 { font-size: 24px; margin: 0 0 4px; }
.lead { margin: 0 0 12px; color: #555; }
nav { display: flex; flex-wrap: wrap; gap: 4px 14px; }
a { color: #1a5fb4; text-decoration: none; }
a:hover { text-decoration: underline; }
section { background: #fff; border: 1px solid #ddd; border-radius: 6px; padding: 18px 22px; margin: 20px 0; }
h2 { font-size: 19px; margin: 0 0 6px; }
.caption { margin: 0 0 14px; max-width: 90ch; }
.pictures { display: flex; flex-wrap: wrap; gap: 20px; align-items: flex-start; }
figure { margin: 0; }
figure img { display: block; max-width: 100%; max-height: 640px; border: 1px solid #ccc; background: #fff; }
figcaption, .files { font-size: 13px; color: #666; margin-top: 4px; }
.files { margin: 12px 0 0; }
</style>
</head>
<body>
<h1>KALEIDON examples</h1>
)";

}  // namespace

// The caption is the first run of "#" lines. Other lines before it are skipped, and the first
// non-comment line after it, blank ones included, ends it. A "#" line holding only spaces is
// skipped without ending the run. Example: "\n# Draws a border\n#  in red \nguides show" gives
// "Draws a border in red".
std::string captionOf(std::istream& scenario) {
  std::string caption, line;
  bool first = true;
  while (std::getline(scenario, line)) {
    // A UTF-8 byte-order mark is stripped from the first line only.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    const std::size_t start = line.find_first_not_of(" \t\r");
    const bool comment = start != std::string::npos && line[start] == '#';
    if (!comment) {
      if (caption.empty()) continue;
      break;
    }
    const std::size_t textStart = line.find_first_not_of(" \t\r", start + 1);
    if (textStart == std::string::npos) continue;
    // A non-space character exists at textStart, so textEnd is never before it.
    const std::size_t textEnd = line.find_last_not_of(" \t\r");
    if (!caption.empty()) caption += ' ';
    caption.append(line, textStart, textEnd + 1 - textStart);
  }
  return caption;
}

std::string htmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = utf8Length(text);
    const char c = text[0];
    // Skipping a single byte lets decoding resume at the next byte, so each bad byte gets its own
    // replacement.
    if (length == 0) {
      out += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Carriage returns and other control bytes, along with DEL, are replaced; only tab and
        // newline pass.
        if (length == 1 && ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F)) {
          out += kReplacement;
        } else {
          out.append(text.substr(0, length));
        }
    }
    text.remove_prefix(length);
  }
  return out;
}

// Every byte other than letters, digits and "-._~" is encoded, "/" and space included: "a b/c"
// becomes "a%20b%2Fc". Each byte of a multibyte character is encoded on its own.
std::string urlPath(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (kept) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string galleryPage(const std::vector<Example>& examples) {
  std::string html = kHead;
  // An empty list gets a notice and no nav.
  if (examples.empty()) {
    html += "<p class=\"lead\">There is no example: examples/ holds no scenario (.kal).</p>\n";
  } else {
    html += "<p class=\"lead\">Each scenario of examples/ as kaleidon-host ran it: the pictures it wrote and its "
            "other files.</p>\n<nav>";
    for (const Example& example : examples)
      html += "<a href=\"#" + sectionId(example) + "\">" + htmlText(example.name) + "</a>";
    html += "</nav>\n";
    for (const Example& example : examples) html += section(example);
  }
  return html + "</body>\n</html>\n";
}

}  // namespace gallery
