// The record of one art in the document's table, private to the document's files: what every art
// holds in place, its extras (what only some art carries) and its path style, shared with the equal
// styles of other paths.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "platform/host/doc/document.h"
#include "platform/host/doc/id_map.h"
#include "platform/host/doc/path_points.h"

namespace host::doc {

using Id = uint64_t;

// What only some art carries, kept out of the records of the many plain paths and groups.
struct ArtExtras : Counted {
  std::string name;
  // Plug-in art: its edit and result groups have the plug-in art as parent but are not its children.
  Id editGroup = 0, resultGroup = 0;
  std::string pluginGroup;  // plug-in art
  PluginData data;          // plug-in art
  Id symbol = 0;            // symbol instances
  sdk::RealMatrix matrix;   // symbol instances and images
  std::shared_ptr<const Image> image;     // images: never changed in place, so copies share it
  std::shared_ptr<const TextFrame> text;  // text frames: the same
  Dictionary dictionary;
  std::map<std::string, Tag> tags;
  std::vector<EffectInstance> effects;  // the art's live effects, applied in order
  Id liveResult = 0;  // the group showing the effects' result: its parent is the art, it is no child
  // The record's links whose ids take more than 32 bits, by ArtRecord::Link.
  std::array<Id, 5> wideLinks{};
};

// A record's extras, absent until written. Copies of a record share them until one is written,
// so that the many copies of a named path hold its name once.
inline const ArtExtras kNoExtras;

class ExtrasSlot {
 public:
  const ArtExtras& get() const { return extras_ ? *extras_ : kNoExtras; }
  bool has() const { return bool(extras_); }
  ArtExtras& forWrite() {
    if (!extras_) extras_ = Shared<ArtExtras>::make();
    else if (extras_.useCount() > 1) extras_ = Shared<ArtExtras>::make(*extras_);
    return *extras_;
  }

 private:
  Shared<ArtExtras> extras_;  // never written while shared
};

struct CountedStyle : Counted {
  explicit CountedStyle(const PathStyle& style) : style(style) {}
  PathStyle style;
};

// A path's style. Documents hold many paths in a handful of styles, so paths share equal styles
// (see RecentStyles) and copies of a record share their style; none is ever changed in place.
class SharedStyle {
 public:
  const PathStyle& get() const { return style_->style; }  // a path gets its style when it is made
  void set(Shared<const CountedStyle> style) { style_ = std::move(style); }

 private:
  Shared<const CountedStyle> style_;
};

// The styles last given to paths, for the next paths of an equal style to share. A filter gives
// each of its steps a style (a trail's colours) and each source path the same steps again, so the
// table holds more styles than a run of steps usually has; a hash of the paint finds the candidates.
class RecentStyles {
 public:
  // A style equal to `style`: one shared before, else a new one, which `check(style)` may refuse
  // first by throwing. Every style kept passed it, so an equal one needs no check.
  template <typename Check>
  Shared<const CountedStyle> share(const PathStyle& style, const Check& check) {
    // A reader gives many paths in a row the same style: the one shared last is asked first.
    if (const Known& last = styles_[last_]; last.style && last.style->style == style) return last.style;
    const std::size_t hash = paintHash(style);
    for (std::size_t i = 0; i < styles_.size(); ++i)
      if (styles_[i].style && styles_[i].hash == hash && styles_[i].style->style == style) {
        last_ = i;
        return styles_[i].style;
      }
    check(style);
    last_ = next_++ % styles_.size();
    styles_[last_] = {hash, Shared<const CountedStyle>::make(style)};
    return styles_[last_].style;
  }

 private:
  struct Known {
    std::size_t hash = 0;
    Shared<const CountedStyle> style;
  };
  // Equal styles hash alike: the hash reads only what operator== compares.
  static std::size_t paintHash(const PathStyle& style) {
    std::size_t hash = style.fill.color.index() * 31 + style.stroke.color.index();
    // The bits of each number, zero for both zeros, which compare equal.
    const auto mix = [&](double value) {
      hash = (hash ^ (value == 0 ? 0 : std::bit_cast<uint64_t>(value))) * 0x100000001b3u;
    };
    const auto mixColor = [&](const Color& color) {
      if (const auto* c = std::get_if<GrayColor>(&color)) mix(c->gray);
      else if (const auto* c = std::get_if<ThreeColor>(&color)) mix(c->red), mix(c->green), mix(c->blue);
      else if (const auto* c = std::get_if<FourColor>(&color)) mix(c->cyan), mix(c->magenta), mix(c->yellow), mix(c->black);
      else if (const auto* c = std::get_if<CustomColorRef>(&color)) mix(c->tint);
    };
    mixColor(style.fill.color);
    mixColor(style.stroke.color);
    mix(style.fill.opacity);
    mix(style.stroke.opacity);
    mix(style.stroke.width);
    return hash;
  }

  std::array<Known, 64> styles_;
  std::size_t next_ = 0;
  std::size_t last_ = 0;  // the slot of the style shared last
};

// The links to other art are held in 32 bits each, as a document's ids are: a copy's record is
// read by every walk over a filter's copies, which pay for its every byte. An id past them (a
// process that made four billion arts) is held in the extras instead.
struct ArtRecord : Counted, Pooled<ArtRecord> {
  explicit ArtRecord(ArtType type) : type(type) {
    if (type == ArtType::kPath) ::new (&contents_.path) PathParts();
    else contents_.children = {};
  }
  ArtRecord(const ArtRecord& other)
      : Counted(other), type(other.type), clipGroup(other.clipGroup), closed(other.closed),
        attributes(other.attributes), links_(other.links_), order(other.order), opacity(other.opacity),
        extras(other.extras) {
    if (type == ArtType::kPath) ::new (&contents_.path) PathParts(other.contents_.path);
    else contents_.children = other.contents_.children;
  }
  ArtRecord& operator=(const ArtRecord&) = delete;
  ~ArtRecord() {
    if (type == ArtType::kPath) contents_.path.~PathParts();
  }

  const ArtType type;
  bool clipGroup = false;
  bool closed = false;  // paths
  uint32_t attributes = 0;

 private:
  std::array<uint32_t, 3> links_{};  // parent, prev, next, beside the fields above in one word

 public:
  uint64_t order = 0;  // its place among its siblings: grows from the first child to the last
  double opacity = 1;
  ExtrasSlot extras;

  bool isContainer() const { return type == ArtType::kGroup || type == ArtType::kCompoundPath; }
  bool isImage() const { return type == ArtType::kPlaced || type == ArtType::kRaster; }
  const std::string& name() const { return extras.get().name; }
  Id editGroup() const { return extras.get().editGroup; }
  Id resultGroup() const { return extras.get().resultGroup; }

  Id parent() const { return link(kParent, links_[kParent]); }
  Id prev() const { return link(kPrev, links_[kPrev]); }
  Id next() const { return link(kNext, links_[kNext]); }
  void setParent(Id id) { setLink(kParent, links_[kParent], id); }
  void setPrev(Id id) { setLink(kPrev, links_[kPrev], id); }
  void setNext(Id id) { setLink(kNext, links_[kNext], id); }
  // A container's first and last child (none for other art); set on containers only.
  Id firstChild() const { return isContainer() ? link(kFirst, contents_.children.first) : 0; }
  Id lastChild() const { return isContainer() ? link(kLast, contents_.children.last) : 0; }
  void setFirstChild(Id id) { setLink(kFirst, contents_.children.first, id); }
  void setLastChild(Id id) { setLink(kLast, contents_.children.last, id); }
  // A path's segments and style; paths only.
  const PathPoints& segments() const { return contents_.path.segments; }
  PathPoints& segments() { return contents_.path.segments; }
  const SharedStyle& style() const { return contents_.path.style; }
  SharedStyle& style() { return contents_.path.style; }

 private:
  // The links, by their places in ArtExtras::wideLinks.
  enum Link : uint8_t { kParent, kPrev, kNext, kFirst, kLast };
  // A link that says its id is held in the extras.
  static constexpr uint32_t kWide = UINT32_MAX;

  Id link(Link which, uint32_t held) const { return held != kWide ? held : extras.get().wideLinks[which]; }
  void setLink(Link which, uint32_t& held, Id id) {
    if (id < kWide) [[likely]] {
      held = static_cast<uint32_t>(id);
      return;
    }
    held = kWide;
    extras.forWrite().wideLinks[which] = id;
  }

  struct Children {
    uint32_t first = 0, last = 0;
  };
  struct PathParts {
    PathPoints segments;
    SharedStyle style;
  };
  // Paths hold points and a style, containers children, never both: the many records of a
  // document pay for one.
  union Contents {
    Contents() {}
    ~Contents() {}
    Children children;
    PathParts path;
  } contents_;
};

}  // namespace host::doc
