#include "platform/host/doc/document.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/doc/document_state.h"

namespace host::doc {

namespace {

// Ids in a list, walked as the tables of ids are.
struct IdList {
  std::vector<Id> ids;
  template <typename Visit>
  void forEachId(const Visit& visit) const {
    for (const Id id : ids) visit(id);
  }
};

}  // namespace

// A thread takes ids from the process's counter in batches: an atomic add for each art would wait,
// every time, for the writes of the art made before it to reach memory.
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

// ---- Linking

void Document::Impl::unlink(Id id) {
  const ArtRecord& record = get(id);
  Id parent = record.parent(), prev = record.prev(), next = record.next();
  if (!parent) return;
  if (prev) edit(prev).setNext(next); else edit(parent).setFirstChild(next);
  if (next) edit(next).setPrev(prev); else edit(parent).setLastChild(prev);
  ArtRecord& moved = edit(id);
  moved.setParent(0), moved.setPrev(0), moved.setNext(0);
}

// Links `id` into `parent` before `before` (0: as the last child). Each record concerned is
// looked up once: filters link copies by the million.
void Document::Impl::link(Id id, Id parent, Id before) { link(id, edit(id), parent, before); }

// The same for art whose record, this table's own, is at hand: one just made.
void Document::Impl::link(Id id, ArtRecord& record, Id parent, Id before) {
  ArtRecord* below = before ? &edit(before) : nullptr;
  ArtRecord* holder = below ? nullptr : &edit(parent);
  const Id prev = below ? below->prev() : holder->lastChild();
  ArtRecord* above = prev ? &edit(prev) : nullptr;
  if (!above && !holder) holder = &edit(parent);
  record.setParent(parent);
  record.setPrev(prev);
  record.setNext(before);
  if (above) above->setNext(id);
  else holder->setFirstChild(id);
  if (below) below->setPrev(id);
  else holder->setLastChild(id);
  // The neighbours' orders bound the art's: 0 and the largest stand for none.
  const uint64_t low = above ? above->order : 0;
  // Art placed again and again just above the last child (a filter's copies above the group it
  // fills) would halve the room there each time and soon respread its old siblings, cold in a
  // large document; the last child, written here anyway, moves up instead.
  if (below && !below->next() && below->order - low < 2 * kOrderStep && low < UINT64_MAX - 2 * kOrderStep) {
    record.order = low + kOrderStep;
    below->order = low + 2 * kOrderStep;
    return;
  }
  placeInOrder(record, id, low, below ? below->order : UINT64_MAX);
}

// ---- Sibling order

void Document::Impl::spreadOrder(Id id) {
  Id first = id, last = id;
  std::size_t count = 1;
  for (std::size_t wanted = 2;; wanted *= 2) {
    while (count < wanted) {  // widened on both sides while they last
      const Id before = get(first).prev(), after = get(last).next();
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
    const Id before = get(first).prev(), after = get(last).next();
    const uint64_t low = before ? get(before).order : 0;
    const uint64_t high = after ? get(after).order : UINT64_MAX;
    const uint64_t gap = (high - low) / (count + 1);
    if (gap <= count && (before || after)) continue;
    uint64_t order = low;
    for (Id art = first;; art = get(art).next()) {
      edit(art).order = order += gap;
      if (art == last) return;
    }
  }
}

// ---- Placing, making, copying and erasing art

// Where art of `type` goes for a paint order and reference.
Document::Impl::Place Document::Impl::placement(ArtType type, PaintOrder order, ArtHandle reference) const {
  Place place;
  ArtType parentType = ArtType::kGroup;
  switch (order) {
    case PaintOrder::kAbove:
    case PaintOrder::kBelow: {
      Id ref = toId(reference);
      const ArtRecord& record = get(ref);
      const ArtRecord* holder = record.parent() ? &get(record.parent()) : nullptr;
      if (!holder || holder->type == ArtType::kPluginArt)
        fail(sdk::kBadParameter, "art cannot be placed beside a layer, symbol or plug-in art group");
      place = {record.parent(), order == PaintOrder::kAbove ? ref : record.next()};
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

Id Document::Impl::create(ArtType type, Id parent, Id before) {
  auto record = Shared<ArtRecord>::make(type);
  if (type == ArtType::kPath) record->style().set(state.currentStyle);
  return create(std::move(record), parent, before);
}

// The same for a record already made.
Id Document::Impl::create(Shared<ArtRecord> record, Id parent, Id before) {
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

void Document::Impl::attachPluginParts(Id pluginArt, Id editGroup, Id resultGroup) {
  edit(editGroup).setParent(pluginArt);
  edit(resultGroup).setParent(pluginArt);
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
// group, which is not shown, is copied as it is), and nothing in it is selected. The copies inside
// the top one that keep effects are added to `withEffects`, in document order.
Id Document::Impl::clone(Id source, bool look, std::vector<Id>* withEffects) {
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
      level.next = member.next();
      const ArtRecord& from = shown ? shownAs(member) : member;
      const Id copy = copyRecord(from, look, shown);
      if (withEffects && !shown && from.extras.has() && !from.extras.get().effects.empty()) withEffects->push_back(copy);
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
    edit(copy).setParent(owner);
    ArtExtras& extras = edit(owner).extras.forWrite();
    (isEdit ? extras.editGroup : extras.resultGroup) = copy;
    enter(from, copy, shown && !isEdit);
  }
  return top;
}

// One record copied, unlinked and without plug-in parts; unselected for a look, and without
// effects where the look shows it.
Id Document::Impl::copyRecord(const ArtRecord& source, bool look, bool shown) {
  Id id = newId();
  auto record = Shared<ArtRecord>::make(source);
  record->setParent(0), record->setPrev(0), record->setNext(0);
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

// Removes `id` and everything inside it from the table (the links to it are the caller's). Each
// record is read once: a container's children are taken from the last to the first, the art
// without contents erased as it is passed, the rest kept to be opened after.
void Document::Impl::erase(Id id) {
  std::vector<Id> pending{id};
  while (!pending.empty()) {
    const Id container = pending.back();
    pending.pop_back();
    Id child = eraseOne(container, pending);
    while (child) {
      const ArtRecord& record = get(child);
      const Id before = record.prev();
      prefetchSibling(child, before, 4);
      if (record.isContainer() || record.extras.has()) pending.push_back(child);
      else eraseRecord(child, record);
      child = before;
    }
  }
  changed();
}

// Erases `id`, putting the parts it holds beside its children in `pending`; answers its last child.
Id Document::Impl::eraseOne(Id id, std::vector<Id>& pending) {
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

// ---- Art life cycle

bool Document::isValid(ArtHandle art) const { return art && impl_->find(toId(art)); }

ArtHandle Document::newArt(ArtType type, PaintOrder order, ArtHandle reference) {
  if (type == ArtType::kSymbolInstance) fail(sdk::kBadParameter, "a symbol instance needs its symbol");
  if (type == ArtType::kPlaced || type == ArtType::kRaster) fail(sdk::kBadParameter, "an image needs its pixels");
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
  if (!record.parent()) fail(sdk::kBadParameter, "a layer or symbol definition cannot be duplicated");
  Impl::Place place = impl_->placement(record.type, order, reference);
  std::vector<Id> inside;
  Id id = impl_->clone(source, false, impl_->effectObserver ? &inside : nullptr);
  impl_->link(id, place.parent, place.before);
  // A copy has no live results: those of the art with effects inside it are made anew, before
  // those of the art that shows them.
  for (auto member = inside.rbegin(); member != inside.rend(); ++member) impl_->notifyEffectArt(*member, true);
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

void Document::reorder(ArtHandle art, PaintOrder order, ArtHandle reference) {
  Id id = toId(art);
  const ArtRecord& record = impl_->get(id);
  if (!record.parent() || impl_->isPluginPart(id))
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
  } else if (!record.parent() || impl_->isPluginPart(id)) {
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
ArtHandle Document::parent(ArtHandle art) const { return toHandle<ArtHandle>(impl_->get(art).parent()); }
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
  const Id next = impl_->get(art).next();
  impl_->prefetchSibling(toId(art), next, 4);
  return toHandle<ArtHandle>(next);
}
ArtHandle Document::previousSibling(ArtHandle art) const {
  const Id prev = impl_->get(art).prev();
  impl_->prefetchSibling(toId(art), prev, 1);
  return toHandle<ArtHandle>(prev);
}

std::vector<ArtHandle> Document::children(ArtHandle art) const {
  std::vector<ArtHandle> result;
  for (Id child = impl_->get(art).firstChild(); child; child = impl_->get(child).next())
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
  if (record.type == ArtType::kTextFrame) {
    const auto& text = record.extras.get().text;
    return text && !text->runs.empty() ? text->runs.front().style : impl_->state.currentStyle->style;
  }
  if (record.type != ArtType::kCompoundPath) fail(sdk::kBadParameter, "only paths have a path style");
  Id path = impl_->firstPath(toId(art));
  return path ? impl_->get(path).style().get() : impl_->state.currentStyle->style;
}

void Document::setPathStyle(ArtHandle art, const PathStyle& style) {
  Id id = toId(art);
  Shared<ArtRecord>* slot = impl_->state.arts.findForWrite(id);
  if (!slot) fail(sdk::kBadHandle, "the art no longer exists");
  const ArtType type = (*slot)->type;
  if (type == ArtType::kTextFrame) {
    TextFrame text = textFrame(art);
    for (TextRun& run : text.runs) run.style = style;
    return setTextFrame(art, std::move(text));
  }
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

}  // namespace host::doc
