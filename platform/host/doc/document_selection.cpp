#include "platform/host/doc/document.h"

#include <cstddef>
#include <vector>

#include "platform/host/doc/document_state.h"

namespace host::doc {

namespace {

// Two sets of ids walked one after the other, as inDocumentOrder takes them.
struct BothSets {
  const IdSet &first, &second;
  template <typename Visit>
  void forEachId(const Visit& visit) const {
    first.forEachId(visit);
    second.forEachId(visit);
  }
};

}  // namespace

// The containers of the layers' trees that hold selected art without being selected themselves
// (partly selected): the ancestors of each selected art up to its layer group, or up to a
// selected one, whose own ancestors come from its own walk up. Costs what is selected and the
// containers found, not the document. The containers a walk passed on its way to no layer (a
// plug-in art's result group, a symbol's art) or to a selected container are remembered too: the
// many selected copies a filter puts in such a group stop at their parent.
IdSet Document::Impl::partlySelectedContainers() const {
  IdSet partly, outside;
  std::vector<Id> way;
  state.selected.forEachId([&](Id id) {
    way.clear();
    bool inTree = true;
    for (Id art = id;;) {
      const Id parent = get(art).parent();
      if (!parent) {
        inTree = layerRecord(art) != nullptr;  // else a symbol's art
        break;
      }
      if (outside.contains(parent)) {
        inTree = false;
        break;
      }
      const ArtRecord& holder = get(parent);
      // In plug-in art's parts or a live result: in no layer's tree; in a selected container: one of
      // its contents.
      if (!isChildOf(holder, art) || (holder.attributes & kArtSelected)) {
        inTree = false;
        break;
      }
      if (!holder.parent() || partly.contains(parent)) {
        // The layer group, or a container the walk up from other art found already (which lies in
        // a layer's tree).
        inTree = holder.parent() != 0 || layerRecord(parent) != nullptr;
        break;
      }
      way.push_back(parent);
      art = parent;
    }
    for (Id container : way) (inTree ? partly : outside).insert(container);
  });
  return partly;
}

// The selected art inside `container`: a selected art with what can be selected inside it, and
// each partly selected container (in `partly`) followed by the selected art inside it.
void Document::Impl::collectSelected(Id container, const IdSet& partly, std::vector<ArtHandle>& out) const {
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

// The selected art as a walk of the layers finds it, from the table of selected art: each
// selected art that no selected container holds, with what can be selected inside it, and each
// partly selected container before its contents; each layer's group before its art.
std::vector<ArtHandle> Document::Impl::selectedInOrder(const IdSet& partly) const {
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
bool Document::Impl::selectable(Id id) const {
  for (Id art = id;;) {
    const ArtRecord& record = get(art);
    if (record.attributes & (kArtLocked | kArtHidden)) return false;
    if (!record.parent()) {
      const LayerRecord* layer = layerRecord(art);
      return !layer || (layer->info.visible && !layer->info.locked);
    }
    if (get(record.parent()).extras.get().liveResult == art) return false;
    art = record.parent();
  }
}

// Selecting art selects what is selectable inside it, never its locked or hidden members nor
// what they hold (nor, then, the containers that hold those); deselecting it deselects
// everything inside it.
void Document::Impl::setSelected(Id id, bool selected) {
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
      for (Id parent = get(art).parent(); parent && (get(parent).attributes & kArtSelected); parent = get(parent).parent())
        setSelectedBit(parent, false);
  }
  if (selected || !anyChange) return;
  // A container is selected only as a whole.
  for (Id parent = get(id).parent(); parent; parent = get(parent).parent())
    if (get(parent).attributes & kArtSelected) setSelectedBit(parent, false);
}

// Whether selected art lies inside the container.
bool Document::Impl::holdsSelectedArt(Id id) const {
  for (Id node = get(id).firstChild(); node;) {
    const ArtRecord& record = get(node);
    if (record.attributes & kArtSelected) return true;
    node = record.firstChild() ? record.firstChild() : nextAfterContents(id, node);
  }
  return false;
}

// Whether art inside the container cannot be selected with it: art that is locked or hidden.
bool Document::Impl::holdsShutArt(Id id) const {
  for (Id node = get(id).firstChild(); node;) {
    const ArtRecord& record = get(node);
    if (record.attributes & (kArtLocked | kArtHidden)) return true;
    node = record.firstChild() ? record.firstChild() : nextAfterContents(id, node);
  }
  return false;
}

// Whether `id` is in a layer's tree: each step up a child of its parent (not a plug-in art's
// edit or result group, nor a live result) and the top a layer group.
bool Document::Impl::inLayerTree(Id id) const {
  for (;;) {
    const Id parent = get(id).parent();
    if (!parent) return layerRecord(id) != nullptr;
    if (!isChildOf(get(parent), id)) return false;
    id = parent;
  }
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

}  // namespace host::doc
