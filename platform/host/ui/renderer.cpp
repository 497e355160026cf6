/*
 * Renders a host window tree to a PNG with cairo and checks its layout. paintWindow first lets
 * every window paint, so that the drawing logs are filled. A Painter then walks the tree: a
 * control that drew itself is replayed from its log, and any other is drawn from its class, style
 * and state in a fixed light theme. While drawing, labels too small for their text are noted;
 * findLayoutFaults then adds duplicate ids, overflowing, overlapping and group-box-crossing
 * controls. renderWindowPng writes the image and fails on any fault, and layoutFaults only returns
 * the faults.
 */
#include "platform/host/ui/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

#include "platform/host/doc/text_layout.h"
#include "platform/host/io/files.h"
#include "platform/win/controls.h"
#include "platform/win/html_view.h"
#include "platform/win/gdi.h"
#include "platform/win/resources.h"
#include "platform/win/text.h"
#include "platform/win/window.h"

namespace host::ui {

namespace {

constexpr char kFontFamily[] = "Noto Sans CJK JP";
// Height of the drawn title bar. paintWindow adds it above the client area when the window has the
// caption style.
constexpr double kCaptionHeight = 30;

struct Rgb {
  double r, g, b;
};

// Each 0 to 255 channel is scaled to cairo's 0 to 1 range, so 128 gives about 0.502.
Rgb fromColor(win::Color c) { return {win::redOf(c) / 255.0, win::greenOf(c) / 255.0, win::blueOf(c) / 255.0}; }

constexpr Rgb kFace{0.941, 0.941, 0.941};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kText{0, 0, 0};
constexpr Rgb kGreyText{0.55, 0.55, 0.55};
constexpr Rgb kBorder{0.48, 0.48, 0.48};
constexpr Rgb kButtonFace{0.882, 0.882, 0.882};
constexpr Rgb kButtonBorder{0.68, 0.68, 0.68};
constexpr Rgb kAccent{0.0, 0.47, 0.84};
constexpr Rgb kLight{1, 1, 1};
constexpr Rgb kShadow{0.63, 0.63, 0.63};

// Drawing of one window tree on a cairo context, in window pixels.
class Painter {
 public:
  // With `clipped`, the texts of controls that cut them short are added to it as "ID: text".
  Painter(cairo_t* cr, double fontPixels, std::vector<std::string>* clipped = nullptr)
      : cr_(cr), fontPixels_(fontPixels), clipped_(clipped) {
    // This face and size are what text, wrap and advance measure with; htmlView changes them only
    // between cairo_save and cairo_restore.
    cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, fontPixels_);
  }

  // The title bar; a title too long for it ends in "…", as title bars show it.
  void caption(const std::u16string& title, double width) {
    fill({0, 0, width, kCaptionHeight}, kWhite);
    line(0, kCaptionHeight - 0.5, width, kCaptionHeight - 0.5, kButtonBorder);
    const Box room{10, 0, width - 44, kCaptionHeight};
    std::u16string shown = title;
    // Characters are dropped from the end until the text and its ellipsis fit. The ellipsis counts
    // only once something has been cut, so a title that fits is shown whole. The room stops 44
    // pixels short of the right edge to stay clear of the close mark.
    while (!shown.empty() && advance(win::utf8(shown) + (shown.size() < title.size() ? "…" : "")) > room.w)
      shown.pop_back();
    text(win::utf8(shown) + (shown.size() < title.size() ? "…" : ""), room, kText, Align::Left);
    text("×", {width - 34, 0, 30, kCaptionHeight}, kText, Align::Centre);
  }

  // The window at (x, y) and its visible children.
  void window(win::Window w, double x, double y) {
    win::Rect r = win::clientRect(w);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // The clip keeps a window's children and text inside its client area. cairo_restore ends both
    // the clip and the translation before the next sibling is drawn.
    cairo_rectangle(cr_, 0, 0, r.width(), r.height());
    cairo_clip(cr_);
    control(w, r.width(), r.height());
    for (win::Window child : win::childrenOf(w)) {
      if (!(win::windowStyle(child) & win::style::Visible)) continue;
      win::Rect at = win::rectInParent(child);
      // Wholly outside its window a control shows nothing, not even a text cut short.
      if (at.right <= 0 || at.bottom <= 0 || at.left >= r.width() || at.top >= r.height()) continue;
      // Child positions are relative to this window's client area, so nested translations add up
      // to the child's place on the surface.
      window(child, at.left, at.top);
    }
    cairo_restore(cr_);
  }

 private:
  enum class Align { Left, Centre, Right };
  struct Box {
    double x, y, w, h;
  };

  void setColor(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

  void fill(Box b, Rgb c) {
    setColor(c);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_fill(cr_);
  }

  void frame(Box b, Rgb c, double width = 1) {
    setColor(c);
    cairo_set_line_width(cr_, width);
    // The rectangle is inset by half the line width so the stroke lies inside the box: a 2-pixel
    // frame on 0 to 100 strokes along 1 to 99.
    cairo_rectangle(cr_, b.x + width / 2, b.y + width / 2, b.w - width, b.h - width);
    cairo_stroke(cr_);
  }

  double advance(const std::string& utf8) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, utf8.c_str(), &e);
    // The advance, not the ink extent, is the width used for fitting and alignment throughout the
    // Painter.
    return e.x_advance;
  }

  // An etched edge, as group lines and separators are drawn: a shadow line with a light line
  // below and right of it.
  void etched(Box b) {
    frame({b.x + 1, b.y + 1, b.w - 1, b.h - 1}, kLight);
    frame({b.x, b.y, b.w - 1, b.h - 1}, kShadow);
  }

  void line(double x1, double y1, double x2, double y2, Rgb c) {
    setColor(c);
    cairo_set_line_width(cr_, 1);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
  }

  // Lines of the text that fit the width, broken at any character (Japanese has no spaces) and
  // at "\n".
  std::vector<std::string> wrap(const std::string& utf8, double width) {
    // The list starts with one empty line so there is always a line to append to, even for empty
    // text or a leading "\n".
    std::vector<std::string> lines(1);
    size_t i = 0;
    while (i < utf8.size()) {
      // A character is its lead byte plus any following bytes of the form 10xxxxxx, so a
      // multi-byte character is never split across lines.
      size_t n = 1;
      while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
      std::string ch = utf8.substr(i, n);
      i += n;
      if (ch == "\n") {
        lines.emplace_back();
        continue;
      }
      cairo_text_extents_t e;
      cairo_text_extents(cr_, (lines.back() + ch).c_str(), &e);
      // A line breaks before the character that would overflow it, unless the line is empty: a
      // character wider than the box gets a line of its own.
      if (e.x_advance > width && !lines.back().empty()) lines.emplace_back();
      lines.back() += ch;
    }
    return lines;
  }

  void text(const std::string& utf8, Box b, Rgb c, Align align, bool multiLine = false) {
    if (utf8.empty()) return;
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    std::vector<std::string> lines = multiLine ? wrap(utf8, b.w) : std::vector<std::string>{utf8};
    double lineHeight = fe.height;
    // A single line is centred vertically in the box; wrapped text starts at the top and may run
    // below the box.
    double top = multiLine ? b.y : b.y + (b.h - lineHeight) / 2;
    setColor(c);
    for (const std::string& l : lines) {
      cairo_text_extents_t e;
      cairo_text_extents(cr_, l.c_str(), &e);
      // Alignment uses each line's advance: a 40-wide line centred in a 100-wide box at x 0 starts
      // at x 30.
      double x = align == Align::Left ? b.x : align == Align::Centre ? b.x + (b.w - e.x_advance) / 2 : b.x + b.w - e.x_advance;
      // cairo draws text from the baseline, so the ascent is added to the line's top.
      cairo_move_to(cr_, x, top + fe.ascent);
      cairo_show_text(cr_, l.c_str());
      top += lineHeight;
    }
  }

  // A control's own text, shown within its box as the control shows it; noted when the box is
  // too small to show it whole.
  void label(const std::string& utf8, Box b, Rgb c, Align align, bool multiLine = false) {
    cairo_save(cr_);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_clip(cr_);
    text(utf8, b, c, align, multiLine);
    cairo_restore(cr_);
    // The text is always drawn clipped; the measuring below happens only when a clipped list was
    // given.
    if (clipped_ == nullptr || utf8.empty()) return;
    bool cut = false;
    if (multiLine) {
      cairo_font_extents_t fe;
      cairo_font_extents(cr_, &fe);
      // The last line counts as shown when its glyphs above the baseline are.
      const size_t lines = wrap(utf8, b.w).size();
      // With a line height of 16 and an ascent of 12, three lines need 2 × 16 + 12 = 44 pixels, so
      // they count as cut in any box under 43 pixels. A single wrapped line never counts as cut.
      cut = lines > 1 && static_cast<double>(lines - 1) * fe.height + fe.ascent > b.h + 1;
    } else {
      cairo_text_extents_t e;
      cairo_text_extents(cr_, utf8.c_str(), &e);
      // Half a pixel of tolerance keeps rounding from reporting a text that just fits.
      cut = e.x_advance > b.w + 0.5;
    }
    if (cut) clipped_->push_back(std::to_string(controlId_) + ": " + utf8);
  }

  void control(win::Window w, double width, double height) {
    // Kept for label, which tags each clipped text with the id of the control being drawn.
    controlId_ = win::controlId(w);
    std::u16string cls = win::className(w);
    uint32_t st = win::windowStyle(w);
    std::vector<win::DrawCall> drawn = win::drawingLog(w);
    // Fills and object selections alone, as a background erase would make, do not count as the
    // control drawing itself.
    bool drewItself = std::any_of(drawn.begin(), drawn.end(), [](const win::DrawCall& c) {
      return c.op != win::DrawOp::FillRect && c.op != win::DrawOp::SelectObject;
    });
    bool ownerDrawn = (cls == win::kButtonClass && (st & win::button::KindMask) == win::button::OwnerDraw) ||
                      (cls == win::kStaticClass && (st & win::static_control::KindMask) == win::static_control::OwnerDraw);
    if (ownerDrawn || drewItself) {
      replay(w, drawn);
      return;
    }
    // A control in a disabled parent is drawn grey too, but only the direct parent is checked.
    bool enabled = win::isWindowEnabled(w) && win::isWindowEnabled(win::parentOf(w));
    Rgb ink = enabled ? kText : kGreyText;
    std::string label = win::utf8(win::windowText(w));
    Box all{0, 0, width, height};
    if (cls == win::kDialogClass) {
      fill(all, kFace);
    } else if (cls == win::kButtonClass) {
      button(w, st, all, label, ink);
    } else if (cls == win::kStaticClass) {
      staticControl(st, all, label, ink);
    } else if (cls == win::kEditClass) {
      fill(all, enabled ? kWhite : kFace);
      frame(all, win::focusWindow() == w ? kAccent : kBorder);
      text(label, {4, 0, width - 8, height}, ink, (st & win::edit::Right) ? Align::Right : Align::Left);
    } else if (cls == win::kListBoxClass) {
      listBox(w, all, ink);
    } else if (cls == win::kHtmlViewClass) {
      htmlView(w, all);
    } else if (cls == win::kComboBoxClass) {
      fill(all, enabled ? kWhite : kFace);
      frame(all, kBorder);
      const double textLeft = 4 + comboPicture(w, height);
      // this-> is needed because the local string named label hides the member function.
      this->label(label, {textLeft, 0, width - 20 - textLeft, height}, ink, Align::Left);
      text("▼", {width - 20, 0, 18, height}, ink, Align::Centre);
    } else if (cls == win::kTrackbarClass) {
      trackbar(w, all, enabled);
    } else if (cls == win::kUpDownClass) {
      // The up-down control is drawn as an upper and a lower arrow button, each half the height.
      for (int half = 0; half < 2; ++half) {
        Box b{0, half * height / 2, width, height / 2};
        fill(b, kButtonFace);
        frame(b, kButtonBorder);
        text(half == 0 ? "▲" : "▼", b, ink, Align::Centre);
      }
    } else {
      frame(all, kBorder);
    }
  }

  // A static control: an etched line or frame, or a label.
  void staticControl(uint32_t st, Box all, const std::string& caption, Rgb ink) {
    uint32_t kind = st & win::static_control::KindMask;
    if (kind == win::static_control::EtchedHorizontal) {
      line(0, 0.5, all.w, 0.5, kShadow);
      line(0, 1.5, all.w, 1.5, kLight);
    } else if (kind == win::static_control::EtchedFrame) {
      etched(all);
    } else {
      Align align = kind == win::static_control::Center ? Align::Centre
                    : kind == win::static_control::Right ? Align::Right
                                                         : Align::Left;
      // A label paints its box first, so that one standing on a frame's line as its title
      // breaks the line.
      fill(all, kFace);
      // Static labels wrap, so whether they are cut is judged by their line count rather than
      // their width.
      label(caption, all, ink, align, true);
    }
  }

  // The picture of the combo's selected row at its left end; answers the room it took.
  double comboPicture(win::Window w, double height) {
    // The image list comes back in the message result. With no list, no item or no image entry,
    // the call takes no room and the text starts at x 4.
    auto images = reinterpret_cast<win::ImageList>(win::sendMessage(w, win::combo_box::GetImageList));
    win::ComboItem item;
    item.index = static_cast<int32_t>(win::sendMessage(w, win::combo_box::GetCurrentSelection));
    win::ImageEntry entry;
    if (!images || win::sendMessage(w, win::combo_box::GetItem, 0, reinterpret_cast<win::LParam>(&item)) == 0 ||
        !win::imageListEntry(images, item.image, entry))
      return 0;
    const double top = std::max(0.0, (height - entry.bitmap.height) / 2);
    picture(entry.bitmap, {2, top, static_cast<double>(entry.bitmap.width), static_cast<double>(entry.bitmap.height)},
            entry.masked ? &entry.mask : nullptr);
    // The room taken is the picture's width plus its 2-pixel left inset.
    return entry.bitmap.width + 2;
  }

  void button(win::Window w, uint32_t st, Box all, const std::string& label, Rgb ink) {
    uint32_t kind = st & win::button::KindMask;
    auto check = static_cast<uint32_t>(win::sendMessage(w, win::button::GetCheck));
    if (kind == win::button::CheckBox || kind == win::button::AutoCheckBox || kind == win::button::Radio ||
        kind == win::button::AutoRadio) {
      // The box or circle is a fixed 13 pixels, centred vertically; the label starts 5 pixels to
      // its right.
      double size = 13, top = (all.h - size) / 2;
      bool radio = kind == win::button::Radio || kind == win::button::AutoRadio;
      fill(all, kFace);
      setColor(kWhite);
      // Offsets of half a pixel put the 1-pixel border on pixel centres, so it is not smeared over
      // two pixels.
      if (radio)
        cairo_arc(cr_, size / 2, top + size / 2, size / 2 - 0.5, 0, 2 * std::numbers::pi);
      else
        cairo_rectangle(cr_, 0.5, top + 0.5, size - 1, size - 1);
      // fill_preserve keeps the path, so the same outline is then stroked in the border colour.
      cairo_fill_preserve(cr_);
      setColor(kBorder);
      cairo_set_line_width(cr_, 1);
      cairo_stroke(cr_);
      if (check == win::button::Checked) {
        setColor(ink);
        if (radio) {
          cairo_arc(cr_, size / 2, top + size / 2, 3, 0, 2 * std::numbers::pi);
          cairo_fill(cr_);
        } else {
          cairo_set_line_width(cr_, 2);
          cairo_move_to(cr_, 3, top + 7);
          cairo_line_to(cr_, 5.5, top + 10);
          cairo_line_to(cr_, 10, top + 3.5);
          cairo_stroke(cr_);
        }
      }
      this->label(label, {size + 5, 0, all.w - size - 5, all.h}, ink, Align::Left);
      return;
    }
    if (kind == win::button::GroupBox) {
      // The group box's lines start 8 pixels down, level with the middle of its title.
      line(0.5, 8, 0.5, all.h - 0.5, kShadow);
      line(0.5, all.h - 0.5, all.w - 0.5, all.h - 0.5, kShadow);
      line(all.w - 0.5, 8, all.w - 0.5, all.h - 0.5, kShadow);
      line(0.5, 8, all.w - 0.5, 8, kShadow);
      cairo_text_extents_t e;
      cairo_text_extents(cr_, label.c_str(), &e);
      // The face colour painted behind the title breaks the top line over the title's width, with
      // 3 pixels of margin on each side.
      fill({6, 0, e.x_advance + 6, 16}, kFace);
      this->label(label, {9, 0, all.w - 12, 16}, ink, Align::Left);
      return;
    }
    bool pushed = win::sendMessage(w, win::button::GetState) & win::button::StatePushed;
    bool isDefault = kind == win::button::DefaultPush;
    fill(all, pushed ? kShadow : kButtonFace);
    // A default button gets a 2-pixel accent frame; focus alone gives a 1-pixel accent frame.
    frame(all, isDefault || win::focusWindow() == w ? kAccent : kButtonBorder, isDefault ? 2 : 1);
    this->label(label, all, ink, Align::Centre);
  }

  // The page as a browser lays it out plainly: the title's heading large and bold, sub-headings
  // bold, list items with a bullet, links in the accent colour, every block wrapped to the width,
  // from the block scrolled to the top; a scroll bar on the right while the page does not fit.
  void htmlView(win::Window w, Box all) {
    fill(all, kWhite);
    const win::HtmlPage page = win::htmlPage(w);
    // A negative top block counts as block 0.
    const size_t top = static_cast<size_t>(std::max(0, win::htmlTopBlock(w)));
    constexpr double kMargin = 10, kBar = 12;
    double y = kMargin;
    size_t shown = top;
    // The start is capped at the block count, so a top block past the end shows no blocks instead
    // of reading out of range.
    for (const win::HtmlBlock& block : std::span(page.blocks).subspan(std::min(top, page.blocks.size()))) {
      const bool heading = block.kind == win::HtmlBlock::Kind::Heading;
      const bool bold = heading || block.kind == win::HtmlBlock::Kind::Subheading;
      const double indent = block.kind == win::HtmlBlock::Kind::Item ? 14 : 0;
      cairo_save(cr_);
      cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr_, heading ? fontPixels_ * 1.4 : fontPixels_);
      cairo_font_extents_t fe;
      cairo_font_extents(cr_, &fe);
      // A bold block after the first gets extra space above it, 0.4 of its line height.
      if (bold && y > kMargin) y += fe.height * 0.4;
      // The text box leaves room for the margins on both sides, the scroll bar and the bullet
      // indent.
      const Box box{kMargin + indent, y, all.w - 2 * kMargin - kBar - indent, all.h};
      // The block is wrapped here as well so that y advances by the same number of lines that text
      // draws.
      const std::vector<std::string> lines = wrap(block.text, box.w);
      if (indent > 0) text("・", {kMargin, y, indent, fe.height}, kText, Align::Left);
      text(block.text, box, block.link >= 0 ? kAccent : kText, Align::Left, true);
      y += fe.height * static_cast<double>(lines.size()) + fe.height * (heading ? 0.5 : 0.3);
      cairo_restore(cr_);
      // A block that runs past the bottom is drawn but not counted as shown, so the scroll bar
      // appears whenever any block is cut off.
      if (y > all.h) break;
      ++shown;
    }
    if (top > 0 || shown < page.blocks.size()) {
      // The thumb spans the blocks in view, at the place of the first.
      const double count = static_cast<double>(page.blocks.size()), track = all.h - 2;
      fill({all.w - kBar - 1, 1, kBar, track}, kFace);
      // With 20 blocks, top 5, 4 shown and a track of 200, the thumb starts at 1 + 50 and is 40
      // pixels tall; it is never under 8 pixels.
      fill({all.w - kBar, 1 + track * static_cast<double>(top) / count, kBar - 2,
            std::max(8.0, track * static_cast<double>(std::max<size_t>(1, shown - top)) / count)},
           kShadow);
    }
    frame(all, kBorder);
  }

  void listBox(win::Window w, Box all, Rgb ink) {
    fill(all, kWhite);
    auto count = win::sendMessage(w, win::list_box::GetCount);
    auto top = win::sendMessage(w, win::list_box::GetTopIndex);
    // Without a multiple or extended selection style, the current selection is the one selected
    // row; otherwise each row is asked in turn.
    bool single = !(win::windowStyle(w) & (win::list_box::MultipleSelection | win::list_box::ExtendedSelection));
    auto current = win::sendMessage(w, win::list_box::GetCurrentSelection);
    for (auto row = top; row < count; ++row) {
      // Rows have a fixed height counted from the top index, and drawing stops at the first row
      // that starts below the box.
      double y = static_cast<double>(row - top) * win::kListItemHeight;
      if (y > all.h) break;
      auto length = win::sendMessage(w, win::list_box::GetTextLength, static_cast<win::WParam>(row));
      // The buffer holds the text length plus a terminator for GetText and is then cut back to the
      // length; a negative length gives an empty row.
      std::u16string rowText(static_cast<size_t>(std::max<win::LResult>(0, length)) + 1, u'\0');
      win::sendMessage(w, win::list_box::GetText, static_cast<win::WParam>(row), reinterpret_cast<win::LParam>(rowText.data()));
      rowText.resize(static_cast<size_t>(std::max<win::LResult>(0, length)));
      bool selected = single ? row == current : win::sendMessage(w, win::list_box::GetSelected, static_cast<win::WParam>(row)) > 0;
      if (selected) fill({1, y, all.w - 2, win::kListItemHeight}, kAccent);
      text(win::utf8(rowText), {4, y, all.w - 8, win::kListItemHeight}, selected ? kWhite : ink, Align::Left);
    }
    frame(all, kBorder);
  }

  void trackbar(win::Window w, Box all, bool enabled) {
    win::Rect thumb{};
    // The thumb rectangle comes from the control itself, so the knob is drawn where the control
    // places it.
    win::sendMessage(w, win::trackbar::GetThumbRect, 0, reinterpret_cast<win::LParam>(&thumb));
    bool vertical = win::windowStyle(w) & win::trackbar::Vertical;
    if (vertical) {
      // The groove is 4 pixels wide along the middle and stops half a thumb width short of each
      // end.
      fill({all.w / 2 - 2, win::kTrackbarThumbWidth / 2.0, 4, all.h - win::kTrackbarThumbWidth}, kShadow);
    } else {
      fill({win::kTrackbarThumbWidth / 2.0, all.h / 2 - 2, all.w - win::kTrackbarThumbWidth, 4}, kShadow);
    }
    // A horizontal knob is narrowed by 3 pixels at top and bottom.
    Box knob{static_cast<double>(thumb.left), static_cast<double>(thumb.top) + (vertical ? 0 : 3),
             static_cast<double>(thumb.width()), static_cast<double>(thumb.height()) - (vertical ? 0 : 6)};
    fill(knob, enabled ? kAccent : kShadow);
  }

  // ---- what owner-drawn controls drew ----

  void replay(win::Window w, const std::vector<win::DrawCall>& calls) {
    cairo_save(cr_);
    win::Rect region{};
    // For a window with a region, drawing is clipped to the ellipse inscribed in the region's
    // bounding box.
    if (win::regionBox(win::windowRegion(w), region)) {
      cairo_save(cr_);
      cairo_translate(cr_, (region.left + region.right) / 2.0, (region.top + region.bottom) / 2.0);
      cairo_scale(cr_, std::max(1, region.width()) / 2.0, std::max(1, region.height()) / 2.0);
      cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
      // The inner restore undoes the scaling but keeps the path, so the clip is the ellipse in
      // unscaled coordinates.
      cairo_restore(cr_);
      cairo_clip(cr_);
    }
    for (const win::DrawCall& c : calls) drawCall(c);
    cairo_restore(cr_);
  }

  // Fills with the brush and strokes with the pen of the call, as a shape would be drawn.
  void paintShape(const win::DrawCall& c) {
    // A hollow brush gives an outline only, and a null pen or zero width gives a fill only; the
    // path is cleared after either.
    if (!c.brush.hollow) {
      setColor(fromColor(c.brush.color));
      cairo_fill_preserve(cr_);
    }
    if (c.pen.style != win::PenStyle::Null && c.pen.width > 0) {
      setColor(fromColor(c.pen.color));
      cairo_set_line_width(cr_, c.pen.width);
      cairo_stroke_preserve(cr_);
    }
    cairo_new_path(cr_);
  }

  void drawCall(const win::DrawCall& c) {
    const win::Rect& r = c.rect;
    Box box{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width()),
            static_cast<double>(r.height())};
    switch (c.op) {
      case win::DrawOp::FillRect:
        fill(box, fromColor(c.color));
        break;
      case win::DrawOp::FrameRect:
        frame(box, fromColor(c.color));
        break;
      case win::DrawOp::DrawEdge: {
        // The outer edge flags are read from the upper 16 bits of flags, and a sunken outer edge
        // swaps the shadow and light colours.
        bool sunken = ((c.flags >> 16) & win::edge::SunkenOuter) != 0;
        Rgb topLeft = sunken ? kShadow : kLight, bottomRight = sunken ? kLight : kShadow;
        line(box.x + 0.5, box.y + 0.5, box.x + box.w - 0.5, box.y + 0.5, topLeft);
        line(box.x + 0.5, box.y + 0.5, box.x + 0.5, box.y + box.h - 0.5, topLeft);
        line(box.x + 0.5, box.y + box.h - 0.5, box.x + box.w - 0.5, box.y + box.h - 0.5, bottomRight);
        line(box.x + box.w - 0.5, box.y + 0.5, box.x + box.w - 0.5, box.y + box.h - 0.5, bottomRight);
        break;
      }
      case win::DrawOp::Ellipse:
        cairo_save(cr_);
        cairo_translate(cr_, box.x + box.w / 2, box.y + box.h / 2);
        // A unit circle scaled by half the box's size gives the ellipse; the minimum of 1 keeps
        // the scale non-zero for an empty box.
        cairo_scale(cr_, std::max(1.0, box.w) / 2, std::max(1.0, box.h) / 2);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr_);
        paintShape(c);
        break;
      case win::DrawOp::Rectangle:
        // The outline is inset by half a pixel, so a 1-pixel pen lands inside the rectangle.
        cairo_rectangle(cr_, box.x + 0.5, box.y + 0.5, box.w - 1, box.h - 1);
        paintShape(c);
        break;
      case win::DrawOp::Line:
        line(r.left, r.top, r.right, r.bottom, fromColor(c.pen.color));
        break;
      case win::DrawOp::Polygon:
        // The first point starts the path and each later point extends it; close_path joins the
        // last point back to the first.
        for (size_t i = 0; i < c.points.size(); ++i)
          (i == 0 ? cairo_move_to : cairo_line_to)(cr_, c.points[i].x, c.points[i].y);
        cairo_close_path(cr_);
        paintShape(c);
        break;
      case win::DrawOp::Text:
        text(win::utf8(c.text), box, fromColor(c.color), Align::Left);
        break;
      case win::DrawOp::StretchBlt:
        picture(c.bitmap, box, nullptr);
        break;
      // Other operations, such as SelectObject, draw nothing when replayed.
      default:
        break;
    }
  }

  // The picture scaled into the box; pixels of the mask colour, when given, are not drawn.
  void picture(const win::BitmapInfo& bitmap, Box into, const win::Color* mask) {
    // The bitmap is looked up as a resource of its module and decoded as PNG.
    auto data = win::findResource(bitmap.module, win::ResourceKind::Bitmap, bitmap.resourceId);
    if (!data || into.w <= 0 || into.h <= 0) return;
    struct Reader {
      std::span<const unsigned char> bytes;
      size_t at = 0;
    } reader{*data};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          // A read past the end of the resource stops decoding with a read error, and the status
          // check below then draws nothing.
          if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
          std::memcpy(out, r->bytes.data() + r->at, length);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // A failed decode still yields a surface in an error state, which is destroyed below like any
    // other.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
      if (mask) {
        cairo_surface_t* keyed = withoutMaskColour(image, *mask);
        cairo_surface_destroy(image);
        image = keyed;
      }
      cairo_save(cr_);
      cairo_rectangle(cr_, into.x, into.y, into.w, into.h);
      cairo_clip(cr_);
      cairo_translate(cr_, into.x, into.y);
      // Scaling by box size over image size stretches the picture to fill the box: a 16-pixel
      // image in a 32-pixel box is scaled by 2.
      cairo_scale(cr_, into.w / cairo_image_surface_get_width(image), into.h / cairo_image_surface_get_height(image));
      cairo_set_source_surface(cr_, image, 0, 0);
      cairo_paint(cr_);
      cairo_restore(cr_);
    }
    cairo_surface_destroy(image);
  }

  // A copy of the picture with an alpha channel, pixels of the mask colour left out.
  static cairo_surface_t* withoutMaskColour(cairo_surface_t* image, win::Color mask) {
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    cairo_surface_t* keyed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(keyed);
    // Painting onto an ARGB32 surface turns the decoded image into 32-bit pixels before the raw
    // pixel data is read.
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // cairo needs a flush before its pixel data is touched directly and mark_dirty afterwards.
    cairo_surface_flush(keyed);
    // The mask colour as an opaque pixel in cairo's native ARGB32 word; only fully opaque matches
    // become transparent.
    const uint32_t key = 0xFF000000u | (win::redOf(mask) << 16) | (win::greenOf(mask) << 8) | win::blueOf(mask);
    unsigned char* data = cairo_image_surface_get_data(keyed);
    const int stride = cairo_image_surface_get_stride(keyed);
    for (int y = 0; y < height; ++y) {
      // Rows are stride bytes apart, and a stride can be more than four times the width.
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x)
        if (row[x] == key) row[x] = 0;
    }
    cairo_surface_mark_dirty(keyed);
    return keyed;
  }

  cairo_t* cr_;
  double fontPixels_;
  // Borrowed from the caller; null means clipped texts are not collected.
  std::vector<std::string>* clipped_;
  int32_t controlId_ = 0;
};

// Paints what waits for its paint, parents first, so that owner-drawn controls have drawn.
void paintPending(win::Window w) {
  // The recursion covers every descendant, visible or not.
  win::updateWindow(w);
  for (win::Window child : win::childrenOf(w)) paintPending(child);
}

}  // namespace

namespace {

// A control as a fault names it: its id, or the text of a label that has none.
std::string controlName(win::Window w) {
  const int32_t id = win::controlId(w);
  // An id of 0 or less, or 0xFFFF, counts as no id, and the control's text is quoted instead, as
  // in "Name:".
  if (id > 0 && id != 0xFFFF) return std::to_string(id);
  std::string quoted = "\"";
  quoted += win::utf8(win::windowText(w));
  return quoted += '"';
}

// A group box, or an etched frame drawn as one: lines around controls.
bool isGroupBox(win::Window w) {
  const uint32_t st = win::windowStyle(w);
  return (win::className(w) == win::kButtonClass && (st & win::button::KindMask) == win::button::GroupBox) ||
         (win::className(w) == win::kStaticClass &&
          (st & win::static_control::KindMask) == win::static_control::EtchedFrame);
}

bool intersect(const win::Rect& a, const win::Rect& b) {
  // Rectangles are half-open, so two that only share an edge do not intersect.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool within(const win::Rect& inner, const win::Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The height of a group box's top line above its top edge; a frame's line is its edge.
int32_t topLine(win::Window box) { return win::className(box) == win::kButtonClass ? 8 : 0; }

// Whether the control lies inside the group box's lines, or stands on one of them on purpose, its
// middle on the line: a title on the top line, a point of a reference-point box on its corners.
bool inGroupBox(const win::Rect& control, win::Window box, const win::Rect& rect) {
  const win::Rect lines{rect.left, rect.top + topLine(box), rect.right - 1, rect.bottom - 1};
  if (within(control, {lines.left + 1, lines.top + 1, lines.right, lines.bottom})) return true;
  // Middles and lines doubled, so that a middle between two pixels is exact.
  const auto onLine = [](int32_t sum, int32_t line) { return std::abs(sum - 2 * line) <= 4; };
  const int32_t w = control.width(), h = control.height();
  const int32_t rows = control.top + control.bottom, columns = control.left + control.right;
  // A control on a horizontal line may stick out past either end by up to its own width, as a
  // corner point does.
  const bool acrossRows = (onLine(rows, lines.top) || onLine(rows, lines.bottom)) && control.left >= lines.left - w &&
                          control.right <= lines.right + w;
  const bool acrossColumns =
      (onLine(columns, lines.left) || onLine(columns, lines.right)) && control.top >= lines.top - h &&
      control.bottom <= lines.bottom + h;
  return acrossRows || acrossColumns;
}

// The layout faults of the visible children of `w` and of their children: two controls with one
// id, a control that runs past the edge of its window, one over another, or one across the lines
// of a group box. A control wholly outside its window is not drawn and not counted.
void findLayoutFaults(win::Window w, std::vector<std::string>& faults) {
  const win::Rect client = win::clientRect(w);
  std::vector<std::pair<win::Window, win::Rect>> shown;
  std::vector<int32_t> ids;
  for (win::Window child : win::childrenOf(w)) {
    const int32_t id = win::controlId(child);
    // Controls with no id and dialogs are left out of the id check; hidden controls are still
    // checked for duplicate ids.
    if (id > 0 && id != 0xFFFF && !win::isDialog(child)) {
      if (std::find(ids.begin(), ids.end(), id) != ids.end())
        faults.push_back(std::to_string(id) + " is the id of two controls");
      ids.push_back(id);
    }
    if (!(win::windowStyle(child) & win::style::Visible)) continue;
    const win::Rect r = win::rectInParent(child);
    // Empty controls and controls wholly outside the window are skipped, along with their
    // children.
    if (r.width() <= 0 || r.height() <= 0 || !intersect(r, client)) continue;
    if (!within(r, client)) faults.push_back(controlName(child) + " runs past the edge of its window");
    shown.emplace_back(child, r);
    // The search is depth-first, so a control's own faults come right after its overflow fault,
    // before its later siblings are looked at.
    findLayoutFaults(child, faults);
  }
  // Each pair of visible siblings is checked once; controls in different windows are never
  // compared.
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const auto& [a, ra] = shown[i];
      const auto& [b, rb] = shown[j];
      if (!intersect(ra, rb)) continue;
      const bool groupA = isGroupBox(a), groupB = isGroupBox(b);
      if (!groupA && !groupB) {
        faults.push_back(controlName(a) + " overlaps " + controlName(b));
      } else if (groupA && !inGroupBox(rb, a, ra) && !(groupB && inGroupBox(ra, b, rb))) {
        // When both controls are group boxes, a crossing is reported only if neither lies within
        // the other's lines.
        faults.push_back(controlName(b) + " crosses the lines of the group box " + controlName(a));
      } else if (!groupA && !inGroupBox(ra, b, rb)) {
        // Here only b is a group box, so a is checked against b's lines.
        faults.push_back(controlName(a) + " crosses the lines of the group box " + controlName(b));
      }
    }
  }
}

// The window and its children drawn on a fresh surface at `scale`; null for no window.
cairo_surface_t* paintWindow(win::Window window, double scale, std::vector<std::string>* clipped) {
  doc::releaseFontCachesAtExit();
  paintPending(window);
  win::Rect r = win::clientRect(window);
  // The caption is drawn only when all bits of the caption style are set.
  bool caption = (win::windowStyle(window) & win::style::Caption) == win::style::Caption;
  double top = caption ? kCaptionHeight : 0;
  // The size is the client size times the scale, rounded up and at least 1: a 300 by 200 client
  // with a caption at scale 1.5 gives 450 by 345.
  int width = std::max(1, static_cast<int>(std::ceil(r.width() * scale)));
  int height = std::max(1, static_cast<int>(std::ceil((r.height() + top) * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // Scaling first lets the Painter work in window pixels at any scale.
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, kFace.r, kFace.g, kFace.b);
  cairo_paint(cr);
  win::FontInfo font = win::windowFont(window);
  // Font points become pixels at 96 per inch, with 9 points when the window reports none; 9 points
  // gives 12 pixels.
  Painter painter(cr, (font.points > 0 ? font.points : 9) * 96.0 / 72.0, clipped);
  if (caption) painter.caption(win::windowText(window), r.width());
  painter.window(window, 0, top);
  // The surface outlives its context and is the caller's to destroy.
  cairo_destroy(cr);
  return surface;
}

}  // namespace

bool renderWindowPng(win::Window window, const std::filesystem::path& file, double scale, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!win::isWindow(window)) return fail("no such window");
  // The test is written as a positive range check so that a NaN scale is rejected too.
  if (!(scale > 0 && scale <= 8)) return fail("the scale must be above 0 and at most 8");
  std::vector<std::string> faults;
  // Clipped labels are recorded while painting and layout faults are appended after, so the list
  // keeps that order.
  cairo_surface_t* surface = paintWindow(window, scale, &faults);
  findLayoutFaults(window, faults);
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  // A failed encoding writes no file.
  if (status != CAIRO_STATUS_SUCCESS) return fail(file.string() + ": " + cairo_status_to_string(status));
  try {
    io::writeFileAtomically(file, png);
  } catch (const io::FileError& e) {
    return fail(e.what());
  }
  // The file is written even when there are faults, so the picture can be looked at; the call
  // still fails and lists the faults joined by semicolons.
  if (!faults.empty()) {
    std::string listed;
    for (const std::string& fault : faults) listed += (listed.empty() ? "" : "; ") + fault;
    return fail(file.string() + " shows a window drawn wrong: " + listed);
  }
  return true;
}

std::vector<std::string> layoutFaults(win::Window window) {
  std::vector<std::string> faults;
  if (!win::isWindow(window)) return faults;
  // The painting at scale 1 only collects the clipped labels, and its surface is thrown away.
  cairo_surface_destroy(paintWindow(window, 1.0, &faults));
  findLayoutFaults(window, faults);
  return faults;
}

bool renderTemplatePng(const win::DialogTemplate& tmpl, const std::filesystem::path& file, double scale,
                       std::string* error) {
  // The dialog is made with no owner and the default dialog procedure only to be drawn, and it is
  // destroyed whatever the result.
  win::Window dialog = win::createDialogFromTemplate(tmpl, nullptr, nullptr, win::defDialogProc, 0);
  if (!dialog) {
    if (error) *error = "the template makes no dialog";
    return false;
  }
  bool ok = renderWindowPng(dialog, file, scale, error);
  win::destroyWindow(dialog);
  return ok;
}

}  // namespace host::ui
