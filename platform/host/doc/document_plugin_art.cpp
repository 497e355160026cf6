/*
 * Tells plug-in art and art with live effects that something they are made from changed, and reads
 * and writes what art carries besides its shape: plug-in group names and data, dictionaries, tags,
 * effect lists and live results. Both notifications walk up the parents from the edited art and
 * stop at a live result, because that art is an effect's own output. Impl::setEffects keeps
 * state.withEffects in step with each art's effect list, so the early returns and artWithEffects
 * can rely on it. Observers are called only for art that find still reports at the time of the
 * call.
 */
#include "platform/host/doc/document.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/doc/document_state.h"

namespace host::doc {

// ---- Regeneration requests

// Every plug-in art whose edit group holds `id` (the art itself when it is plug-in art). The walk
// stops at a live result: making it again edits no source.
std::vector<Id> Document::Impl::pluginArtToNotify(Id id, bool includeSelf) const {
  std::vector<Id> result;
  // With no plug-in art in the document no walk is needed.
  if (!state.pluginArtCount) return result;
  // Each record on the way up is looked up once: the walk follows every edit a filter makes.
  const ArtRecord* holder = &get(id);
  if (includeSelf && holder->type == ArtType::kPluginArt) result.push_back(id);
  // The update reads the parent of `holder`, the record reached last, so each step costs one get.
  // For art in group G, the edit group of plug-in art P: the first step reaches G, the second has
  // child G and parent P, and P is added.
  for (Id child = id, parent = holder->parent(); parent; child = parent, parent = holder->parent()) {
    holder = &get(parent);
    if (holder->extras.get().liveResult == child) break;
    // Art under a plug-in art's result group, not its edit group, does not add it, but the walk
    // goes on above it.
    if (holder->type == ArtType::kPluginArt && holder->editGroup() == child) result.push_back(parent);
  }
  return result;
}

void Document::Impl::notify(const std::vector<Id>& pluginArt) const {
  if (!observer) return;
  // Each id is looked up again just before its call, and one no longer found is skipped.
  for (Id id : pluginArt)
    if (find(id)) observer(toHandle<ArtHandle>(id));
}

void Document::Impl::notifyListeners(Id id, bool includeSelf) const {
  notify(pluginArtToNotify(id, includeSelf));
  notifyEffectArt(id, includeSelf);
}

// The art with live effects whose source holds `id`; the walk stops at a live result, whose
// changes are the effect's own.
std::vector<Id> Document::Impl::effectArtToNotify(Id id, bool includeSelf) const {
  std::vector<Id> affected;
  // With no effect observer, or no art with effects at all, the list stays empty.
  if (!effectObserver || state.withEffects.size() == 0) return affected;
  const ArtRecord* holder = find(id);
  if (!holder) return affected;
  // The walk starts with find, so an id that is gone gives an empty list.
  if (includeSelf && !holder->extras.get().effects.empty()) affected.push_back(id);
  for (Id child = id, parent = holder->parent(); parent; child = parent, parent = holder->parent()) {
    holder = &get(parent);
    const ArtExtras& extras = holder->extras.get();
    if (extras.liveResult == child) break;
    if (!extras.effects.empty()) affected.push_back(parent);
  }
  return affected;
}

void Document::Impl::notifyEffectArt(const std::vector<Id>& affected) const {
  // Reached through the overload below, the list is empty whenever no effect observer is set.
  for (Id art : affected)
    if (find(art)) effectObserver(toHandle<ArtHandle>(art));
}

void Document::Impl::notifyEffectArt(Id id, bool includeSelf) const {
  notifyEffectArt(effectArtToNotify(id, includeSelf));
}

// ---- Plug-in art

std::string Document::pluginGroup(ArtHandle art) const {
  return impl_->getTyped(art, ArtType::kPluginArt).extras.get().pluginGroup;
}
void Document::setPluginGroup(ArtHandle art, std::string groupName) {
  // getTyped only checks that the art is plug-in art, failing before edit is called on other art.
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
// The dictionary and tag setters call no notifyEdit, so neither plug-in art nor effects are made
// again for them.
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
  // The check keeps edit from being called when the key is absent.
  if (!impl_->get(art).extras.get().dictionary.contains(key)) return false;
  return impl_->edit(toId(art)).extras.forWrite().dictionary.erase(key);
}
std::map<std::string, Tag> Document::tags(ArtHandle art) const { return impl_->get(art).extras.get().tags; }
std::optional<Tag> Document::tag(ArtHandle art, std::string_view name) const {
  const auto& tags = impl_->get(art).extras.get().tags;
  // Compares each name against the view, so no std::string is built just to search.
  auto it = std::find_if(tags.begin(), tags.end(), [&](const auto& entry) { return entry.first == name; });
  return it == tags.end() ? std::nullopt : std::optional<Tag>(it->second);
}
void Document::setTag(ArtHandle art, std::string name, Tag tag) {
  impl_->edit(toId(art)).extras.forWrite().tags.insert_or_assign(std::move(name), std::move(tag));
}
bool Document::eraseTag(ArtHandle art, std::string_view name) {
  // The tag is known to exist past this check, so tags.find below finds it.
  if (!this->tag(art, name)) return false;
  auto& tags = impl_->edit(toId(art)).extras.forWrite().tags;
  tags.erase(tags.find(std::string(name)));
  return true;
}

// ---- Live effects

std::vector<EffectInstance> Document::effects(ArtHandle art) const { return impl_->get(art).extras.get().effects; }

void Document::Impl::setEffects(Id id, std::vector<EffectInstance> effects) {
  // Only a change between no effects and some touches withEffects; replacing one non-empty list
  // with another leaves the set as it is.
  const bool had = !get(id).extras.get().effects.empty(), has = !effects.empty();
  if (has && !had) state.withEffects.insert(id);
  if (had && !has) state.withEffects.erase(id);
  edit(id).extras.forWrite().effects = std::move(effects);
}

void Document::setEffects(ArtHandle art, std::vector<EffectInstance> effects) {
  for (const EffectInstance& instance : effects) requireFinite(isFinite(instance.parameters), "an effect's numbers");
  const Id id = toId(art);
  // An art with no parent is treated as a symbol definition here, as the message says.
  if (impl_->layerRecord(id) || !impl_->get(id).parent())
    fail(sdk::kBadParameter, "a layer or symbol definition carries no effects");
  impl_->setEffects(id, std::move(effects));
  // The effects are part of the art: plug-in art made from it is made again too.
  impl_->notify(impl_->pluginArtToNotify(id, false));
  // The art itself is included, so its own look is made again along with the art above that shows
  // it.
  impl_->notifyEffectArt(id, true);
}

ArtHandle Document::liveResult(ArtHandle art) const {
  const Id result = impl_->get(art).extras.get().liveResult;
  return result && impl_->find(result) ? toHandle<ArtHandle>(result) : nullptr;
}

ArtHandle Document::renewLiveResult(ArtHandle art) {
  const Id id = toId(art);
  clearLiveResult(art);
  // The group is only given the art as its parent and is not linked among its children; the art
  // reaches it through liveResult, which is also where the upward walks stop.
  const Id group = impl_->create(ArtType::kGroup, 0, 0);
  impl_->edit(group).setParent(id);
  impl_->edit(id).extras.forWrite().liveResult = group;
  const Id copy = impl_->clone(id, true);
  impl_->link(copy, group, 0);
  return toHandle<ArtHandle>(copy);
}

void Document::clearLiveResult(ArtHandle art) {
  const Id id = toId(art);
  const Id result = impl_->get(id).extras.get().liveResult;
  if (!result) return;
  // The result may already be erased; the field is reset either way, so a later call returns
  // early.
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

std::vector<ArtHandle> Document::artWithEffectsIn(ArtHandle art) const {
  std::vector<ArtHandle> result;
  if (impl_->state.withEffects.size() == 0) return result;
  impl_->forEachToTransform(toId(art), [&](Id id, const ArtRecord& record) {
    // Records without extras are skipped before their effect list is read.
    if (record.extras.has() && !record.extras.get().effects.empty()) result.push_back(toHandle<ArtHandle>(id));
    return true;
  });
  return result;
}

void Document::setEffectArtObserver(EffectArtObserver observer) { impl_->effectObserver = std::move(observer); }

}  // namespace host::doc
