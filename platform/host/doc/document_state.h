// The document's state and its private parts, shared by the files that implement Document, one
// concern a file (docs/ARCHITECTURE.md lists them; each group of Impl's members below names the file
// that defines it). Here: the undoable state, Document::Impl with its record access, the walks and
// document order, inline since every file reads art through them, and the checks of the numbers
// the document is given.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/host/doc/art_record.h"
#include "platform/host/doc/document.h"
#include "platform/host/doc/geometry.h"
#include "platform/host/doc/gradient_table.h"
#include "platform/host/doc/id_map.h"
#include "platform/host/doc/name_index.h"
#include "platform/host/doc/path_points.h"

namespace host::doc {

// Ids are never reused in a process, so a handle from a closed document or from art that undo took
// away cannot reach other art (document_tree.cpp).
Id newId();

template <typename Handle>
Handle toHandle(Id id) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(id));
}
template <typename Handle>
Id toId(Handle handle) {
  return static_cast<Id>(reinterpret_cast<uintptr_t>(handle));
}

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

struct UndoStep {
  State state;
  std::string undoText, redoText;
};

// Throws DocError (document.cpp).
[[noreturn]] void fail(sdk::ErrorCode code, const std::string& what);

// A number the document holds is finite: a file saved with NaN or infinity does not open again,
// so a caller's overflow is refused here, where it shows, rather than in the user's file.
inline bool isFinite(sdk::RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }
inline bool isFinite(const sdk::RealMatrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}
inline bool isFinite(const sdk::RealRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}
inline bool isFinite(const Color& color) {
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
inline bool isFinite(const PathStyle& style) {
  const StrokeStyle& stroke = style.stroke;
  return isFinite(style.fill.color) && isFinite(stroke.color) && std::isfinite(style.fill.opacity) &&
         std::isfinite(stroke.opacity) && std::isfinite(stroke.width) &&
         std::isfinite(stroke.dashOffset) && std::isfinite(stroke.miterLimit) &&
         std::all_of(stroke.dash.begin(), stroke.dash.end(), [](double d) { return std::isfinite(d); });
}
inline bool isFinite(const DictionaryValue& value) {
  const double* real = std::get_if<double>(&value);
  return real == nullptr || std::isfinite(*real);
}
inline bool isFinite(const Dictionary& dictionary) {
  return std::all_of(dictionary.begin(), dictionary.end(), [](const auto& entry) { return isFinite(entry.second); });
}

// Refuses a value that is not finite with a parameter error.
inline void requireFinite(bool finite, const char* what) {
  if (!finite) fail(sdk::kBadParameter, std::string(what) + " must be finite");
}
// The checks RecentStyles::share runs on a style it has not kept yet: a caller's style is checked
// there, one made by a change already checked (a transform's) needs none.
inline void requireFiniteStyle(const PathStyle& style) { requireFinite(isFinite(style), "a path style"); }
inline void checkedBefore(const PathStyle&) {}

// Sibling order, so that the document order of a few arts comes from their ancestors without a walk
// of their siblings. A linked art takes the middle of the room between its neighbours' orders (a
// step from the one neighbour at either end); where there is none, the smallest run of siblings
// around it whose room holds the square of its length is spread evenly again, which rewrites few
// records on average however the art comes.
constexpr uint64_t kOrderStep = uint64_t{1} << 32;

// Each member is declared here and defined in the file its group names, so any file of the
// document may call it; the few that run for each record walked, copied or erased and are a line
// or two are defined here, in line.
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
  // A walk from `from` to its sibling `to` reads that record next and most likely those after it in
  // the same direction: siblings made one after another have ids one apart, so the next are guessed
  // at steps as far on. The `ahead` records after `to` are fetched while the caller is busy with
  // `from`; a walk that does little for each record looks further ahead.
  [[gnu::always_inline]] void prefetchSibling(Id from, Id to, int ahead) const {
    if (!to) return;
    const Id step = to - from;
    for (int i = 0; i <= ahead; ++i) state.arts.prefetch(to + step * static_cast<Id>(i));
  }

  // ---- Layers and roots
  const LayerRecord* layerRecord(Id group) const {
    for (const auto& layer : state.layers)
      if (layer.group == group) return &layer;
    return nullptr;
  }
  Id rootOf(Id id) const {
    while (Id parent = get(id).parent()) id = parent;
    return id;
  }
  // The edit and result groups belong to their plug-in art; they cannot be moved or removed alone.
  bool isPluginPart(Id id) const {
    Id parent = get(id).parent();
    return parent && get(parent).type == ArtType::kPluginArt;
  }
  bool isAncestorOrSelf(Id ancestor, Id id) const {
    for (; id; id = get(id).parent())
      if (id == ancestor) return true;
    return false;
  }

  // ---- The art tree (document_tree.cpp): linking, sibling order, placement, making, copying and
  // erasing art.
  void unlink(Id id);
  void link(Id id, Id parent, Id before);
  void link(Id id, ArtRecord& record, Id parent, Id before);
  void placeInOrder(ArtRecord& record, Id id, uint64_t low, uint64_t high) {
    if (high - low < 2) return spreadOrder(id);
    const uint64_t half = (high - low) / 2;
    uint64_t order = low + half;
    if (low != 0 && high == UINT64_MAX) order = low + std::min(kOrderStep, half);
    if (low == 0 && high != UINT64_MAX) order = high - std::min(kOrderStep, half);
    record.order = order;
  }
  void spreadOrder(Id id);
  struct Place {
    Id parent = 0;
    Id before = 0;
  };
  Place placement(ArtType type, PaintOrder order, ArtHandle reference) const;
  Id create(ArtType type, Id parent, Id before);
  Id create(Shared<ArtRecord> record, Id parent, Id before);
  void attachPluginParts(Id pluginArt, Id editGroup, Id resultGroup);
  Id clone(Id source, bool look = false, std::vector<Id>* withEffects = nullptr);
  // What the art shows: the look its live result holds, or the art itself when it has none.
  const ArtRecord& shownAs(const ArtRecord& art) const {
    const Id result = art.extras.get().liveResult;
    const ArtRecord* group = result ? find(result) : nullptr;
    return group && group->firstChild() ? get(group->firstChild()) : art;
  }
  Id copyRecord(const ArtRecord& source, bool look = false, bool shown = false);
  void erase(Id id);
  Id eraseOne(Id id, std::vector<Id>& pending);
  void eraseRecord(Id id, const ArtRecord& record) {
    if (record.type == ArtType::kPluginArt) --state.pluginArtCount;
    if (record.extras.has() && !record.extras.get().effects.empty()) state.withEffects.erase(id);
    if (record.attributes & kArtSelected) state.selected.erase(id);
    state.arts.erase(id);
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
      if (done.next()) return done.next();
      const ArtRecord& parent = get(done.parent());
      if (parent.type == ArtType::kPluginArt && parent.editGroup() == node) return parent.resultGroup();
      node = done.parent();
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
  // The first path in `id` (`id` itself when it is one), or 0.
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

  // ---- Document order
  // Plug-in art's edit and result groups and an art's live result have it as parent, but are none
  // of its children.
  static bool isChildOf(const ArtRecord& holder, Id id) {
    return holder.editGroup() != id && holder.resultGroup() != id && holder.extras.get().liveResult != id;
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
      for (Id parent; (parent = get(art).parent());) {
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

  // ---- Selection (document_selection.cpp)
  IdSet partlySelectedContainers() const;
  void collectSelected(Id container, const IdSet& partly, std::vector<ArtHandle>& out) const;
  std::vector<ArtHandle> selectedInOrder(const IdSet& partly) const;
  bool selectable(Id id) const;
  void setSelected(Id id, bool selected);
  bool holdsSelectedArt(Id id) const;
  bool holdsShutArt(Id id) const;
  void setSelectedBit(Id id, bool selected) {
    ArtRecord& record = edit(id);
    record.attributes = selected ? record.attributes | kArtSelected : record.attributes & ~kArtSelected;
    if (selected) state.selected.insert(id);
    else state.selected.erase(id);
  }
  bool inLayerTree(Id id) const;

  // ---- Geometry (document_geometry.cpp)
  void addBounds(BoundsBuilder& builder, Id id, const sdk::RealMatrix& matrix, bool withStroke) const;
  bool isClipping(Id id) const {
    const ArtRecord& record = get(id);
    if (record.type == ArtType::kPath) return record.style().get().clip;
    if (record.type == ArtType::kCompoundPath) {
      Id path = firstPath(id);
      return path && get(path).style().get().clip;
    }
    return false;
  }
  bool hasClippingChild(Id group) const;
  bool transformsFinite(Id id, const sdk::RealMatrix& m, double strokeScale, const PaintToMove& paint,
                        std::vector<std::pair<Id, PathStyle>>& movedPaint) const;
  void transformArt(Id id, const sdk::RealMatrix& m, double strokeScale, const PaintToMove& paint,
                    std::span<std::pair<Id, PathStyle>> movedPaint);

  // ---- Regeneration requests (document_plugin_art.cpp)
  std::vector<Id> pluginArtToNotify(Id id, bool includeSelf) const;
  void notify(const std::vector<Id>& pluginArt) const;
  // In line, as a document without plug-in art and live effects, as one is while it is read, has no
  // one to tell.
  [[gnu::always_inline]] void notifyEdit(Id id, bool includeSelf = true) const {
    if (state.pluginArtCount || state.withEffects.size() != 0) notifyListeners(id, includeSelf);
  }
  void notifyListeners(Id id, bool includeSelf) const;
  std::vector<Id> effectArtToNotify(Id id, bool includeSelf) const;
  void notifyEffectArt(const std::vector<Id>& affected) const;
  void notifyEffectArt(Id id, bool includeSelf) const;
  void setEffects(Id id, std::vector<EffectInstance> effects);

  // ---- Symbols (document_resources.cpp)
  const SymbolRecord* findSymbol(Id id) const;
  const SymbolRecord& symbol(SymbolHandle handle) const;
};

}  // namespace host::doc
