// An HTML view: a child window that loads a local page and shows its text, scrolled by blocks. It
// keeps what it shows (the file, its title, its text blocks and links, the block at its top), a
// history to go back and forward in, and the print previews asked of it. It runs no script and fetches nothing: the page is read as plain
// structure (title, headings, paragraphs, list items, links).
#pragma once

#include <string>
#include <vector>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

inline constexpr char16_t kHtmlViewClass[] = u"HtmlView";

struct HtmlBlock {
  enum class Kind { Heading, Subheading, Paragraph, Item };
  Kind kind = Kind::Paragraph;
  std::string text;  // UTF-8, spaces collapsed
  int32_t link = -1;  // the link the whole block leads to, or -1
};

struct HtmlPage {
  std::string path;  // the file shown; empty before the first navigation
  std::string title;
  std::vector<HtmlBlock> blocks;
  std::vector<std::string> links;  // the href of each link, in page order
  bool found = false;              // the file could be read
};

// Shows the page of the file (a path, or a "file://" URL); the history forward of the current
// page is dropped. A file that cannot be read shows a page that says so. False for no HTML view.
WIN_API bool htmlNavigate(Window view, const std::string& path);
WIN_API bool htmlGoBack(Window view);
WIN_API bool htmlGoForward(Window view);
// Follows link `index` of the page shown (relative to the page's folder); false when there is none.
WIN_API bool htmlFollowLink(Window view, int32_t index);
// Asks for the print preview (with or without the print dialog's prompt); the view counts them.
WIN_API bool htmlPrintPreview(Window view, bool prompt);
WIN_API int32_t htmlPrintPreviews(Window view);
// The first block of the page shown at the top of the view: 0 until the page is scrolled, by the
// mouse wheel (three blocks a notch), the scroll bar (a block a line, ten a page) or, with the focus,
// the arrow, page, Home and End keys; the last block stays in view. -1 for no HTML view.
WIN_API int32_t htmlTopBlock(Window view);
inline constexpr int32_t kHtmlBlocksPerNotch = 3;
inline constexpr int32_t kHtmlBlocksPerPage = 10;
// The page shown; an empty page for no HTML view.
WIN_API HtmlPage htmlPage(Window view);
// The files visited, oldest first, and the position of the one shown.
WIN_API std::vector<std::string> htmlHistory(Window view, int32_t* current = nullptr);

// Reads the structure of a page's text.
WIN_API HtmlPage parseHtml(const std::string& text);

}  // namespace win
