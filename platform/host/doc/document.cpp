#include "platform/host/doc/document.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <map>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/host/doc/geometry.h"
#include "platform/host/doc/gradient_table.h"
#include "platform/host/doc/id_map.h"
#include "platform/host/doc/name_index.h"
#include "platform/host/doc/path_points.h"

namespace host::doc {

PathStyle defaultPathStyle() {
  PathStyle style;
  style.fillPaint = true;
  style.fill.color = GrayColor{0};
  style.strokePaint = true;
  style.stroke.color = GrayColor{1};
  return style;
}

namespace {

constexpr std::pair<ArtType, const char*> kArtTypeNames[] = {
    {ArtType::kGroup, "group"},           {ArtType::kPath, "path"},
    {ArtType::kCompoundPath, "compound"}, {ArtType::kPluginArt, "plugin"},
    {ArtType::kSymbolInstance, "symbol-instance"},
};

using Id = uint64_t;

// Ids are never reused in a process, so a handle from a closed document or from art that undo took
// away cannot reach other art. A thread takes them from the process's counter in batches: an atomic
// add for each art would wait, every time, for the writes of the art made before it to reach memory.
Id newId() {
  static constexpr Id kBatch = 4096;
  static std::atomic<Id> next{1};
  thread_local Id taken = 0, end = 0;
  if (taken == end) {
    taken = next.fetch_add(kBatch);
    end = taken + kBatch;
  }
  return taken++;
}

template <typename Handle>
Handle toHandle(Id id) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(id));
}
template <typename Handle>
Id toId(Handle handle) {
  return static_cast<Id>(reinterpret_cast<uintptr_t>(handle));
}

// What only some art carries, kept out of the records of the many plain paths and groups.
struct ArtExtras : Counted {
  std::string name;
  // Plug-in art: its edit and result groups have the plug-in art as parent but are not its children.
  Id editGroup = 0, resultGroup = 0;
  std::string pluginGroup;  // plug-in art
  PluginData data;          // plug-in art
  Id symbol = 0;            // symbol instances
  sdk::RealMatrix matrix;   // symbol instances
  Dictionary dictionary;
  std::map<std::string, Tag> tags;
  std::vector<EffectInstance> effects;  // the art's live effects, applied in order
  Id liveResult = 0;  // the group showing the effects' result: its parent is the art, it is no child
};

// A record's extras, absent until written. Copies of a record share them until one is written,
// so that the many copies of a named path hold its name once.
const ArtExtras kNoExtras;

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

struct ArtRecord : Counted, Pooled<ArtRecord> {
  explicit ArtRecord(ArtType type) : type(type) {
    if (type == ArtType::kPath) ::new (&contents_.path) PathParts();
    else contents_.children = {};
  }
  ArtRecord(const ArtRecord& other)
      : Counted(other), type(other.type), clipGroup(other.clipGroup), closed(other.closed),
        attributes(other.attributes), parent(other.parent), prev(other.prev), next(other.next),
        order(other.order), opacity(other.opacity), extras(other.extras) {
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
  Id parent = 0, prev = 0, next = 0;
  uint64_t order = 0;  // its place among its siblings: grows from the first child to the last
  double opacity = 1;
  ExtrasSlot extras;

  bool isContainer() const { return type == ArtType::kGroup || type == ArtType::kCompoundPath; }
  const std::string& name() const { return extras.get().name; }
  Id editGroup() const { return extras.get().editGroup; }
  Id resultGroup() const { return extras.get().resultGroup; }

  // A container's first and last child (none for other art); set on containers only.
  Id firstChild() const { return isContainer() ? contents_.children.first : 0; }
  Id lastChild() const { return isContainer() ? contents_.children.last : 0; }
  void setFirstChild(Id id) { contents_.children.first = id; }
  void setLastChild(Id id) { contents_.children.last = id; }
  // A path's segments and style; paths only.
  const PathPoints& segments() const { return contents_.path.segments; }
  PathPoints& segments() { return contents_.path.segments; }
  const SharedStyle& style() const { return contents_.path.style; }
  SharedStyle& style() { return contents_.path.style; }

 private:
  struct Children {
    Id first = 0, last = 0;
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

struct LayerRecord {
  Id group = 0;
  LayerInfo info;
};

struct SymbolRecord {
  Id id = 0;
  std::string name;
  Id art = 0;
};

// Everything undo restores. The art table and its records are shared between the document and its
// undo snapshots and copied on the first write, so a snapshot costs nothing per art.
struct State {
  IdMap<ArtRecord> arts;
  // Every art whose record has kArtSelected (shown or not), so that a click need not walk the
  // document.
  IdSet selected;
  std::size_t pluginArtCount = 0;  // none: no edit can concern plug-in art
  IdSet withEffects;  // every art with live effects, so that an undo need not walk the document
  std::vector<LayerRecord> layers;  // top first
  Id currentLayer = 0;
  std::vector<SymbolRecord> symbols;
  std::vector<std::pair<Id, CustomColor>> customColors;
  GradientTable gradients;
  sdk::RealRect artboard{0, 0, 612, -792};
  ColorModel colorModel = ColorModel::kThree;
  Shared<const CountedStyle> currentStyle = Shared<const CountedStyle>::make(defaultPathStyle());
};

// Ids in a list, walked as the tables of ids are.
struct IdList {
  std::vector<Id> ids;
  template <typename Visit>
  void forEachId(const Visit& visit) const {
    for (const Id id : ids) visit(id);
  }
};

struct UndoStep {
  State state;
  std::string undoText, redoText;
};

[[noreturn]] void fail(sdk::ErrorCode code, const std::string& what) { throw DocError(code, what); }

// A number the document holds is finite: a file saved with NaN or infinity does not open again,
// so a caller's overflow is refused here, where it shows, rather than in the user's file.
bool isFinite(sdk::RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }
bool isFinite(const sdk::RealMatrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}
bool isFinite(const sdk::RealRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}
bool isFinite(const Color& color) {
  return std::visit(
      [](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, GrayColor>) return std::isfinite(c.gray);
        else if constexpr (std::is_same_v<C, FourColor>)
          return std::isfinite(c.cyan) && std::isfinite(c.magenta) && std::isfinite(c.yellow) && std::isfinite(c.black);
        else if constexpr (std::is_same_v<C, ThreeColor>)
          return std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue);
        else if constexpr (std::is_same_v<C, CustomColorRef>) return std::isfinite(c.tint);
        else if constexpr (std::is_same_v<C, PatternRef>) return isFinite(c.matrix);
        else if constexpr (std::is_same_v<C, GradientRef>)
          return isFinite(c.origin) && std::isfinite(c.angle) && std::isfinite(c.length) && isFinite(c.matrix) &&
                 std::isfinite(c.highlightAngle) && std::isfinite(c.highlightLength);
        else return true;
      },
      color);
}
bool isFinite(const PathStyle& style) {
  const StrokeStyle& stroke = style.stroke;
  return isFinite(style.fill.color) && isFinite(stroke.color) && std::isfinite(style.fill.opacity) &&
         std::isfinite(stroke.opacity) && std::isfinite(stroke.width) &&
         std::isfinite(stroke.dashOffset) && std::isfinite(stroke.miterLimit) &&
         std::all_of(stroke.dash.begin(), stroke.dash.end(), [](double d) { return std::isfinite(d); });
}
bool isFinite(const DictionaryValue& value) {
  const double* real = std::get_if<double>(&value);
  return real == nullptr || std::isfinite(*real);
}
bool isFinite(const Dictionary& dictionary) {
  return std::all_of(dictionary.begin(), dictionary.end(), [](const auto& entry) { return isFinite(entry.second); });
}

// Refuses a value that is not finite with a parameter error.
void requireFinite(bool finite, const char* what) {
  if (!finite) fail(sdk::kBadParameter, std::string(what) + " must be finite");
}
// The checks RecentStyles::share runs on a style it has not kept yet: a caller's style is checked
// there, one made by a change already checked (a transform's) needs none.
void requireFiniteStyle(const PathStyle& style) { requireFinite(isFinite(style), "a path style"); }
void checkedBefore(const PathStyle&) {}

// Adds `style` with its gradient and pattern paint moved by `m` as `paint` asks to `moved`, under
// `id`; adds nothing where nothing it asks for moves (most paths' paint is plain colour, which no
// matrix moves). False when a moved paint's matrix would overflow.
bool movePaint(Id id, const PathStyle& style, const sdk::RealMatrix& m, const PaintToMove& paint,
               std::vector<std::pair<Id, PathStyle>>& moved) {
  const auto movedBy = [&](const Color& color, bool patterns) {
    return (paint.gradients && std::holds_alternative<GradientRef>(color)) ||
           (patterns && std::holds_alternative<PatternRef>(color));
  };
  if (!movedBy(style.fill.color, paint.fillPatterns) && !movedBy(style.stroke.color, paint.strokePatterns)) return true;
  const auto move = [&](Color& color, bool patterns) {
    if (auto* g = std::get_if<GradientRef>(&color); g && paint.gradients) {
      g->matrix = concatMatrices(g->matrix, m);
      return isFinite(g->matrix);
    }
    if (auto* p = std::get_if<PatternRef>(&color); p && patterns) {
      p->matrix = concatMatrices(p->matrix, m);
      return isFinite(p->matrix);
    }
    return true;
  };
  PathStyle result = style;
  if (!move(result.fill.color, paint.fillPatterns) || !move(result.stroke.color, paint.strokePatterns)) return false;
  if (!(result == style)) moved.emplace_back(id, std::move(result));
  return true;
}

}  // namespace

const char* artTypeName(ArtType type) {
  for (const auto& [t, name] : kArtTypeNames)
    if (t == type) return name;
  return "unknown";
}

std::optional<ArtType> artTypeFromName(std::string_view name) {
  for (const auto& [t, n] : kArtTypeNames)
    if (name == n) return t;
  return std::nullopt;
}

struct Document::Impl {
  State state;
  int transactionDepth = 0;
  std::optional<State> transactionStart;
  uint64_t revision = 0;
  uint64_t revisionAtStart = 0;
  std::string pendingUndoText, pendingRedoText;
  bool silent = false;
  std::vector<UndoStep> undoSteps, redoSteps;
  PluginArtObserver observer;
  EffectArtObserver effectObserver;
  int16_t rulerUnits = 3;
  bool guidesShown = true;
  int32_t viewStyle = 2;
  bool edgesShown = true;
  uint64_t redraws = 0;
  RecentStyles recentStyles;
  RecentMoves recentMoves;
  // Where the search for a free gradient name after a stem starts: a hint, not the document's state.
  std::map<std::string, uint64_t, std::less<>> nameHints;
  // Each symbol's place in state.symbols, for findSymbol: a hint, not the document's state.
  mutable std::unordered_map<Id, std::size_t> symbolPlaces;
  // The art of each name, for findArtByName: kept up to date from the art table, undo included.
  mutable NameIndex<ArtRecord> names;

  // ---- Record access
  const ArtRecord* find(Id id) const {
    return state.arts.find(id);
  }
  const ArtRecord& get(Id id) const {
    const ArtRecord* record = find(id);
    if (!record) fail(sdk::kBadHandle, "the art no longer exists");
    return *record;
  }
  const ArtRecord& get(ArtHandle art) const { return get(toId(art)); }
  const ArtRecord& getTyped(ArtHandle art, ArtType type) const {
    const ArtRecord& record = get(art);
    if (record.type != type)
      fail(sdk::kBadParameter, std::string("the art is not a ") + artTypeName(type));
    return record;
  }
  // The record for writing: copied first when an undo snapshot shares it.
  // The reference stays valid across edits of other art until the next snapshot: the nodes above
  // it are this table's own by then, so no later write copies them.
  ArtRecord& edit(Id id) {
    Shared<ArtRecord>* slot = state.arts.findForWrite(id);
    if (!slot) fail(sdk::kBadHandle, "the art no longer exists");
    return own(*slot);
  }
  // The slot of art of `type`, checked but not written yet (own() writes it), so that a call can
  // check its other arguments first and fail without changing anything.
  Shared<ArtRecord>& slotOf(ArtHandle art, ArtType type) {
    Shared<ArtRecord>* slot = state.arts.findForWrite(toId(art));
    if (!slot) fail(sdk::kBadHandle, "the art no longer exists");
    if ((*slot)->type != type) fail(sdk::kBadParameter, std::string("the art is not a ") + artTypeName(type));
    return *slot;
  }
  [[gnu::always_inline]] ArtRecord& own(Shared<ArtRecord>& slot) {
    if (slot.useCount() > 1) copyShared(slot);
    ++revision;
    return *slot;
  }
  [[gnu::noinline]] static void copyShared(Shared<ArtRecord>& slot) { slot = Shared<ArtRecord>::make(*slot); }
  void changed() { ++revision; }

  // ---- Layers and roots
  const LayerRecord* layerRecord(Id group) const {
    for (const auto& layer : state.layers)
      if (layer.group == group) return &layer;
    return nullptr;
  }
  Id rootOf(Id id) const {
    while (Id parent = get(id).parent) id = parent;
    return id;
  }
  bool isSymbolRoot(Id id) const {
    return std::any_of(state.symbols.begin(), state.symbols.end(), [&](const SymbolRecord& s) { return s.art == id; });
  }
  // The edit and result groups belong to their plug-in art; they cannot be moved or removed alone.
  bool isPluginPart(Id id) const {
    Id parent = get(id).parent;
    return parent && get(parent).type == ArtType::kPluginArt;
  }
  bool isAncestorOrSelf(Id ancestor, Id id) const {
    for (; id; id = get(id).parent)
      if (id == ancestor) return true;
    return false;
  }

  // ---- Linking
  void unlink(Id id) {
    const ArtRecord& record = get(id);
    Id parent = record.parent, prev = record.prev, next = record.next;
    if (!parent) return;
    if (prev) edit(prev).next = next; else edit(parent).setFirstChild(next);
    if (next) edit(next).prev = prev; else edit(parent).setLastChild(prev);
    ArtRecord& moved = edit(id);
    moved.parent = moved.prev = moved.next = 0;
  }
  // Links `id` into `parent` before `before` (0: as the last child). Each record concerned is
  // looked up once: filters link copies by the million.
  void link(Id id, Id parent, Id before) { link(id, edit(id), parent, before); }
  // The same for art whose record, this table's own, is at hand: one just made.
  void link(Id id, ArtRecord& record, Id parent, Id before) {
    ArtRecord* below = before ? &edit(before) : nullptr;
    ArtRecord* holder = below ? nullptr : &edit(parent);
    const Id prev = below ? below->prev : holder->lastChild();
    ArtRecord* above = prev ? &edit(prev) : nullptr;
    if (!above && !holder) holder = &edit(parent);
    record.parent = parent;
    record.prev = prev;
    record.next = before;
    if (above) above->next = id;
    else holder->setFirstChild(id);
    if (below) below->prev = id;
    else holder->setLastChild(id);
    // The neighbours' orders bound the art's: 0 and the largest stand for none.
    const uint64_t low = above ? above->order : 0;
    // Art placed again and again just above the last child (a filter's copies above the group it
    // fills) would halve the room there each time and soon respread its old siblings, cold in a
    // large document; the last child, written here anyway, moves up instead.
    if (below && !below->next && below->order - low < 2 * kOrderStep && low < UINT64_MAX - 2 * kOrderStep) {
      record.order = low + kOrderStep;
      below->order = low + 2 * kOrderStep;
      return;
    }
    placeInOrder(record, id, low, below ? below->order : UINT64_MAX);
  }

  // ---- Sibling order, so that the document order of a few arts comes from their ancestors
  // without a walk of their siblings. A linked art takes the middle of the room between its
  // neighbours' orders (a step from the one neighbour at either end); where there is none, the
  // smallest run of siblings around it whose room holds the square of its length is spread evenly
  // again, which rewrites few records on average however the art comes.
  static constexpr uint64_t kOrderStep = uint64_t{1} << 32;

  void placeInOrder(ArtRecord& record, Id id, uint64_t low, uint64_t high) {
    if (high - low < 2) return spreadOrder(id);
    const uint64_t half = (high - low) / 2;
    uint64_t order = low + half;
    if (low != 0 && high == UINT64_MAX) order = low + std::min(kOrderStep, half);
    if (low == 0 && high != UINT64_MAX) order = high - std::min(kOrderStep, half);
    record.order = order;
  }
  void spreadOrder(Id id) {
    Id first = id, last = id;
    std::size_t count = 1;
    for (std::size_t wanted = 2;; wanted *= 2) {
      while (count < wanted) {  // widened on both sides while they last
        const Id before = get(first).prev, after = get(last).next;
        if (!before && !after) break;
        if (before) {
          first = before;
          ++count;
        }
        if (after && count < wanted) {
          last = after;
          ++count;
        }
      }
      const Id before = get(first).prev, after = get(last).next;
      const uint64_t low = before ? get(before).order : 0;
      const uint64_t high = after ? get(after).order : UINT64_MAX;
      const uint64_t gap = (high - low) / (count + 1);
      if (gap <= count && (before || after)) continue;
      uint64_t order = low;
      for (Id art = first;; art = get(art).next) {
        edit(art).order = order += gap;
        if (art == last) return;
      }
    }
  }

  struct Place {
    Id parent = 0;
    Id before = 0;
  };
  // Where art of `type` goes for a paint order and reference.
  Place placement(ArtType type, PaintOrder order, ArtHandle reference) const {
    Place place;
    ArtType parentType = ArtType::kGroup;
    switch (order) {
      case PaintOrder::kAbove:
      case PaintOrder::kBelow: {
        Id ref = toId(reference);
        const ArtRecord& record = get(ref);
        const ArtRecord* holder = record.parent ? &get(record.parent) : nullptr;
        if (!holder || holder->type == ArtType::kPluginArt)
          fail(sdk::kBadParameter, "art cannot be placed beside a layer, symbol or plug-in art group");
        place = {record.parent, order == PaintOrder::kAbove ? ref : record.next};
        parentType = holder->type;
        break;
      }
      case PaintOrder::kInsideOnTop:
      case PaintOrder::kInsideOnBottom: {
        Id container = reference ? toId(reference) : state.currentLayer;
        const ArtRecord& holder = get(container);
        if (!holder.isContainer()) fail(sdk::kBadParameter, "the reference art is not a group");
        place = {container, order == PaintOrder::kInsideOnTop ? holder.firstChild() : 0};
        parentType = holder.type;
        break;
      }
      case PaintOrder::kAboveAll:
        place = {state.currentLayer, get(state.currentLayer).firstChild()};
        break;
      case PaintOrder::kBelowAll:
        place = {state.currentLayer, 0};
        break;
      default:
        fail(sdk::kBadParameter, "unknown paint order");
    }
    // A compound path holds paths, and groups of paths.
    if (parentType == ArtType::kCompoundPath && type != ArtType::kPath && type != ArtType::kGroup)
      fail(sdk::kBadParameter, "a compound path holds only paths and groups");
    return place;
  }

  Id create(ArtType type, Id parent, Id before) {
    auto record = Shared<ArtRecord>::make(type);
    if (type == ArtType::kPath) record->style().set(state.currentStyle);
    return create(std::move(record), parent, before);
  }
  // The same for a record already made.
  Id create(Shared<ArtRecord> record, Id parent, Id before) {
    const ArtType type = record->type;
    ArtRecord& made = *record;  // this table's own: nothing else holds it yet
    Id id = newId();
    state.arts.insert(id, std::move(record));
    changed();
    if (type == ArtType::kPluginArt) ++state.pluginArtCount;
    if (parent) link(id, made, parent, before);
    if (type == ArtType::kPluginArt) attachPluginParts(id, create(ArtType::kGroup, 0, 0), create(ArtType::kGroup, 0, 0));
    return id;
  }
  void attachPluginParts(Id pluginArt, Id editGroup, Id resultGroup) {
    edit(editGroup).parent = pluginArt;
    edit(resultGroup).parent = pluginArt;
    ArtRecord& plugin = edit(pluginArt);
    plugin.extras.forWrite().editGroup = editGroup;
    plugin.extras.forWrite().resultGroup = resultGroup;
  }

  // A deep copy of `source`, linked nowhere yet (so that a copy placed inside its own source is
  // not copied again). Iterative: documents may nest deeper than the call stack. Art is copied in
  // document order, a container's children before its plug-in parts, each source record read once
  // (the next sibling taken as it is copied), so a copy of a large group reads its source once.
  // A `look` is the copy a live result holds: it shows the art as it is shown, each art inside
  // that has a live result copied as that result's look, without effects (a plug-in art's edit
  // group, which is not shown, is copied as it is), and nothing in it is selected.
  Id clone(Id source, bool look = false) {
    // A container being copied: the source children left to copy into `owner`, then its parts.
    struct Level {
      Id next, owner, editGroup, resultGroup;
      bool shown;  // copied as shown
    };
    std::vector<Level> levels;
    // Source records are read, never written, while their copies are made.
    const auto enter = [&](const ArtRecord& record, Id copy, bool shown) {
      if (record.firstChild() || record.editGroup())
        levels.push_back(
            {record.firstChild(), copy, record.editGroup(), record.editGroup() ? record.resultGroup() : 0, shown});
    };
    const Id top = copyRecord(get(source), look, look);
    enter(get(source), top, look);
    while (!levels.empty()) {
      Level& level = levels.back();
      const Id owner = level.owner;
      const bool shown = level.shown;
      if (const Id child = level.next) {
        const ArtRecord& member = get(child);
        level.next = member.next;
        const ArtRecord& from = shown ? shownAs(member) : member;
        const Id copy = copyRecord(from, look, shown);
        link(copy, owner, 0);
        enter(from, copy, shown);
        continue;
      }
      const bool isEdit = level.editGroup != 0;
      const Id part = isEdit ? std::exchange(level.editGroup, 0) : std::exchange(level.resultGroup, 0);
      if (!part) {
        levels.pop_back();
        continue;
      }
      const ArtRecord& from = get(part);
      const Id copy = copyRecord(from, look, shown && !isEdit);
      edit(copy).parent = owner;
      ArtExtras& extras = edit(owner).extras.forWrite();
      (isEdit ? extras.editGroup : extras.resultGroup) = copy;
      enter(from, copy, shown && !isEdit);
    }
    return top;
  }
  // What the art shows: the look its live result holds, or the art itself when it has none.
  const ArtRecord& shownAs(const ArtRecord& art) const {
    const Id result = art.extras.get().liveResult;
    const ArtRecord* group = result ? find(result) : nullptr;
    return group && group->firstChild() ? get(group->firstChild()) : art;
  }
  // One record copied, unlinked and without plug-in parts; unselected for a look, and without
  // effects where the look shows it.
  Id copyRecord(const ArtRecord& source, bool look = false, bool shown = false) {
    Id id = newId();
    auto record = Shared<ArtRecord>::make(source);
    record->parent = record->prev = record->next = 0;
    if (record->isContainer()) record->setFirstChild(0), record->setLastChild(0);
    // A copy's plug-in parts are copied after it, and its live result is made anew from the copy.
    const ArtExtras& extras = record->extras.get();
    const bool dropEffects = shown && !extras.effects.empty();
    if (extras.editGroup || extras.resultGroup || extras.liveResult || dropEffects) {
      ArtExtras& own = record->extras.forWrite();
      own.editGroup = own.resultGroup = own.liveResult = 0;
      if (dropEffects) own.effects.clear();
    }
    if (record->type == ArtType::kPluginArt) ++state.pluginArtCount;
    if (!record->extras.get().effects.empty()) state.withEffects.insert(id);
    if (look) record->attributes &= ~uint32_t{kArtSelected};
    // A copy keeps the source's attributes: a selected one joins the table of selected art.
    if (record->attributes & kArtSelected) state.selected.insert(id);
    state.arts.insert(id, std::move(record));
    changed();
    return id;
  }

  void setEffects(Id id, std::vector<EffectInstance> effects) {
    const bool had = !get(id).extras.get().effects.empty(), has = !effects.empty();
    if (has && !had) state.withEffects.insert(id);
    if (had && !has) state.withEffects.erase(id);
    edit(id).extras.forWrite().effects = std::move(effects);
  }

  // Removes `id` and everything inside it from the table (the links to it are the caller's). Each
  // record is read once: a container's children are taken from the last to the first, the art
  // without contents erased as it is passed, the rest kept to be opened after.
  void erase(Id id) {
    std::vector<Id> pending{id};
    while (!pending.empty()) {
      const Id container = pending.back();
      pending.pop_back();
      Id child = eraseOne(container, pending);
      while (child) {
        const ArtRecord& record = get(child);
        const Id before = record.prev;
        prefetchSibling(child, before, 4);
        if (record.isContainer() || record.extras.has()) pending.push_back(child);
        else eraseRecord(child, record);
        child = before;
      }
    }
    changed();
  }
  // Erases `id`, putting the parts it holds beside its children in `pending`; answers its last child.
  Id eraseOne(Id id, std::vector<Id>& pending) {
    const ArtRecord& record = get(id);
    const Id last = record.lastChild();
    if (record.extras.has()) {
      const ArtExtras& extras = record.extras.get();
      for (Id part : {extras.editGroup, extras.resultGroup, extras.liveResult})
        if (part) pending.push_back(part);
    }
    eraseRecord(id, record);
    return last;
  }
  void eraseRecord(Id id, const ArtRecord& record) {
    if (record.type == ArtType::kPluginArt) --state.pluginArtCount;
    if (record.extras.has() && !record.extras.get().effects.empty()) state.withEffects.erase(id);
    if (record.attributes & kArtSelected) state.selected.erase(id);
    state.arts.erase(id);
  }

  // A walk from `from` to its sibling `to` reads that record next and most likely those after it in
  // the same direction: siblings made one after another have ids one apart, so the next are guessed
  // at steps as far on. The `ahead` records after `to` are fetched while the caller is busy with
  // `from`; a walk that does little for each record looks further ahead.
  [[gnu::always_inline]] void prefetchSibling(Id from, Id to, int ahead) const {
    if (!to) return;
    const Id step = to - from;
    for (int i = 0; i <= ahead; ++i) state.arts.prefetch(to + step * static_cast<Id>(i));
  }

  // ---- Walks (pre-order, a container before its contents; iterative)
  // Visits `id` and its descendants; `enter` says whether to go inside art it was given.
  template <typename Visit, typename Enter>
  void walkTree(Id id, const Visit& visit, const Enter& enter) const {
    for (Id node = id; node;) {
      visit(node);
      const ArtRecord& record = get(node);
      node = record.firstChild() && enter(node) ? record.firstChild() : nextAfterContents(id, node);
    }
  }
  // Where a pre-order walk of `root` by the links goes once it is done with `node` and what it
  // holds: the next sibling of the art or of the nearest art above it, a plug-in art's result group
  // counting as its edit group's; 0 once the walk is back at `root`. A walk by the links keeps no
  // list of what waits, which for a group of many paths would be a block the size of the group.
  Id nextAfterContents(Id root, Id node) const {
    while (node != root) {
      const ArtRecord& done = get(node);
      if (done.next) return done.next;
      const ArtRecord& parent = get(done.parent);
      if (parent.type == ArtType::kPluginArt && parent.editGroup() == node) return parent.resultGroup();
      node = done.parent;
    }
    return 0;
  }
  template <typename Visit>
  void forEachInTree(Id id, const Visit& visit) const {
    walkTree(id, visit, [](Id) { return true; });
  }
  template <typename Visit>
  void forEachArt(const Visit& visit) const {
    for (const auto& layer : state.layers) forEachInTree(layer.group, visit);
  }

  // Visits `id` and what inside it can be selected with it: neither art that is locked or hidden
  // nor what such art holds.
  template <typename Visit>
  void forEachSelectableInTree(Id id, const Visit& visit) const {
    const auto open = [&](Id art) { return !(get(art).attributes & (kArtLocked | kArtHidden)); };
    walkTree(
        id,
        [&](Id art) {
          if (open(art)) visit(art);
        },
        open);
  }

  // The containers of the layers' trees that hold selected art without being selected themselves
  // (partly selected): the ancestors of each selected art up to its layer group, or up to a
  // selected one, whose own ancestors come from its own walk up. Costs what is selected and the
  // containers found, not the document.
  IdSet partlySelectedContainers() const {
    IdSet partly;
    std::vector<Id> way;
    state.selected.forEachId([&](Id id) {
      way.clear();
      for (Id art = id;;) {
        const Id parent = get(art).parent;
        if (!parent) {
          if (!layerRecord(art)) way.clear();  // a symbol's art
          break;
        }
        const ArtRecord& holder = get(parent);
        // In plug-in art's parts or a live result: in no layer's tree; in a selected container: one of
        // its contents.
        if (!isChildOf(holder, art) || (holder.attributes & kArtSelected)) {
          way.clear();
          break;
        }
        if (!holder.parent || partly.contains(parent)) {
          // The layer group, or a container the walk up from other art found already (which lies in
          // a layer's tree).
          if (!holder.parent && !layerRecord(parent)) way.clear();
          break;
        }
        way.push_back(parent);
        art = parent;
      }
      for (Id container : way) partly.insert(container);
    });
    return partly;
  }

  // The selected art inside `container`: a selected art with what can be selected inside it, and
  // each partly selected container (in `partly`) followed by the selected art inside it.
  void collectSelected(Id container, const IdSet& partly, std::vector<ArtHandle>& out) const {
    bool tookSubtree = false;
    walkTree(
        container,
        [&](Id id) {
          tookSubtree = id != container && (get(id).attributes & kArtSelected);
          if (tookSubtree) forEachSelectableInTree(id, [&](Id member) { out.push_back(toHandle<ArtHandle>(member)); });
          else if (id != container && partly.contains(id)) out.push_back(toHandle<ArtHandle>(id));
        },
        [&](Id id) { return id == container || (!tookSubtree && partly.contains(id)); });
  }

  // Art of the layers' trees, put in document order (a container before what it holds) without a
  // walk: by its layer, then its ancestors' places among their siblings and its own. Answers each
  // art whose containers `keep(container)` all keep, with its layer's index; art in no layer's
  // tree is left out. With `pluginParts`, the art in plug-in art's edit and result groups counts as
  // in the tree too, the edit group's before the result group's.
  template <typename Ids, typename Keep>
  std::vector<std::pair<std::size_t, Id>> inDocumentOrder(const Ids& ids, const Keep& keep,
                                                          bool pluginParts = false) const {
    struct Found {
      Id id;
      std::size_t begin, end;  // its places in `places`, outermost first
    };
    std::vector<Found> found;
    std::vector<uint64_t> places;
    ids.forEachId([&](Id id) {
      const std::size_t begin = places.size();
      Id art = id;
      for (Id parent; (parent = get(art).parent);) {
        const ArtRecord& holder = get(parent);
        // Plug-in art holds no children: its two groups take the first two places.
        const bool part = pluginParts && (holder.editGroup() == art || holder.resultGroup() == art);
        if (!(part || isChildOf(holder, art)) || !keep(holder)) {
          places.resize(begin);
          return;
        }
        places.push_back(part ? (holder.editGroup() == art ? 0 : 1) : get(art).order);
        art = parent;
      }
      const LayerRecord* layer = layerRecord(art);
      if (!layer) {  // a symbol's art
        places.resize(begin);
        return;
      }
      places.push_back(static_cast<uint64_t>(layer - state.layers.data()));
      std::reverse(places.begin() + static_cast<std::ptrdiff_t>(begin), places.end());
      found.push_back({id, begin, places.size()});
    });
    const auto at = [&](std::size_t i) { return places.begin() + static_cast<std::ptrdiff_t>(i); };
    std::sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
      return std::lexicographical_compare(at(a.begin), at(a.end), at(b.begin), at(b.end));
    });
    std::vector<std::pair<std::size_t, Id>> result;
    result.reserve(found.size());
    for (const Found& f : found) result.emplace_back(static_cast<std::size_t>(places[f.begin]), f.id);
    return result;
  }

  // The selected art as a walk of the layers finds it, from the table of selected art: each
  // selected art that no selected container holds, with what can be selected inside it, and each
  // partly selected container before its contents; each layer's group before its art.
  // Two sets of ids walked one after the other, as inDocumentOrder takes them.
  struct BothSets {
    const IdSet &first, &second;
    template <typename Visit>
    void forEachId(const Visit& visit) const {
      first.forEachId(visit);
      second.forEachId(visit);
    }
  };
  std::vector<ArtHandle> selectedInOrder(const IdSet& partly) const {
    const auto found = inDocumentOrder(BothSets{state.selected, partly}, [](const ArtRecord& container) {
      return !(container.attributes & kArtSelected);  // else it comes with its container
    });
    std::vector<ArtHandle> result;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const auto [layer, id] = found[i];
      if (i == 0 || found[i - 1].first != layer) result.push_back(toHandle<ArtHandle>(state.layers[layer].group));
      if (partly.contains(id)) result.push_back(toHandle<ArtHandle>(id));
      else forEachSelectableInTree(id, [&](Id member) { result.push_back(toHandle<ArtHandle>(member)); });
    }
    return result;
  }

  // Whether the user could select the art: it is neither locked nor hidden, nor is any group or
  // layer it lies in, and it is not part of a live result (which shows the effects' work).
  bool selectable(Id id) const {
    for (Id art = id;;) {
      const ArtRecord& record = get(art);
      if (record.attributes & (kArtLocked | kArtHidden)) return false;
      if (!record.parent) {
        const LayerRecord* layer = layerRecord(art);
        return !layer || (layer->info.visible && !layer->info.locked);
      }
      if (get(record.parent).extras.get().liveResult == art) return false;
      art = record.parent;
    }
  }
  // Selecting art selects what is selectable inside it, never its locked or hidden members nor
  // what they hold (nor, then, the containers that hold those); deselecting it deselects
  // everything inside it.
  void setSelected(Id id, bool selected) {
    if (selected && !selectable(id)) return;
    bool layerGroup = layerRecord(id) != nullptr;
    bool anyChange = false;
    const auto set = [&](Id art) {
      if (art == id && layerGroup) return;  // a layer group is never selected art itself
      if (bool(get(art).attributes & kArtSelected) == selected) return;
      setSelectedBit(art, selected);
      anyChange = true;
    };
    if (!selected) forEachInTree(id, set);
    if (selected) {
      forEachSelectableInTree(id, set);
      // A container is selected only as a whole: one that holds art that cannot be selected is
      // not, its other contents are.
      std::vector<Id> shut;
      walkTree(
          id,
          [&](Id art) {
            if (get(art).attributes & (kArtLocked | kArtHidden)) shut.push_back(art);
          },
          [&](Id art) { return !(get(art).attributes & (kArtLocked | kArtHidden)); });
      for (Id art : shut)
        for (Id parent = get(art).parent; parent && (get(parent).attributes & kArtSelected); parent = get(parent).parent)
          setSelectedBit(parent, false);
    }
    if (selected || !anyChange) return;
    // A container is selected only as a whole.
    for (Id parent = get(id).parent; parent; parent = get(parent).parent)
      if (get(parent).attributes & kArtSelected) setSelectedBit(parent, false);
  }
  // Whether selected art lies inside the container.
  bool holdsSelectedArt(Id id) const {
    for (Id node = get(id).firstChild(); node;) {
      const ArtRecord& record = get(node);
      if (record.attributes & kArtSelected) return true;
      node = record.firstChild() ? record.firstChild() : nextAfterContents(id, node);
    }
    return false;
  }
  // Whether art inside the container cannot be selected with it: art that is locked or hidden.
  bool holdsShutArt(Id id) const {
    for (Id node = get(id).firstChild(); node;) {
      const ArtRecord& record = get(node);
      if (record.attributes & (kArtLocked | kArtHidden)) return true;
      node = record.firstChild() ? record.firstChild() : nextAfterContents(id, node);
    }
    return false;
  }
  void setSelectedBit(Id id, bool selected) {
    ArtRecord& record = edit(id);
    record.attributes = selected ? record.attributes | kArtSelected : record.attributes & ~kArtSelected;
    if (selected) state.selected.insert(id);
    else state.selected.erase(id);
  }
  // Whether `id` is in a layer's tree: each step up a child of its parent (not a plug-in art's
  // edit or result group, nor a live result) and the top a layer group.
  bool inLayerTree(Id id) const {
    for (;;) {
      const Id parent = get(id).parent;
      if (!parent) return layerRecord(id) != nullptr;
      if (!isChildOf(get(parent), id)) return false;
      id = parent;
    }
  }
  // Plug-in art's edit and result groups and an art's live result have it as parent, but are none
  // of its children.
  static bool isChildOf(const ArtRecord& holder, Id id) {
    return holder.editGroup() != id && holder.resultGroup() != id && holder.extras.get().liveResult != id;
  }

  // ---- Geometry
  // A symbol's bounds under one linear map are found once and moved by each instance's
  // translation, so that symbols shown many times, or nested so that their instances multiply,
  // cost their own art rather than every copy drawn. A frame measures one symbol's art under one
  // linear map (the first frame the art asked for); an instance whose symbol is not measured yet
  // waits in its frame until it is.
  void addBounds(BoundsBuilder& builder, Id id, const sdk::RealMatrix& matrix, bool withStroke) const {
    using Linear = std::tuple<Id, double, double, double, double>;  // a symbol's art and a linear map
    // Art waiting in a frame: `art`, then its next siblings when `siblings` says so (those that
    // clip alone when `clippingOnly`). A group waits as its first child, so what waits grows with
    // the depth of the art, not with the size of its groups.
    struct Waiting {
      Id art;
      bool siblings = false, clippingOnly = false;
    };
    // Everything a frame measures goes through its one matrix.
    struct Frame {
      Linear measured;
      sdk::RealMatrix matrix;
      BoundsBuilder bounds;
      std::vector<Waiting> pending;
    };
    std::map<Linear, std::optional<sdk::RealRect>> known;
    std::vector<sdk::PathSegment> scratch;
    std::vector<Frame> frames;
    frames.push_back({{}, matrix, {}, {{id}}});
    while (frames.size() > 1 || !frames.back().pending.empty()) {
      if (frames.back().pending.empty()) {
        known.emplace(frames.back().measured, frames.back().bounds.rect());
        frames.pop_back();
        continue;
      }
      Frame& frame = frames.back();
      const Waiting at = frame.pending.back();
      if (const Id after = at.siblings ? get(at.art).next : 0) frame.pending.back().art = after;
      else frame.pending.pop_back();
      if (at.clippingOnly && !isClipping(at.art)) continue;
      const Id next = at.art;
      const sdk::RealMatrix m = frame.matrix;
      const ArtRecord& record = get(next);
      switch (record.type) {
        case ArtType::kPath: {
          const PathStyle& style = record.style().get();
          const auto& segments = record.segments().view(scratch);
          if (withStroke && style.strokePaint)
            addStrokedPath(frame.bounds, segments, record.closed, style.stroke, m);
          else
            addPathCurves(frame.bounds, segments, record.closed, m);
          break;
        }
        case ArtType::kGroup:
        case ArtType::kCompoundPath: {
          if (const Id first = record.firstChild())
            frame.pending.push_back({first, true, record.clipGroup && hasClippingChild(next)});
          break;
        }
        case ArtType::kPluginArt:
          frame.pending.push_back({record.resultGroup()});
          break;
        case ArtType::kSymbolInstance: {
          const SymbolRecord* symbol = findSymbol(record.extras.get().symbol);
          if (!symbol) break;
          const Id art = symbol->art;
          const sdk::RealMatrix placed = concatMatrices(record.extras.get().matrix, m);
          const Linear linear{art, placed.a, placed.b, placed.c, placed.d};
          if (auto found = known.find(linear); found != known.end()) {
            if (const auto& r = found->second)
              frame.bounds.addRect({r->left + placed.tx, r->top + placed.ty, r->right + placed.tx, r->bottom + placed.ty});
            break;
          }
          // A symbol that shows itself (which no reader makes) adds nothing more.
          if (std::any_of(frames.begin() + 1, frames.end(), [&](const Frame& f) { return f.measured == linear; })) break;
          frame.pending.push_back({next});  // again once the symbol is measured
          frames.push_back({linear, {placed.a, placed.b, placed.c, placed.d, 0, 0}, {}, {{art}}});
          break;
        }
      }
    }
    if (auto r = frames.back().bounds.rect()) builder.addRect(*r);
  }
  bool isClipping(Id id) const {
    const ArtRecord& record = get(id);
    if (record.type == ArtType::kPath) return record.style().get().clip;
    if (record.type == ArtType::kCompoundPath) {
      Id path = firstPath(id);
      return path && get(path).style().get().clip;
    }
    return false;
  }
  bool hasClippingChild(Id group) const {
    for (Id child = get(group).firstChild(); child; child = get(child).next)
      if (isClipping(child)) return true;
    return false;
  }
  Id firstPath(Id id) const {
    Id found = 0;
    walkTree(
        id, [&](Id member) { if (!found && get(member).type == ArtType::kPath) found = member; },
        [&](Id member) { return !found && get(member).isContainer(); });
    return found;
  }

  // Calls `visit(id, record)` for the art and everything a transform of it moves (the contents of
  // groups and compound paths, plug-in art's edit and result groups), until a visit answers false;
  // answers whether none did. The transform's check and its change both walk this way, so that the
  // change meets the paths in the order the check did.
  template <typename Visit>
  bool forEachToTransform(Id id, const Visit& visit) const {
    for (Id node = id; node;) {
      if (!visit(node, get(node))) return false;
      const ArtRecord& record = get(node);  // again: the visit may have edited it
      const Id inside = record.isContainer()                   ? record.firstChild()
                        : record.type == ArtType::kPluginArt ? record.editGroup()
                                                              : 0;
      node = inside ? inside : nextAfterContents(id, node);
    }
    return true;
  }

  // Whether transforming the art leaves every coordinate, stroke width and matrix in it finite,
  // with the styles whose paint `paint` moves, in the order transformArt meets their paths; checked
  // before anything changes, so a transform that would overflow changes nothing. One walk checks
  // all: a walk of a large group finds most of it out of the cache again.
  bool transformsFinite(Id id, const sdk::RealMatrix& m, double strokeScale, const PaintToMove& paint,
                        std::vector<std::pair<Id, PathStyle>>& movedPaint) const {
    return forEachToTransform(id, [&](Id art, const ArtRecord& record) {
      switch (record.type) {
        case ArtType::kPath: {
          const PathStyle& style = record.style().get();
          return std::isfinite(style.stroke.width * strokeScale) &&
                 (!paint.any() || movePaint(art, style, m, paint, movedPaint)) && record.segments().transformsFinite(m);
        }
        case ArtType::kSymbolInstance:
          return isFinite(concatMatrices(record.extras.get().matrix, m));
        default:
          return true;
      }
    });
  }

  // `movedPaint` as transformsFinite answered it.
  void transformArt(Id id, const sdk::RealMatrix& m, double strokeScale,
                    std::span<std::pair<Id, PathStyle>> movedPaint) {
    auto paint = movedPaint.begin();
    forEachToTransform(id, [&](Id art, const ArtRecord& record) {
      if (record.type == ArtType::kPath) {
        ArtRecord& path = edit(art);
        path.segments().transform(m, recentMoves);
        const bool painted = paint != movedPaint.end() && paint->first == art;
        if (painted || strokeScale != 1) {
          PathStyle style = painted ? std::move((paint++)->second) : path.style().get();
          style.stroke.width *= strokeScale;
          path.style().set(recentStyles.share(style, checkedBefore));
        }
      } else if (record.type == ArtType::kSymbolInstance) {
        ArtExtras& instance = edit(art).extras.forWrite();
        instance.matrix = concatMatrices(instance.matrix, m);
      }
      return true;
    });
  }

  // ---- Regeneration requests
  // Every plug-in art whose edit group holds `id` (the art itself when it is plug-in art). The walk
  // stops at a live result: making it again edits no source.
  std::vector<Id> pluginArtToNotify(Id id, bool includeSelf) const {
    std::vector<Id> result;
    if (!state.pluginArtCount) return result;
    // Each record on the way up is looked up once: the walk follows every edit a filter makes.
    const ArtRecord* holder = &get(id);
    if (includeSelf && holder->type == ArtType::kPluginArt) result.push_back(id);
    for (Id child = id, parent = holder->parent; parent; child = parent, parent = holder->parent) {
      holder = &get(parent);
      if (holder->extras.get().liveResult == child) break;
      if (holder->type == ArtType::kPluginArt && holder->editGroup() == child) result.push_back(parent);
    }
    return result;
  }
  void notify(const std::vector<Id>& pluginArt) const {
    if (!observer) return;
    for (Id id : pluginArt)
      if (find(id)) observer(toHandle<ArtHandle>(id));
  }
  // In line, as a document without plug-in art and live effects, as one is while it is read, has no
  // one to tell.
  [[gnu::always_inline]] void notifyEdit(Id id, bool includeSelf = true) const {
    if (state.pluginArtCount || state.withEffects.size() != 0) notifyListeners(id, includeSelf);
  }
  void notifyListeners(Id id, bool includeSelf) const {
    notify(pluginArtToNotify(id, includeSelf));
    notifyEffectArt(id, includeSelf);
  }
  // The art with live effects whose source holds `id`; the walk stops at a live result, whose
  // changes are the effect's own.
  std::vector<Id> effectArtToNotify(Id id, bool includeSelf) const {
    std::vector<Id> affected;
    if (!effectObserver || state.withEffects.size() == 0) return affected;
    const ArtRecord* holder = find(id);
    if (!holder) return affected;
    if (includeSelf && !holder->extras.get().effects.empty()) affected.push_back(id);
    for (Id child = id, parent = holder->parent; parent; child = parent, parent = holder->parent) {
      holder = &get(parent);
      const ArtExtras& extras = holder->extras.get();
      if (extras.liveResult == child) break;
      if (!extras.effects.empty()) affected.push_back(parent);
    }
    return affected;
  }
  void notifyEffectArt(const std::vector<Id>& affected) const {
    for (Id art : affected)
      if (find(art)) effectObserver(toHandle<ArtHandle>(art));
  }
  void notifyEffectArt(Id id, bool includeSelf) const { notifyEffectArt(effectArtToNotify(id, includeSelf)); }

  // The symbol of `id`, or null. Each instance placed or measured asks for its symbol, and a file
  // may hold thousands: they are found by a table of their places in the list, which a new symbol
  // joins. A place that no longer holds its id (an undo or redo gave back another list), or an id
  // the table lacks, makes the table anew.
  const SymbolRecord* findSymbol(Id id) const {
    const auto held = [&] {
      const auto it = symbolPlaces.find(id);
      return it != symbolPlaces.end() && it->second < state.symbols.size() && state.symbols[it->second].id == id
                 ? &state.symbols[it->second]
                 : nullptr;
    };
    if (const SymbolRecord* record = held()) return record;
    symbolPlaces.clear();
    for (std::size_t i = 0; i < state.symbols.size(); ++i) symbolPlaces.emplace(state.symbols[i].id, i);
    return held();
  }
  const SymbolRecord& symbol(SymbolHandle handle) const {
    if (const SymbolRecord* record = findSymbol(toId(handle))) return *record;
    fail(sdk::kBadHandle, "the symbol no longer exists");
  }
};

Document::Document() : impl_(std::make_unique<Impl>()) {
  newLayer(LayerInfo{"Layer 1"});
  impl_->revision = 0;
}

Document::~Document() = default;

// ---- Document settings

sdk::RealRect Document::artboard() const { return impl_->state.artboard; }
void Document::setArtboard(const sdk::RealRect& rect) {
  requireFinite(isFinite(rect), "the artboard");
  impl_->state.artboard = rect;
  impl_->changed();
}
ColorModel Document::colorModel() const { return impl_->state.colorModel; }
void Document::setColorModel(ColorModel model) {
  impl_->state.colorModel = model;
  impl_->changed();
}
int16_t Document::rulerUnits() const { return impl_->rulerUnits; }
void Document::setRulerUnits(int16_t units) { impl_->rulerUnits = units; }
int32_t Document::viewStyle() const { return impl_->viewStyle; }
void Document::setViewStyle(int32_t style) { impl_->viewStyle = style; }
bool Document::edgesShown() const { return impl_->edgesShown; }
void Document::setEdgesShown(bool shown) { impl_->edgesShown = shown; }
uint64_t Document::redrawCount() const { return impl_->redraws; }
void Document::redraw() { ++impl_->redraws; }
bool Document::guidesShown() const { return impl_->guidesShown; }
void Document::setGuidesShown(bool shown) { impl_->guidesShown = shown; }
PathStyle Document::currentPathStyle() const { return impl_->state.currentStyle->style; }
void Document::setCurrentPathStyle(const PathStyle& style) {
  impl_->state.currentStyle = impl_->recentStyles.share(style, requireFiniteStyle);
  impl_->changed();
}

// ---- Layers

std::vector<ArtHandle> Document::layers() const {
  std::vector<ArtHandle> result;
  for (const auto& layer : impl_->state.layers) result.push_back(toHandle<ArtHandle>(layer.group));
  return result;
}

ArtHandle Document::newLayer(const LayerInfo& info, PaintOrder order, ArtHandle reference) {
  auto& layers = impl_->state.layers;
  auto position = layers.begin();
  if (reference) {
    Id ref = toId(reference);
    position = std::find_if(layers.begin(), layers.end(), [&](const LayerRecord& l) { return l.group == ref; });
    if (position == layers.end()) fail(sdk::kBadParameter, "the reference is not a layer");
    if (order == PaintOrder::kBelow) ++position;
    else if (order != PaintOrder::kAbove) fail(sdk::kBadParameter, "a layer goes above or below another");
  }
  Id group = impl_->create(ArtType::kGroup, 0, 0);
  layers.insert(position, LayerRecord{group, info});
  if (!impl_->state.currentLayer) impl_->state.currentLayer = group;
  return toHandle<ArtHandle>(group);
}

LayerInfo Document::layerInfo(ArtHandle layerGroup) const {
  const LayerRecord* layer = impl_->layerRecord(toId(layerGroup));
  if (!layer) fail(sdk::kBadHandle, "not a layer");
  return layer->info;
}

void Document::setLayerInfo(ArtHandle layerGroup, const LayerInfo& info) {
  for (auto& layer : impl_->state.layers)
    if (layer.group == toId(layerGroup)) {
      layer.info = info;
      impl_->changed();
      return;
    }
  fail(sdk::kBadHandle, "not a layer");
}

ArtHandle Document::layerOf(ArtHandle art) const {
  Id root = impl_->rootOf(toId(art));
  return impl_->layerRecord(root) ? toHandle<ArtHandle>(root) : nullptr;
}

bool Document::isLayerGroup(ArtHandle art) const { return impl_->layerRecord(toId(art)) != nullptr; }

ArtHandle Document::currentLayer() const { return toHandle<ArtHandle>(impl_->state.currentLayer); }

void Document::setCurrentLayer(ArtHandle layerGroup) {
  if (!isLayerGroup(layerGroup)) fail(sdk::kBadHandle, "not a layer");
  impl_->state.currentLayer = toId(layerGroup);
  impl_->changed();
}

// ---- Art life cycle

bool Document::isValid(ArtHandle art) const { return art && impl_->find(toId(art)); }

ArtHandle Document::newArt(ArtType type, PaintOrder order, ArtHandle reference) {
  if (type == ArtType::kSymbolInstance) fail(sdk::kBadParameter, "a symbol instance needs its symbol");
  Impl::Place place = impl_->placement(type, order, reference);
  Id id = impl_->create(type, place.parent, place.before);
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

ArtHandle Document::newPath(PaintOrder order, ArtHandle reference, std::span<const sdk::PathSegment> segments,
                            bool closed, const PathStyle& style) {
  if (segments.size() > kMaxPathSegments) fail(sdk::kBadParameter, "a path holds at most 32000 segments");
  requireFinite(areFinite(segments), "segment coordinates");
  Impl::Place place = impl_->placement(ArtType::kPath, order, reference);
  auto record = Shared<ArtRecord>::make(ArtType::kPath);
  record->style().set(impl_->recentStyles.share(style, requireFiniteStyle));
  record->segments().assign(segments);
  record->closed = closed;
  Id id = impl_->create(std::move(record), place.parent, place.before);
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

ArtHandle Document::duplicate(ArtHandle art, PaintOrder order, ArtHandle reference) {
  Id source = toId(art);
  const ArtRecord& record = impl_->get(source);
  if (!record.parent) fail(sdk::kBadParameter, "a layer or symbol definition cannot be duplicated");
  Impl::Place place = impl_->placement(record.type, order, reference);
  Id id = impl_->clone(source);
  impl_->link(id, place.parent, place.before);
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

void Document::reorder(ArtHandle art, PaintOrder order, ArtHandle reference) {
  Id id = toId(art);
  const ArtRecord& record = impl_->get(id);
  if (!record.parent || impl_->isPluginPart(id))
    fail(sdk::kBadParameter, "a layer, symbol definition or plug-in art group cannot be moved");
  Impl::Place place = impl_->placement(record.type, order, reference);
  if (impl_->isAncestorOrSelf(id, place.parent)) fail(sdk::kBadParameter, "art cannot go inside itself");
  if (place.before == id) return;  // already there
  auto before = impl_->pluginArtToNotify(id, false);
  auto effectsBefore = impl_->effectArtToNotify(id, false);
  impl_->unlink(id);
  impl_->link(id, place.parent, place.before);
  impl_->notify(before);
  impl_->notifyEffectArt(effectsBefore);
  impl_->notifyEdit(id, false);
}

void Document::dispose(ArtHandle art) {
  Id id = toId(art);
  const ArtRecord& record = impl_->get(id);
  auto& layers = impl_->state.layers;
  if (impl_->layerRecord(id)) {
    if (layers.size() == 1) fail(sdk::kBadParameter, "the last layer cannot be removed");
    std::erase_if(layers, [&](const LayerRecord& l) { return l.group == id; });
    if (impl_->state.currentLayer == id) impl_->state.currentLayer = layers.front().group;
  } else if (!record.parent || impl_->isPluginPart(id)) {
    fail(sdk::kBadParameter, "a symbol definition or plug-in art group cannot be removed alone");
  }
  auto affected = impl_->pluginArtToNotify(id, false);
  auto effects = impl_->effectArtToNotify(id, false);
  impl_->unlink(id);
  impl_->erase(id);
  impl_->notify(affected);
  impl_->notifyEffectArt(effects);
}

// ---- Navigation

ArtType Document::type(ArtHandle art) const { return impl_->get(art).type; }
ArtHandle Document::parent(ArtHandle art) const { return toHandle<ArtHandle>(impl_->get(art).parent); }
ArtHandle Document::firstChild(ArtHandle art) const {
  const Id first = impl_->get(art).firstChild();
  impl_->state.arts.prefetch(first);
  return toHandle<ArtHandle>(first);
}
ArtHandle Document::lastChild(ArtHandle art) const {
  const Id last = impl_->get(art).lastChild();
  impl_->state.arts.prefetch(last);
  return toHandle<ArtHandle>(last);
}
ArtHandle Document::nextSibling(ArtHandle art) const {
  const Id next = impl_->get(art).next;
  impl_->prefetchSibling(toId(art), next, 4);
  return toHandle<ArtHandle>(next);
}
ArtHandle Document::previousSibling(ArtHandle art) const {
  const Id prev = impl_->get(art).prev;
  impl_->prefetchSibling(toId(art), prev, 1);
  return toHandle<ArtHandle>(prev);
}

std::vector<ArtHandle> Document::children(ArtHandle art) const {
  std::vector<ArtHandle> result;
  for (Id child = impl_->get(art).firstChild(); child; child = impl_->get(child).next)
    result.push_back(toHandle<ArtHandle>(child));
  return result;
}

std::vector<ArtHandle> Document::findArtByName(std::string_view name) const {
  std::vector<ArtHandle> result;
  if (name.empty()) {  // nameless art is not indexed
    impl_->forEachArt([&](Id id) {
      if (impl_->get(id).name().empty()) result.push_back(toHandle<ArtHandle>(id));
    });
    return result;
  }
  // The art of the name that a walk of the layers' trees finds, in its order: neither a symbol's
  // art, nor plug-in art's groups, nor live results.
  const IdList named{impl_->names.find(impl_->state.arts, name)};
  for (const auto& [layer, id] : impl_->inDocumentOrder(named, [](const ArtRecord&) { return true; }))
    result.push_back(toHandle<ArtHandle>(id));
  return result;
}

// ---- Attributes

uint32_t Document::attributes(ArtHandle art) const { return impl_->get(art).attributes; }

void Document::setAttributes(ArtHandle art, uint32_t mask, uint32_t values) {
  Id id = toId(art);
  impl_->get(id);
  if (mask & kArtSelected) impl_->setSelected(id, values & kArtSelected);
  uint32_t others = mask & ~uint32_t{kArtSelected};
  if (others) {
    ArtRecord& record = impl_->edit(id);
    const uint32_t before = record.attributes;
    record.attributes = (record.attributes & ~others) | (values & others);
    // Live results show the art as it is: hidden or locked, they follow.
    if (record.attributes != before) impl_->notifyEffectArt(id, true);
  }
}

std::string Document::name(ArtHandle art) const { return impl_->get(art).name(); }
void Document::setName(ArtHandle art, std::string name) {
  const Id id = toId(art);
  if (impl_->get(id).name() == name) return;
  impl_->edit(id).extras.forWrite().name = std::move(name);
  impl_->notifyEffectArt(id, true);
}

double Document::opacity(ArtHandle art) const { return impl_->get(art).opacity; }
void Document::setOpacity(ArtHandle art, double opacity) {
  if (std::isnan(opacity)) fail(sdk::kBadParameter, "the opacity must be a number");
  impl_->edit(toId(art)).opacity = std::clamp(opacity, 0.0, 1.0);
  // The art's own live result shows it too.
  impl_->notify(impl_->pluginArtToNotify(toId(art), false));
  impl_->notifyEffectArt(toId(art), true);
}

bool Document::isClipGroup(ArtHandle group) const { return impl_->getTyped(group, ArtType::kGroup).clipGroup; }
void Document::setClipGroup(ArtHandle group, bool clip) {
  impl_->getTyped(group, ArtType::kGroup);
  impl_->edit(toId(group)).clipGroup = clip;
  // The art's own live result shows it too.
  impl_->notify(impl_->pluginArtToNotify(toId(group), false));
  impl_->notifyEffectArt(toId(group), true);
}

// ---- Selection

std::vector<ArtHandle> Document::selectedArt() const {
  std::vector<ArtHandle> result;
  const State& state = impl_->state;
  if (state.selected.size() == 0) return result;
  const IdSet partly = impl_->partlySelectedContainers();
  // A selection of a small part of the document (a click, a few objects) is put in order from the
  // table of selected art; a larger one costs about what a walk of the document does.
  if ((state.selected.size() + partly.size()) * 8 <= state.arts.size()) return impl_->selectedInOrder(partly);
  for (const auto& layer : impl_->state.layers) {
    std::vector<ArtHandle> selected;
    impl_->collectSelected(layer.group, partly, selected);
    if (selected.empty()) continue;
    result.push_back(toHandle<ArtHandle>(layer.group));
    result.insert(result.end(), selected.begin(), selected.end());
  }
  return result;
}

bool Document::partlySelected(ArtHandle art) const {
  const ArtRecord& record = impl_->get(art);
  return !(record.attributes & kArtSelected) && impl_->holdsSelectedArt(toId(art));
}

void Document::deselectUnselectable() {
  std::vector<Id> shut;
  impl_->state.selected.forEachId([&](Id id) {
    // A container is selected only as a whole.
    if (!impl_->selectable(id) || impl_->holdsShutArt(id)) shut.push_back(id);
  });
  for (Id id : shut) impl_->setSelectedBit(id, false);
}

void Document::selectAll() {
  for (const auto& layer : impl_->state.layers) impl_->setSelected(layer.group, true);
}

void Document::deselectAll() {
  // The selected art in the layers' trees, from the table of selected art: a click costs what was
  // selected, not the document.
  std::vector<Id> shown;
  impl_->state.selected.forEachId([&](Id id) {
    if (impl_->inLayerTree(id)) shown.push_back(id);
  });
  for (Id id : shown) impl_->setSelectedBit(id, false);
}

// ---- Paths

std::size_t Document::segmentCount(ArtHandle path) const {
  return impl_->getTyped(path, ArtType::kPath).segments().size();
}

void Document::setSegmentCount(ArtHandle path, std::size_t count) {
  impl_->getTyped(path, ArtType::kPath);
  if (count > kMaxPathSegments) fail(sdk::kBadParameter, "a path holds at most 32000 segments");
  impl_->edit(toId(path)).segments().resize(count);
  impl_->notifyEdit(toId(path));
}

std::vector<sdk::PathSegment> Document::segments(ArtHandle path) const {
  return impl_->getTyped(path, ArtType::kPath).segments().toVector();
}

void Document::getSegments(ArtHandle path, std::size_t first, std::span<sdk::PathSegment> out) const {
  const auto& segments = impl_->getTyped(path, ArtType::kPath).segments();
  if (first > segments.size() || out.size() > segments.size() - first)
    fail(sdk::kBadParameter, "segment range outside the path");
  segments.read(first, out);
}

void Document::setSegments(ArtHandle path, std::vector<sdk::PathSegment> segments) {
  Shared<ArtRecord>& slot = impl_->slotOf(path, ArtType::kPath);
  if (segments.size() > kMaxPathSegments) fail(sdk::kBadParameter, "a path holds at most 32000 segments");
  requireFinite(areFinite(segments), "segment coordinates");
  impl_->own(slot).segments().assign(segments);
  impl_->notifyEdit(toId(path));
}

void Document::setSegments(ArtHandle path, std::size_t first, std::span<const sdk::PathSegment> segments) {
  Shared<ArtRecord>& slot = impl_->slotOf(path, ArtType::kPath);
  if (first > slot->segments().size()) fail(sdk::kBadParameter, "segments written past the end of the path");
  if (segments.size() > kMaxPathSegments - std::min(first, kMaxPathSegments))
    fail(sdk::kBadParameter, "a path holds at most 32000 segments");
  requireFinite(areFinite(segments), "segment coordinates");
  impl_->own(slot).segments().write(first, segments);
  impl_->notifyEdit(toId(path));
}

bool Document::closed(ArtHandle path) const { return impl_->getTyped(path, ArtType::kPath).closed; }
void Document::setClosed(ArtHandle path, bool closed) {
  impl_->own(impl_->slotOf(path, ArtType::kPath)).closed = closed;
  impl_->notifyEdit(toId(path));
}

const PathStyle& Document::pathStyle(ArtHandle art) const {
  const ArtRecord& record = impl_->get(art);
  if (record.type == ArtType::kPath) return record.style().get();
  if (record.type != ArtType::kCompoundPath) fail(sdk::kBadParameter, "only paths have a path style");
  Id path = impl_->firstPath(toId(art));
  return path ? impl_->get(path).style().get() : impl_->state.currentStyle->style;
}

void Document::setPathStyle(ArtHandle art, const PathStyle& style) {
  Id id = toId(art);
  Shared<ArtRecord>* slot = impl_->state.arts.findForWrite(id);
  if (!slot) fail(sdk::kBadHandle, "the art no longer exists");
  const ArtType type = (*slot)->type;
  if (type != ArtType::kPath && type != ArtType::kCompoundPath) fail(sdk::kBadParameter, "only paths have a path style");
  const auto shared = impl_->recentStyles.share(style, requireFiniteStyle);
  if (type == ArtType::kPath) {
    impl_->own(*slot).style().set(shared);
  } else {
    std::vector<Id> paths;
    impl_->forEachInTree(id, [&](Id member) {
      if (impl_->get(member).type == ArtType::kPath) paths.push_back(member);
    });
    for (Id path : paths) impl_->edit(path).style().set(shared);
  }
  impl_->notifyEdit(id);
}

// ---- Geometry

std::optional<sdk::RealRect> Document::bounds(ArtHandle art, const sdk::RealMatrix* matrix, bool withStroke) const {
  if (matrix) requireFinite(isFinite(*matrix), "a matrix");
  BoundsBuilder builder;
  impl_->addBounds(builder, toId(art), matrix ? *matrix : sdk::RealMatrix{}, withStroke);
  // Finite art under a finite matrix can still overflow.
  if (builder.rect()) requireFinite(isFinite(*builder.rect()), "the bounds");
  return builder.rect();
}

void Document::transform(ArtHandle art, const sdk::RealMatrix& matrix, double strokeScale, PaintToMove paint) {
  requireFinite(isFinite(matrix) && std::isfinite(strokeScale), "a matrix and its line scale");
  std::vector<std::pair<Id, PathStyle>> movedPaint;
  requireFinite(impl_->transformsFinite(toId(art), matrix, strokeScale, paint, movedPaint),
                "transformed coordinates and paint");
  impl_->transformArt(toId(art), matrix, strokeScale, movedPaint);
  // Art with effects inside moved too: its look is made again, before the looks of the art that
  // holds it, which show it.
  if (impl_->state.withEffects.size() != 0) {
    std::vector<Id> inside;
    impl_->forEachToTransform(toId(art), [&](Id member, const ArtRecord& record) {
      if (member != toId(art) && !record.extras.get().effects.empty()) inside.push_back(member);
      return true;
    });
    for (auto member = inside.rbegin(); member != inside.rend(); ++member) impl_->notifyEffectArt(*member, true);
  }
  impl_->notifyEdit(toId(art));
}

// ---- Plug-in art

std::string Document::pluginGroup(ArtHandle art) const {
  return impl_->getTyped(art, ArtType::kPluginArt).extras.get().pluginGroup;
}
void Document::setPluginGroup(ArtHandle art, std::string groupName) {
  impl_->getTyped(art, ArtType::kPluginArt);
  impl_->edit(toId(art)).extras.forWrite().pluginGroup = std::move(groupName);
  impl_->notifyEdit(toId(art));
}
ArtHandle Document::editGroup(ArtHandle art) const {
  return toHandle<ArtHandle>(impl_->getTyped(art, ArtType::kPluginArt).editGroup());
}
ArtHandle Document::resultGroup(ArtHandle art) const {
  return toHandle<ArtHandle>(impl_->getTyped(art, ArtType::kPluginArt).resultGroup());
}
PluginData Document::pluginData(ArtHandle art) const {
  return impl_->getTyped(art, ArtType::kPluginArt).extras.get().data;
}
void Document::setPluginData(ArtHandle art, PluginData data) {
  impl_->getTyped(art, ArtType::kPluginArt);
  impl_->edit(toId(art)).extras.forWrite().data = std::move(data);
  impl_->notifyEdit(toId(art));
}
void Document::setPluginArtObserver(PluginArtObserver observer) { impl_->observer = std::move(observer); }

// ---- Dictionaries and tags

Dictionary Document::dictionary(ArtHandle art) const { return impl_->get(art).extras.get().dictionary; }
void Document::setDictionary(ArtHandle art, Dictionary dictionary) {
  requireFinite(isFinite(dictionary), "a dictionary's numbers");
  impl_->edit(toId(art)).extras.forWrite().dictionary = std::move(dictionary);
}
std::optional<DictionaryValue> Document::dictionaryEntry(ArtHandle art, std::string_view key) const {
  const DictionaryValue* value = impl_->get(art).extras.get().dictionary.find(key);
  return value ? std::optional<DictionaryValue>(*value) : std::nullopt;
}
void Document::setDictionaryEntry(ArtHandle art, std::string key, DictionaryValue value) {
  requireFinite(isFinite(value), "a dictionary's numbers");
  impl_->edit(toId(art)).extras.forWrite().dictionary.set(std::move(key), std::move(value));
}
bool Document::eraseDictionaryEntry(ArtHandle art, std::string_view key) {
  if (!impl_->get(art).extras.get().dictionary.contains(key)) return false;
  return impl_->edit(toId(art)).extras.forWrite().dictionary.erase(key);
}
std::map<std::string, Tag> Document::tags(ArtHandle art) const { return impl_->get(art).extras.get().tags; }
std::optional<Tag> Document::tag(ArtHandle art, std::string_view name) const {
  const auto& tags = impl_->get(art).extras.get().tags;
  auto it = std::find_if(tags.begin(), tags.end(), [&](const auto& entry) { return entry.first == name; });
  return it == tags.end() ? std::nullopt : std::optional<Tag>(it->second);
}
void Document::setTag(ArtHandle art, std::string name, Tag tag) {
  impl_->edit(toId(art)).extras.forWrite().tags.insert_or_assign(std::move(name), std::move(tag));
}
bool Document::eraseTag(ArtHandle art, std::string_view name) {
  if (!this->tag(art, name)) return false;
  auto& tags = impl_->edit(toId(art)).extras.forWrite().tags;
  tags.erase(tags.find(std::string(name)));
  return true;
}

// ---- Live effects

std::vector<EffectInstance> Document::effects(ArtHandle art) const { return impl_->get(art).extras.get().effects; }

void Document::setEffects(ArtHandle art, std::vector<EffectInstance> effects) {
  for (const EffectInstance& instance : effects) requireFinite(isFinite(instance.parameters), "an effect's numbers");
  const Id id = toId(art);
  if (impl_->layerRecord(id) || !impl_->get(id).parent)
    fail(sdk::kBadParameter, "a layer or symbol definition carries no effects");
  impl_->setEffects(id, std::move(effects));
  // The effects are part of the art: plug-in art made from it is made again too.
  impl_->notify(impl_->pluginArtToNotify(id, false));
  impl_->notifyEffectArt(id, true);
}

ArtHandle Document::liveResult(ArtHandle art) const {
  const Id result = impl_->get(art).extras.get().liveResult;
  return result && impl_->find(result) ? toHandle<ArtHandle>(result) : nullptr;
}

ArtHandle Document::renewLiveResult(ArtHandle art) {
  const Id id = toId(art);
  clearLiveResult(art);
  const Id group = impl_->create(ArtType::kGroup, 0, 0);
  impl_->edit(group).parent = id;
  impl_->edit(id).extras.forWrite().liveResult = group;
  const Id copy = impl_->clone(id, true);
  impl_->link(copy, group, 0);
  return toHandle<ArtHandle>(copy);
}

void Document::clearLiveResult(ArtHandle art) {
  const Id id = toId(art);
  const Id result = impl_->get(id).extras.get().liveResult;
  if (!result) return;
  if (impl_->find(result)) impl_->erase(result);
  impl_->edit(id).extras.forWrite().liveResult = 0;
}

std::vector<ArtHandle> Document::artWithEffects() const {
  std::vector<ArtHandle> result;
  for (const auto& [layer, id] :
       impl_->inDocumentOrder(impl_->state.withEffects, [](const ArtRecord&) { return true; }, true))
    result.push_back(toHandle<ArtHandle>(id));
  return result;
}

void Document::setEffectArtObserver(EffectArtObserver observer) { impl_->effectObserver = std::move(observer); }

uint64_t Document::revision() const { return impl_->revision; }

// ---- Symbols

SymbolHandle Document::newSymbol(std::string name) {
  Id group = impl_->create(ArtType::kGroup, 0, 0);
  Id id = newId();
  impl_->state.symbols.push_back(SymbolRecord{id, std::move(name), group});
  impl_->symbolPlaces.insert_or_assign(id, impl_->state.symbols.size() - 1);
  return toHandle<SymbolHandle>(id);
}

std::vector<SymbolHandle> Document::symbols() const {
  std::vector<SymbolHandle> result;
  for (const auto& s : impl_->state.symbols) result.push_back(toHandle<SymbolHandle>(s.id));
  return result;
}

bool Document::isValidSymbol(SymbolHandle symbol) const { return impl_->findSymbol(toId(symbol)) != nullptr; }
std::string Document::symbolName(SymbolHandle symbol) const { return impl_->symbol(symbol).name; }
ArtHandle Document::symbolArt(SymbolHandle symbol) const { return toHandle<ArtHandle>(impl_->symbol(symbol).art); }

ArtHandle Document::newSymbolInstance(SymbolHandle symbol, const sdk::RealMatrix& matrix, PaintOrder order,
                                      ArtHandle reference) {
  Id symbolId = impl_->symbol(symbol).id;
  requireFinite(isFinite(matrix), "a matrix");
  Impl::Place place = impl_->placement(ArtType::kSymbolInstance, order, reference);
  Id id = impl_->create(ArtType::kSymbolInstance, place.parent, place.before);
  ArtRecord& instance = impl_->edit(id);
  instance.extras.forWrite().symbol = symbolId;
  instance.extras.forWrite().matrix = matrix;
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

SymbolHandle Document::instanceSymbol(ArtHandle instance) const {
  return toHandle<SymbolHandle>(impl_->getTyped(instance, ArtType::kSymbolInstance).extras.get().symbol);
}
sdk::RealMatrix Document::instanceMatrix(ArtHandle instance) const {
  return impl_->getTyped(instance, ArtType::kSymbolInstance).extras.get().matrix;
}
void Document::setInstanceMatrix(ArtHandle instance, const sdk::RealMatrix& matrix) {
  impl_->getTyped(instance, ArtType::kSymbolInstance);
  requireFinite(isFinite(matrix), "a matrix");
  impl_->edit(toId(instance)).extras.forWrite().matrix = matrix;
  impl_->notifyEdit(toId(instance));
}

// ---- Custom colours

uint64_t Document::addCustomColor(CustomColor color) {
  requireFinite(std::visit([](const auto& process) { return isFinite(Color(process)); }, color.process),
                "a colour");
  Id id = newId();
  impl_->state.customColors.emplace_back(id, std::move(color));
  impl_->changed();
  return id;
}

std::vector<uint64_t> Document::customColorIds() const {
  std::vector<uint64_t> ids;
  for (const auto& [id, color] : impl_->state.customColors) ids.push_back(id);
  return ids;
}

CustomColor Document::customColor(uint64_t id) const {
  for (const auto& [colorId, color] : impl_->state.customColors)
    if (colorId == id) return color;
  fail(sdk::kBadHandle, "no such custom colour");
}

// ---- Gradients

namespace {

void checkGradient(const Gradient& gradient, const std::vector<std::pair<Id, CustomColor>>& customColors) {
  if (gradient.type != GradientType::kLinear && gradient.type != GradientType::kRadial)
    fail(sdk::kBadParameter, "a gradient is linear or radial");
  if (gradient.stops.size() < 2) fail(sdk::kBadParameter, "a gradient has at least two stops");
  for (const GradientStop& stop : gradient.stops) {
    requireFinite(std::isfinite(stop.midPoint) && std::isfinite(stop.rampPoint) && std::isfinite(stop.opacity) &&
                      isFinite(stop.color),
                  "a gradient stop");
    switch (colorKind(stop.color)) {
      case ColorKind::kGray:
      case ColorKind::kFour:
      case ColorKind::kThree:
        break;
      case ColorKind::kCustom: {
        const Id id = std::get<CustomColorRef>(stop.color).id;
        if (std::none_of(customColors.begin(), customColors.end(), [&](const auto& c) { return c.first == id; }))
          fail(sdk::kBadHandle, "no such custom colour");
        break;
      }
      default:
        fail(sdk::kBadParameter, "a gradient stop's colour is gray, four-colour, three-colour or custom");
    }
  }
}

// Stops are kept in the ranges of the ramp.
Gradient normalised(Gradient gradient) {
  for (GradientStop& stop : gradient.stops) {
    stop.rampPoint = std::clamp(stop.rampPoint, 0.0, 100.0);
    stop.midPoint = std::clamp(stop.midPoint, 13.0, 87.0);
    stop.opacity = std::clamp(stop.opacity, 0.0, 1.0);
  }
  return gradient;
}

}  // namespace

uint64_t Document::addGradient(Gradient gradient) {
  checkGradient(gradient, impl_->state.customColors);
  State& state = impl_->state;
  if (gradient.name.empty() || state.gradients.hasName(gradient.name))
    gradient.name = newGradientName(gradient.name.empty() ? "Gradient" : gradient.name);
  Id id = newId();
  state.gradients.add(id, normalised(std::move(gradient)));
  impl_->changed();
  return id;
}

std::size_t Document::gradientCount() const { return impl_->state.gradients.size(); }

std::vector<uint64_t> Document::gradientIds() const {
  std::vector<uint64_t> ids;
  ids.reserve(impl_->state.gradients.size());
  impl_->state.gradients.forEachId([&](Id id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());  // ids grow as gradients are added
  return ids;
}

bool Document::isValidGradient(uint64_t id) const { return impl_->state.gradients.find(id) != nullptr; }

Gradient Document::gradient(uint64_t id) const {
  const Gradient* found = impl_->state.gradients.find(id);
  if (!found) fail(sdk::kBadHandle, "no such gradient");
  return *found;
}

void Document::setGradient(uint64_t id, Gradient gradient) {
  State& state = impl_->state;
  const Gradient* found = state.gradients.find(id);
  if (!found) fail(sdk::kBadHandle, "no such gradient");
  checkGradient(gradient, state.customColors);
  if (gradient.name.empty()) fail(sdk::kBadParameter, "a gradient has a name");
  if (gradient.name != found->name && state.gradients.hasName(gradient.name))
    fail(sdk::kBadParameter, "another gradient has the name \"" + gradient.name + "\"");
  state.gradients.replace(id, normalised(std::move(gradient)));
  impl_->changed();
}

void Document::deleteGradient(uint64_t id) {
  State& state = impl_->state;
  if (!state.gradients.find(id)) fail(sdk::kBadHandle, "no such gradient");
  state.gradients.erase(id);
  impl_->changed();
}

std::string Document::newGradientName(std::string_view base) const {
  const GradientTable& gradients = impl_->state.gradients;
  if (!base.empty() && !gradients.hasName(base)) return std::string(base);
  // "Name 12" counts on from 12; the numbers already taken after the stem are skipped in one pass.
  std::string_view stem = base;
  uint64_t number = 1;
  if (std::size_t space = base.rfind(' '); space != std::string_view::npos && space + 1 < base.size()) {
    std::string_view digits = base.substr(space + 1);
    uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size() && value < (uint64_t{1} << 53)) {
      stem = base.substr(0, space);
      number = value;
    }
  }
  // The numbers tried before for the stem are passed over at once, so that naming many gradients
  // after one costs no more than naming one.
  std::string prefix = std::string(stem) + " ";
  uint64_t& hint = impl_->nameHints[prefix];
  for (number = std::max(number + 1, hint);; ++number) {
    std::string name = prefix + std::to_string(number);
    if (!gradients.hasName(name)) {
      hint = number;
      return name;
    }
  }
}

std::vector<uint64_t> Document::unusedGradients(std::span<const uint64_t> candidates) const {
  std::unordered_set<Id> unused(candidates.begin(), candidates.end());
  auto use = [&](const Color& color) {
    if (const auto* g = std::get_if<GradientRef>(&color)) unused.erase(g->id);
  };
  const State& state = impl_->state;
  use(state.currentStyle->style.fill.color);
  use(state.currentStyle->style.stroke.color);
  std::vector<Id> pending;
  for (const auto& layer : state.layers) pending.push_back(layer.group);
  for (const auto& symbol : state.symbols) pending.push_back(symbol.art);
  while (!pending.empty() && !unused.empty()) {
    const ArtRecord& record = impl_->get(pending.back());
    pending.pop_back();
    if (record.type == ArtType::kPath) {
      use(record.style().get().fill.color);
      use(record.style().get().stroke.color);
    }
    for (Id child = record.firstChild(); child; child = impl_->get(child).next) pending.push_back(child);
    if (record.type == ArtType::kPluginArt) {
      pending.push_back(record.editGroup());
      pending.push_back(record.resultGroup());
    }
  }
  // Each unused candidate once, in the order given: taken from the set as it is answered.
  std::vector<uint64_t> result;
  for (uint64_t id : candidates)
    if (unused.erase(id) != 0) result.push_back(id);
  return result;
}

void Document::transformPaint(ArtHandle art, const sdk::RealMatrix& matrix, PaintToMove paint) {
  requireFinite(isFinite(matrix), "a matrix");
  Id id = toId(art);
  // Checked for every path before any changes, so an overflow changes nothing. Only the styles the
  // matrix moves are copied.
  std::vector<std::pair<Id, PathStyle>> styles;
  impl_->forEachToTransform(id, [&](Id member, const ArtRecord& record) {
    if (record.type == ArtType::kPath)
      requireFinite(movePaint(member, record.style().get(), matrix, paint, styles), "a transformed paint");
    return true;
  });
  for (const auto& [path, style] : styles) impl_->edit(path).style().set(impl_->recentStyles.share(style, checkedBefore));
  if (!styles.empty()) impl_->notifyEdit(id);
}

// ---- Undo

void Document::beginTransaction() {
  if (impl_->transactionDepth++ > 0) return;
  impl_->transactionStart = impl_->state;
  impl_->revisionAtStart = impl_->revision;
  impl_->pendingUndoText.clear();
  impl_->pendingRedoText.clear();
  impl_->silent = false;
}

void Document::undoCurrentTransaction() {
  if (!impl_->transactionDepth) fail(sdk::kBadParameter, "no transaction is open");
  impl_->state = *impl_->transactionStart;
  impl_->revision = impl_->revisionAtStart;
}

void Document::endTransaction() {
  if (!impl_->transactionDepth) fail(sdk::kBadParameter, "no transaction is open");
  if (--impl_->transactionDepth > 0) return;
  if (impl_->revision != impl_->revisionAtStart) {
    if (!impl_->silent || impl_->undoSteps.empty()) {
      impl_->undoSteps.push_back(UndoStep{std::move(*impl_->transactionStart), std::move(impl_->pendingUndoText),
                                          std::move(impl_->pendingRedoText)});
    }
    impl_->redoSteps.clear();
  }
  impl_->transactionStart.reset();
}

bool Document::inTransaction() const { return impl_->transactionDepth > 0; }

void Document::endTransactionWithoutStep() {
  if (impl_->transactionDepth != 1) fail(sdk::kBadParameter, "only the outermost transaction can end without a step");
  impl_->transactionDepth = 0;
  impl_->transactionStart.reset();
}

void Document::setTransactionSilent(bool silent) {
  if (!impl_->transactionDepth) fail(sdk::kBadParameter, "no transaction is open");
  impl_->silent = silent;
}

void Document::setTransactionTexts(std::string undoText, std::string redoText) {
  if (impl_->transactionDepth) {
    impl_->pendingUndoText = std::move(undoText);
    impl_->pendingRedoText = std::move(redoText);
  } else if (!impl_->undoSteps.empty()) {
    impl_->undoSteps.back().undoText = std::move(undoText);
    impl_->undoSteps.back().redoText = std::move(redoText);
  }
}

bool Document::canUndo() const { return !impl_->undoSteps.empty(); }
bool Document::canRedo() const { return !impl_->redoSteps.empty(); }

namespace {
// Moves the top step of `from` into the document and the document's state onto `to`.
void swapStep(State& state, std::vector<UndoStep>& from, std::vector<UndoStep>& to) {
  UndoStep step = std::move(from.back());
  from.pop_back();
  std::swap(state, step.state);
  to.push_back(std::move(step));
}
}  // namespace

void Document::undo() {
  if (impl_->transactionDepth) fail(sdk::kBadParameter, "undo inside a transaction");
  if (!canUndo()) fail(sdk::kBadParameter, "nothing to undo");
  swapStep(impl_->state, impl_->undoSteps, impl_->redoSteps);
  impl_->changed();
}

void Document::redo() {
  if (impl_->transactionDepth) fail(sdk::kBadParameter, "redo inside a transaction");
  if (!canRedo()) fail(sdk::kBadParameter, "nothing to redo");
  swapStep(impl_->state, impl_->redoSteps, impl_->undoSteps);
  impl_->changed();
}

std::string Document::undoText() const { return canUndo() ? impl_->undoSteps.back().undoText : std::string(); }
std::string Document::redoText() const { return canRedo() ? impl_->redoSteps.back().redoText : std::string(); }

}  // namespace host::doc
