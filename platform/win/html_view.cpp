// The HTML view control: pages read from local files, a history, print previews counted.
#include "platform/win/html_view.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/internal.h"
#include "platform/win/user.h"

namespace win {

namespace {

// Attached to each view window at creation. `current` indexes `history` and is -1 until the first
// navigation; `page` is re-parsed from disk on every move through the history.
struct HtmlViewState : detail::WindowExtra {
  HtmlPage page;
  std::vector<std::string> history;
  int32_t current = -1;
  int32_t printPreviews = 0;
  int32_t top = 0;  // the block shown first
};

std::string lower(std::string text) {
  // The cast to unsigned char keeps bytes above 0x7F within std::tolower's valid range; the
  // string's length never changes.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The UTF-8 of a character reference ("amp", "#12354", "#x3042").
std::string entity(const std::string& name) {
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  if (name == "nbsp") return " ";
  // An unknown name or a lone "#" is put back as written, with its ampersand and semicolon.
  if (name.size() < 2 || name[0] != '#') return "&" + name + ";";
  const bool hex = name[1] == 'x' || name[1] == 'X';
  uint32_t code = 0;
  const char* const digits = name.data() + (hex ? 2 : 1);
  const auto [end, error] = std::from_chars(digits, name.data() + name.size(), code, hex ? 16 : 10);
  // A missing digit ("#x" alone) also gives back the original text.
  if (error == std::errc::invalid_argument) return "&" + name + ";";
  if (error == std::errc::result_out_of_range) code = UINT32_MAX;
  // An overflowing number, zero, a surrogate or anything beyond 0x10FFFF becomes a fixed
  // three-byte replacement sequence.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return "\xEF\xBF\xBD";
  std::string out;
  // Standard UTF-8 encoding by range: "#x3042" falls in the three-byte range and gives E3 81 82.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The value of attribute `name` inside a tag's text, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  // The search runs on a lowercased copy, so `name` must be lowercase; positions match the
  // original tag because lowering keeps the length.
  const std::string lowered = lower(tag);
  for (size_t at = lowered.find(name); at != std::string::npos; at = lowered.find(name, at + 1)) {
    size_t i = at + name.size();
    // A match counts only at the start of the tag or after whitespace, so "href" inside
    // "data-href" is skipped.
    if (at > 0 && !std::isspace(static_cast<unsigned char>(lowered[at - 1]))) continue;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // A quoted value ends at the matching quote, or at the end of the tag if there is none: `a
    // HREF = "x.html"` gives x.html.
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const size_t end = tag.find(tag[i], i + 1);
      return tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    }
    size_t end = i;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
    return tag.substr(i, end - i);
  }
  return {};
}

std::string collapsed(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // The space flag is raised only once output exists and is spent only before the next
      // character, so leading and trailing whitespace vanish: "  a \n b  " gives "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

std::string readFile(const std::string& path, bool& found) {
  std::error_code error;
  // The error_code overload keeps a bad path from throwing; it simply reports not found.
  found = std::filesystem::is_regular_file(path, error);
  if (!found) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Reaching end of file counts as success.
  found = static_cast<bool>(in) || in.eof();
  return text.str();
}

std::string pathOf(const std::string& location) {
  return location.rfind("file://", 0) == 0 ? location.substr(7) : location;
}

void show(HtmlViewState& s, Window view) {
  const std::string path = s.current >= 0 ? s.history[static_cast<size_t>(s.current)] : std::string();
  bool found = false;
  const std::string text = readFile(path, found);
  // Each visit re-reads the file and scrolls back to the top block.
  s.page = found ? parseHtml(text) : HtmlPage{};
  s.page.path = path;
  s.page.found = found;
  s.top = 0;
  if (!found) {
    s.page.title = path;
    // A missing file still yields one paragraph naming the path, so the view never shows an empty
    // page for a bad location.
    s.page.blocks.push_back({HtmlBlock::Kind::Paragraph, "ページを表示できません: " + path, -1});
  }
  invalidate(view, true);
}

void scrollTo(HtmlViewState& s, Window view, int64_t top) {
  // The top block is clamped to the range from 0 to the last block; an empty page holds it at 0.
  // Repaint happens only when the top block changes.
  const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(s.page.blocks.size()) - 1);
  const auto held = static_cast<int32_t>(std::clamp<int64_t>(top, 0, last));
  if (held == s.top) return;
  s.top = held;
  invalidate(view, true);
}

// The block the scroll bar's code leads to.
int64_t scrolled(const HtmlViewState& s, uint32_t code, int32_t position) {
  // Results may fall outside the page; scrollTo clamps them. Bottom answers the block count, which
  // clamps to the last block.
  const int64_t top = s.top;
  switch (code) {
    case scroll::LineUp: return top - 1;
    case scroll::LineDown: return top + 1;
    case scroll::PageUp: return top - kHtmlBlocksPerPage;
    case scroll::PageDown: return top + kHtmlBlocksPerPage;
    case scroll::ThumbPosition:
    case scroll::ThumbTrack: return position;
    case scroll::Top: return 0;
    case scroll::Bottom: return static_cast<int64_t>(s.page.blocks.size());
    default: return top;
  }
}

// Create attaches the state; until it exists, every message goes to the default procedure.
LResult htmlViewProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::Create) {
    detail::record(w)->extra = std::make_shared<HtmlViewState>();
    return 0;
  }
  auto s = detail::extraOf<HtmlViewState>(w);
  if (!s) return defWindowProc(w, message, wp, lp);
  switch (message) {
    case msg::GetDialogCode:
      return dialog_code::WantArrows;
    case msg::LButtonDown:
      setFocus(w);
      return 0;
    case user::kMouseWheelMessage: {
      // The wheel delta in wp is signed. A positive delta lowers `top`, moving toward the start,
      // by kHtmlBlocksPerNotch blocks per notch.
      const int64_t notches = static_cast<int64_t>(static_cast<intptr_t>(wp)) / user::kWheelNotch;
      scrollTo(*s, w, s->top - notches * kHtmlBlocksPerNotch);
      return 0;
    }
    case msg::VScroll:
      // The low word is the scroll code and the high word the thumb position, read as a signed
      // 16-bit value.
      scrollTo(*s, w, scrolled(*s, static_cast<uint32_t>(wp & 0xFFFF), static_cast<int16_t>((wp >> 16) & 0xFFFF)));
      return 0;
    case msg::KeyDown: {
      // Keys are mapped onto scroll codes so they share the scroll bar's logic; unmapped keys fall
      // through to the default procedure.
      const uint32_t codes[][2] = {{key::Up, scroll::LineUp},     {key::Down, scroll::LineDown},
                                   {key::PageUp, scroll::PageUp}, {key::PageDown, scroll::PageDown},
                                   {key::Home, scroll::Top},      {key::End, scroll::Bottom}};
      for (const auto& [pressed, code] : codes)
        if (pressed == wp) {
          scrollTo(*s, w, scrolled(*s, code, 0));
          return 0;
        }
      break;
    }
    default: break;
  }
  return defWindowProc(w, message, wp, lp);
}

std::shared_ptr<HtmlViewState> stateOf(Window view) {
  // The class name is checked so that state attached by another window class is never read as a
  // view's state.
  return isWindow(view) && className(view) == kHtmlViewClass ? detail::extraOf<HtmlViewState>(view) : nullptr;
}

}  // namespace

void detail::registerHtmlViewClass() { registerClass(WindowClass{kHtmlViewClass, htmlViewProc, rgb(255, 255, 255), true}); }

HtmlPage parseHtml(const std::string& text) {
  HtmlPage page;
  HtmlBlock block;
  std::string run;  // text of the block being read, before collapsing
  bool inTitle = false, skipping = false;
  int32_t openLink = -1;
  // Closes the current block: its collapsed text is kept only when non-empty, then a fresh default
  // block begins.
  const auto finish = [&] {
    block.text = collapsed(run);
    if (!block.text.empty()) page.blocks.push_back(block);
    block = HtmlBlock{};
    run.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      // A comment is skipped whole; an unterminated one swallows the rest of the text.
      if (text.compare(i, 4, "<!--") == 0) {
        const size_t end = text.find("-->", i + 4);
        i = end == std::string::npos ? text.size() : end + 3;
        continue;
      }
      const size_t end = text.find('>', i);
      const std::string tag = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? text.size() : end + 1;
      const bool closing = !tag.empty() && tag[0] == '/';
      // The name search starts at 1 so a leading '/' does not end it: "/p" gives "p" and "br/"
      // gives "br".
      std::string name = lower(tag.substr(closing ? 1 : 0, tag.find_first_of(" \t\r\n/", 1) - (closing ? 1 : 0)));
      if (name == "script" || name == "style") {
        // Text inside script or style is dropped, but tags inside it are still processed.
        skipping = !closing;
      } else if (name == "title") {
        // Title text is collected raw and collapsed when the title closes.
        if (closing) page.title = collapsed(page.title);
        inTitle = !closing;
      } else if (name == "h1" || name == "h2" || name == "h3" || name == "p" || name == "li" || name == "dt" ||
                 name == "dd" || name == "div" || name == "tr") {
        // Opening and closing block tags both end the current block; only an opening tag sets the
        // next block's kind.
        finish();
        if (!closing) {
          block.kind = name == "h1" ? HtmlBlock::Kind::Heading
                       : (name == "h2" || name == "h3") ? HtmlBlock::Kind::Subheading
                       : name == "li" ? HtmlBlock::Kind::Item
                                      : HtmlBlock::Kind::Paragraph;
        }
      } else if (name == "br") {
        run += '\n';
        finish();
      } else if (name == "a") {
        if (!closing) {
          const std::string href = attribute(tag, "href");
          if (!href.empty()) {
            openLink = static_cast<int32_t>(page.links.size());
            page.links.push_back(href);
            // A block links to the first href opened inside it, by its index in page.links.
            if (block.link < 0) block.link = openLink;
          }
        } else {
          openLink = -1;
        }
      }
      continue;
    }
    std::string piece(1, text[i]);
    if (text[i] == '&') {
      const size_t end = text.find(';', i);
      // A reference is decoded only when its ';' lies within 10 characters of the '&'; otherwise
      // the '&' is kept as plain text.
      if (end != std::string::npos && end - i <= 10) {
        piece = entity(text.substr(i + 1, end - i - 1));
        i = end;
      }
    }
    ++i;
    // Skipped text is still consumed, so the loop keeps moving.
    if (skipping) continue;
    if (inTitle) {
      page.title += piece;
    } else {
      run += piece;
    }
  }
  finish();
  return page;
}

bool htmlNavigate(Window view, const std::string& path) {
  auto s = stateOf(view);
  if (!s) return false;
  // Forward history is cut off before the new entry: [a, b, c] at 1 followed by navigating to d
  // gives [a, b, d] at 2.
  s->history.resize(static_cast<size_t>(s->current + 1));
  s->history.push_back(pathOf(path));
  s->current = static_cast<int32_t>(s->history.size()) - 1;
  show(*s, view);
  return true;
}

bool htmlGoBack(Window view) {
  auto s = stateOf(view);
  if (!s || s->current <= 0) return false;
  --s->current;
  show(*s, view);
  return true;
}

bool htmlGoForward(Window view) {
  auto s = stateOf(view);
  if (!s || s->current + 1 >= static_cast<int32_t>(s->history.size())) return false;
  ++s->current;
  show(*s, view);
  return true;
}

bool htmlFollowLink(Window view, int32_t index) {
  auto s = stateOf(view);
  if (!s || index < 0 || index >= static_cast<int32_t>(s->page.links.size())) return false;
  std::string href = s->page.links[static_cast<size_t>(index)];
  // The fragment is dropped. A link that is only a fragment, or one with a scheme, is refused.
  href = href.substr(0, href.find('#'));
  if (href.empty() || href.find("://") != std::string::npos) return false;
  // Relative links resolve against the current page's directory: "../b.html" from
  // /docs/a/index.html becomes /docs/b.html.
  return htmlNavigate(view, (std::filesystem::path(s->page.path).parent_path() / href).lexically_normal().string());
}

bool htmlPrintPreview(Window view, bool) {
  auto s = stateOf(view);
  if (!s) return false;
  // Nothing is shown; each call only bumps the counter that htmlPrintPreviews reports.
  ++s->printPreviews;
  return true;
}

int32_t htmlPrintPreviews(Window view) {
  auto s = stateOf(view);
  return s ? s->printPreviews : 0;
}

int32_t htmlTopBlock(Window view) {
  auto s = stateOf(view);
  return s ? s->top : -1;
}

HtmlPage htmlPage(Window view) {
  auto s = stateOf(view);
  return s ? s->page : HtmlPage{};
}

std::vector<std::string> htmlHistory(Window view, int32_t* current) {
  auto s = stateOf(view);
  // `current` may be null; it receives -1 for a window that is not a view.
  if (current != nullptr) *current = s ? s->current : -1;
  return s ? s->history : std::vector<std::string>{};
}

}  // namespace win
