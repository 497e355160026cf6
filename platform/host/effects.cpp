/*
 * Keeps the filters and live effects that plug-ins register, and drives the live-effect messages:
 * go live, edit parameters, interpolate and scale. goLive renews an art's live result by sending
 * one message per effect instance, and marks stale the art with effects that contains it.
 * regenerateStaleEffects drains that stale queue after the plug-in returns, with the regenerating
 * flag keeping the host's own result edits from marking more art. Parameters reach the plug-in as
 * dictionaries owned by Effects for the length of one message. runEdit sets the current edit while
 * a plug-in edits, so that updateLiveEffectParameters can check the plug-in's context and rebuild
 * previews.
 */
#include "platform/host/effects.h"

#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/menus.h"
#include "platform/host/utf.h"

namespace host {

// This is a linear search in registration order: the first record with the name wins, and null
// means none.
sdk::FilterHandle Effects::filterNamed(const std::string& name) const {
  for (const FilterRecord& filter : filters_)
    if (filter.name == name) return filters_.handleOf(filter);
  return nullptr;
}

sdk::LiveEffectHandle Effects::liveEffectNamed(const std::string& name) const {
  for (const LiveEffectRecord& effect : liveEffects_)
    if (effect.name == name) return liveEffects_.handleOf(effect);
  return nullptr;
}


// The handle is the owned dictionary's address, which stays fixed inside the unique_ptr and unique
// while the dictionary is held, until releaseDictionary.
sdk::DictionaryHandle Effects::newDictionary(doc::Dictionary entries) {
  auto owned = std::make_unique<doc::Dictionary>(std::move(entries));
  const auto handle = reinterpret_cast<sdk::DictionaryHandle>(owned.get());
  dictionaries_.emplace(handle, std::move(owned));
  return handle;
}

// Unknown or released handles give null.
doc::Dictionary* Effects::findDictionary(sdk::DictionaryHandle dictionary) {
  auto it = dictionaries_.find(dictionary);
  return it == dictionaries_.end() ? nullptr : it->second.get();
}

void Effects::markStale(sdk::ArtHandle art) {
  // Marks are ignored while the host is regenerating. An art already marked keeps its first mark,
  // so it is queued once until the next take.
  if (regenerating || !staleMarks_.try_emplace(art, nextMark_).second) return;
  stale_.emplace_back(art, nextMark_++);
}

std::vector<sdk::ArtHandle> Effects::takeStale() {
  // Every mark defers a take, so most takes find nothing.
  if (stale_.empty()) return {};
  std::vector<sdk::ArtHandle> taken;
  taken.reserve(staleMarks_.size());
  for (const auto& [art, mark] : stale_) {
    const auto it = staleMarks_.find(art);
    if (it != staleMarks_.end() && it->second == mark) taken.push_back(art);
  }
  clearStale();
  return taken;
}

void Effects::clearStale() {
  stale_.clear();
  staleMarks_ = {};  // the buckets go too: clearing would zero them all, as many as the most marks held
}

nlohmann::json Effects::filtersJson(const Menus& menus) const {
  nlohmann::json filters = nlohmann::json::array();
  for (const FilterRecord& filter : filters_) {
    // The menu item is looked up by the filter's recorded menu item and written out in its JSON
    // form.
    filters.push_back({{"name", filter.name},
                       {"category", platformTextForDisplay(filter.category)},
                       {"title", platformTextForDisplay(filter.title)},
                       {"options", filter.options},
                       {"menuItem", menus.itemJson(*menus.findItem(filter.menuItem))}});
  }
  return filters;
}

nlohmann::json Effects::liveEffectsJson() const {
  nlohmann::json effects = nlohmann::json::array();
  for (const LiveEffectRecord& effect : liveEffects_) {
    nlohmann::json items = nlohmann::json::array();
    for (const LiveEffectMenuRecord& item : effect.menuItems) {
      items.push_back({{"name", item.name},
                       {"category", platformTextForDisplay(item.category)},
                       {"title", platformTextForDisplay(item.title)},
                       {"options", item.options}});
    }
    effects.push_back({{"name", effect.name},
                       {"title", platformTextForDisplay(effect.title)},
                       {"version", std::to_string(effect.major) + "." + std::to_string(effect.minor)},
                       {"preferredInput", effect.preferredInput},
                       {"styleFilterFlags", effect.styleFilterFlags},
                       {"menuItems", items}});
  }
  return effects;
}

}  // namespace host

namespace host {
namespace {

// A flag of Effects raised for as long as the guard lives.
class Raised {
 public:
  // The guard restores the saved value instead of lowering the flag, so nested guards keep it
  // raised until the outermost one ends.
  explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag = true; }
  ~Raised() { flag_ = was_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// The host makes live results: the edits of that work mark no art stale.
class Regenerating : public Raised {
 public:
  explicit Regenerating(Effects& effects) : Raised(effects.regenerating) {}
};

// The art with effects that hold `art` (up to the live result it may lie in) shows it: their
// results are made again after its own. Answers whether there was any.
bool markContainersStale(const doc::Document& document, Effects& effects, sdk::ArtHandle art) {
  // Walks up from the art's parent to the root and marks every ancestor that has effect instances.
  // Example: a path in group G, which has effects, inside layer L, which has none, marks G only.
  // The walk stops where the child is the parent's own live result.
  bool any = false;
  for (sdk::ArtHandle child = art, parent = document.parent(art); parent != nullptr;
       child = parent, parent = document.parent(parent)) {
    if (document.liveResult(parent) == child) break;
    if (!document.effects(parent).empty()) {
      effects.markStale(parent);
      any = true;
    }
  }
  return any;
}

// A dictionary handed to the plug-in for the length of one message.
class MessageDictionary {
 public:
  // The dictionary is created on construction and released on destruction, so a send that throws
  // still releases it. entries() reads back what the plug-in wrote.
  MessageDictionary(Effects& effects, doc::Dictionary entries = {})
      : effects_(effects), handle_(effects.newDictionary(std::move(entries))) {}
  ~MessageDictionary() { effects_.releaseDictionary(handle_); }
  MessageDictionary(const MessageDictionary&) = delete;
  MessageDictionary& operator=(const MessageDictionary&) = delete;
  sdk::DictionaryHandle handle() const { return handle_; }
  const doc::Dictionary& entries() const { return *effects_.findDictionary(handle_); }

 private:
  Effects& effects_;
  sdk::DictionaryHandle handle_;
};

void keepFirst(sdk::ErrorCode& first, sdk::ErrorCode result) {
  // Only the first error is kept; kNoError never replaces a result, and later errors are dropped.
  if (first == sdk::kNoError) first = result;
}

// Writes the edit's dictionary into its instances; answers the art whose parameters changed.
std::vector<sdk::ArtHandle> storeParameters(doc::Document& document, const LiveEffectEdit& edit,
                                            const doc::Dictionary& parameters) {
  // targets and indices run in parallel. Art that is gone, an index out of range, or parameters
  // already equal are skipped, so the answer lists only art whose stored parameters changed.
  std::vector<sdk::ArtHandle> changed;
  for (std::size_t i = 0; i < edit.targets.size(); ++i) {
    const sdk::ArtHandle art = edit.targets[i];
    if (!document.isValid(art)) continue;
    std::vector<doc::EffectInstance> instances = document.effects(art);
    if (edit.indices[i] >= instances.size() || instances[edit.indices[i]].parameters == parameters) continue;
    instances[edit.indices[i]].parameters = parameters;
    document.setEffects(art, std::move(instances));
    changed.push_back(art);
  }
  return changed;
}

sdk::ErrorCode runEdit(HostApp& app, LiveEffectEdit& edit, bool newInstance) {
  doc::Document& document = *app.document();
  // The dictionary starts as the first target's instance parameters at its index, and all targets
  // are edited through this one dictionary.
  MessageDictionary parameters(app.effects(), edit.targets.empty() ? doc::Dictionary{} : [&] {
    const std::vector<doc::EffectInstance> instances = document.effects(edit.targets.front());
    return instances[edit.indices.front()].parameters;
  }());
  edit.parameters = parameters.handle();
  sdk::LiveEffectEditMessage message;
  message.effect = edit.effect;
  message.parameters = edit.parameters;
  message.context = &edit;
  message.newInstance = newInstance;
  // The outer edit is saved and restored on both the normal and the throwing path, so a nested
  // edit gives back the edit that was current before it.
  LiveEffectEdit* outer = app.effects().currentEdit();
  app.effects().setCurrentEdit(&edit);
  sdk::ErrorCode result = sdk::kNoError;
  try {
    result = app.send("AI Live Effect", "AI Live Effect Edit Parameters", message);
  } catch (...) {
    app.effects().setCurrentEdit(outer);
    throw;
  }
  app.effects().setCurrentEdit(outer);
  if (result != sdk::kNoError) {
    // A cancelled edit leaves the document as it was, whether the plug-in took its previews back
    // or not (a refused question makes none); the results the previews asked for, of the targets
    // and of the art with effects that holds them, are no longer wanted, so no step comes of it.
    if (document.inTransaction()) {
      document.undoCurrentTransaction();
      app.effects().clearStale();
    }
    // Each target is forgotten in Effects, whatever became of the transaction.
    for (sdk::ArtHandle art : edit.targets) app.effects().forget(art);
    return result;
  }
  // The plug-in's last update normally stored the parameters already.
  sdk::ErrorCode first = sdk::kNoError;
  // Targets whose dictionary entries differ from what they store are made live again; then any
  // target still without a result gets one.
  for (sdk::ArtHandle art : storeParameters(document, edit, parameters.entries())) keepFirst(first, goLive(app, art));
  for (sdk::ArtHandle art : edit.targets) {
    if (document.isValid(art) && document.liveResult(art) == nullptr) keepFirst(first, goLive(app, art));
  }
  return sdk::kNoError;
}

}  // namespace

// The steps run in this order: forget the art, mark its containers stale and defer one drain until
// the plug-in returns, then build the art's own result under Regenerating, so that the plug-in's
// edits to the copy mark nothing. With no instances, the result is cleared. Each instance's
// message works on the same renewed copy in turn. Instances whose effect is not registered are
// skipped, as is every instance while no plug-in is running. The loop ends if a message disposes
// the copy.
sdk::ErrorCode goLive(HostApp& app, sdk::ArtHandle art) {
  doc::Document* document = app.document();
  if (document == nullptr) return sdk::kNoDocument;
  if (!document->isValid(art)) return sdk::kBadHandle;
  Effects& effects = app.effects();
  effects.forget(art);
  if (markContainersStale(*document, effects, art)) app.deferUntilPluginReturns([&app] { regenerateStaleEffects(app); });
  std::vector<doc::EffectInstance> instances = document->effects(art);
  const Regenerating regenerating(effects);
  if (instances.empty()) {
    document->clearLiveResult(art);
    return sdk::kNoError;
  }
  const sdk::ArtHandle copy = document->renewLiveResult(art);
  sdk::ErrorCode first = sdk::kNoError;
  for (doc::EffectInstance& instance : instances) {
    const sdk::LiveEffectHandle effect = effects.liveEffectNamed(instance.effect);
    if (effect == nullptr || !app.pluginRunning()) continue;
    // The instances are this call's own copy: their parameters move into the message.
    const MessageDictionary parameters(effects, std::move(instance.parameters));
    sdk::LiveEffectGoMessage message;
    message.effect = effect;
    message.parameters = parameters.handle();
    message.art = copy;
    message.instanceArt = art;
    keepFirst(first, app.send("AI Live Effect", "AI Live Effect Go Live", message));
    if (!document->isValid(copy)) break;
  }
  return first;
}

void regenerateStaleEffects(HostApp& app) {
  if (app.document() == nullptr) {
    app.effects().clearStale();
    return;
  }
  // The containers a result marks while the loop runs are the loop's to make, once, after it.
  if (app.effects().draining) return;
  // Each batch is taken and its art made live. goLive marks those art's containers, which the next
  // take answers, so the loop ends only when a take finds nothing stale.
  const Raised draining(app.effects().draining);
  for (std::vector<sdk::ArtHandle> stale = app.effects().takeStale(); !stale.empty();
       stale = app.effects().takeStale()) {
    for (sdk::ArtHandle art : stale) {
      if (app.document()->isValid(art)) goLive(app, art);
    }
  }
}

void regenerateAllEffects(HostApp& app) {
  doc::Document* document = app.document();
  // Inside a transaction nothing is done. Without a document, or without any art with effects,
  // there is nothing to make.
  if (document == nullptr || document->inTransaction()) return;
  const std::vector<sdk::ArtHandle> withEffects = document->artWithEffects();
  if (withEffects.empty()) return;
  // The results made again belong to the state undo or redo gave back: no step of their own.
  document->beginTransaction();
  try {
    // Members before the containers that show them.
    for (auto art = withEffects.rbegin(); art != withEffects.rend(); ++art) app.effects().markStale(*art);
    regenerateStaleEffects(app);
  } catch (...) {
    // The transaction is closed without a step whether the drain finishes or throws.
    document->endTransactionWithoutStep();
    throw;
  }
  document->endTransactionWithoutStep();
}

// Appends an instance with empty parameters to each target and records its index, then runs the
// edit as a new instance. Targets that are not valid handles are not checked here.
sdk::ErrorCode applyLiveEffectToArt(HostApp& app, sdk::LiveEffectHandle effect, const std::vector<sdk::ArtHandle>& art) {
  doc::Document* document = app.document();
  if (document == nullptr) return sdk::kNoDocument;
  const LiveEffectRecord* record = app.effects().findLiveEffect(effect);
  if (record == nullptr) return sdk::kBadHandle;
  if (art.empty()) return sdk::kBadParameter;
  LiveEffectEdit edit;
  edit.effect = effect;
  for (sdk::ArtHandle target : art) {
    std::vector<doc::EffectInstance> instances = document->effects(target);
    edit.targets.push_back(target);
    edit.indices.push_back(instances.size());
    instances.push_back({record->name, {}});
    document->setEffects(target, std::move(instances));
    app.effects().forget(target);
  }
  return runEdit(app, edit, true);
}

sdk::ErrorCode editLiveEffect(HostApp& app, sdk::ArtHandle art, std::size_t index) {
  doc::Document* document = app.document();
  if (document == nullptr) return sdk::kNoDocument;
  if (!document->isValid(art)) return sdk::kBadHandle;
  const std::vector<doc::EffectInstance> instances = document->effects(art);
  if (index >= instances.size()) return sdk::kBadParameter;
  LiveEffectEdit edit;
  edit.effect = app.effects().liveEffectNamed(instances[index].effect);
  if (edit.effect == nullptr) return sdk::kNotFound;
  edit.targets = {art};
  edit.indices = {index};
  return runEdit(app, edit, false);
}

sdk::ErrorCode updateLiveEffectParameters(HostApp& app, void* context) {
  // The plug-in's context must be the edit runEdit has made current; any other pointer is refused.
  LiveEffectEdit* edit = app.effects().currentEdit();
  if (edit == nullptr || context != edit) return sdk::kBadParameter;
  const doc::Dictionary* parameters = app.effects().findDictionary(edit->parameters);
  if (parameters == nullptr || app.document() == nullptr) return sdk::kBadHandle;
  // The result is made at once, even when the parameters are the same (the art may have changed),
  // and so are the results of the art with effects that shows it: a preview step shows all of it.
  storeParameters(*app.document(), *edit, *parameters);
  for (sdk::ArtHandle art : edit->targets) {
    if (app.document()->isValid(art)) goLive(app, art);
  }
  // Drains at once the containers those goLive calls marked, so the preview shows their results as
  // well.
  regenerateStaleEffects(app);
  return sdk::kNoError;
}

// An empty string means the interpolation is allowed; otherwise the answer is the reason it is
// refused. Only the first instance of each art is compared.
std::string interpolationRefusal(HostApp& app, sdk::ArtHandle first, sdk::ArtHandle second, double t) {
  const doc::Document* document = app.document();
  if (document == nullptr) return "there is no document";
  if (!document->isValid(first) || !document->isValid(second)) return "the art no longer exists";
  if (!std::isfinite(t)) return "the step is no number";
  const std::vector<doc::EffectInstance> a = document->effects(first), b = document->effects(second);
  if (a.empty() || b.empty()) return "both art must have a live effect";
  if (a.front().effect != b.front().effect)
    return "their first effects differ (" + a.front().effect + ", " + b.front().effect + "): only one effect's "
           "parameters blend";
  if (app.effects().liveEffectNamed(a.front().effect) == nullptr)
    return "no plug-in registered the effect " + a.front().effect;
  return "";
}

sdk::ErrorCode interpolateLiveEffects(HostApp& app, sdk::ArtHandle first, sdk::ArtHandle second, double t,
                                      sdk::ArtHandle* blended) {
  if (blended == nullptr || !interpolationRefusal(app, first, second, t).empty()) return sdk::kBadParameter;
  doc::Document* document = app.document();
  const std::vector<doc::EffectInstance> a = document->effects(first), b = document->effects(second);
  const sdk::LiveEffectHandle effect = app.effects().liveEffectNamed(a.front().effect);
  Effects& effects = app.effects();
  // The output dictionary starts empty, and the plug-in writes the blended parameters into it.
  const MessageDictionary one(effects, a.front().parameters), two(effects, b.front().parameters), output(effects);
  sdk::LiveEffectInterpolateMessage message;
  message.effect = effect;
  message.first = one.handle();
  message.second = two.handle();
  message.output = output.handle();
  message.t = t;
  if (const sdk::ErrorCode error = app.send("AI Live Effect", "AI Live Effect Interpolate Parameters", message)) {
    return error;
  }
  // The step stands between the two, t of the way from the second to the first.
  const sdk::ArtHandle copy = document->duplicate(first, doc::PaintOrder::kAbove, first);
  const std::optional<sdk::RealRect> boundsA = document->bounds(first), boundsB = document->bounds(second);
  if (boundsA && boundsB) {
    const double dx = (1 - t) * ((boundsB->left + boundsB->right) - (boundsA->left + boundsA->right)) / 2;
    const double dy = (1 - t) * ((boundsB->top + boundsB->bottom) - (boundsA->top + boundsA->bottom)) / 2;
    if (std::isfinite(dx) && std::isfinite(dy)) document->transform(copy, sdk::RealMatrix{1, 0, 0, 1, dx, dy});
  }
  // The copy carries first's effects; its first instance takes the blended parameters.
  std::vector<doc::EffectInstance> instances = document->effects(copy);
  instances.front().parameters = output.entries();
  document->setEffects(copy, std::move(instances));
  *blended = copy;
  return goLive(app, copy);
}

sdk::ErrorCode scaleArtWithEffects(HostApp& app, sdk::ArtHandle art, double factor) {
  doc::Document* document = app.document();
  if (document == nullptr) return sdk::kNoDocument;
  if (!document->isValid(art)) return sdk::kBadHandle;
  if (!std::isfinite(factor) || factor <= 0) return sdk::kBadParameter;
  // Scales about the centre of the art's bounds, because the translation c − factor·c keeps that
  // centre fixed. Example: centre (10,20) and factor 2 give a translation of (−10,−20), and the
  // centre maps back to (10,20).
  if (const std::optional<sdk::RealRect> bounds = document->bounds(art)) {
    const double cx = (bounds->left + bounds->right) / 2, cy = (bounds->top + bounds->bottom) / 2;
    document->transform(art, sdk::RealMatrix{factor, 0, 0, factor, cx - factor * cx, cy - factor * cy}, factor);
  }
  // The effects of the art inside are scaled with it; each result is made again, the members'
  // before those of the art that shows them.
  const std::vector<sdk::ArtHandle> withEffects = document->artWithEffectsIn(art);
  sdk::ErrorCode first = sdk::kNoError;
  for (auto scaled = withEffects.rbegin(); scaled != withEffects.rend(); ++scaled) {
    std::vector<doc::EffectInstance> instances = document->effects(*scaled);
    for (doc::EffectInstance& instance : instances) {
      const sdk::LiveEffectHandle effect = app.effects().liveEffectNamed(instance.effect);
      if (effect == nullptr) continue;
      const MessageDictionary parameters(app.effects(), instance.parameters);
      sdk::LiveEffectScaleMessage message;
      message.effect = effect;
      message.parameters = parameters.handle();
      message.scaleFactor = factor;
      keepFirst(first, app.send("AI Live Effect", "AI Live Effect Scale Parameters", message));
      // The plug-in's rewritten parameters are kept only when it reports that it scaled them.
      if (message.scaled) instance.parameters = parameters.entries();
    }
    document->setEffects(*scaled, std::move(instances));
    keepFirst(first, goLive(app, *scaled));
  }
  return first;
}

sdk::ErrorCode expandAppearance(HostApp& app, sdk::ArtHandle art) {
  doc::Document* document = app.document();
  if (document == nullptr) return sdk::kNoDocument;
  if (!document->isValid(art)) return sdk::kBadHandle;
  if (document->effects(art).empty()) return sdk::kNoError;
  // A missing result is made first; the result's first child is then the copy that the art
  // becomes.
  if (document->liveResult(art) == nullptr) goLive(app, art);
  const sdk::ArtHandle result = document->liveResult(art);
  const sdk::ArtHandle copy = result == nullptr ? nullptr : document->firstChild(result);
  if (copy == nullptr) return sdk::kNoError;
  // Under Regenerating, the reorder and the dispose mark no container stale. The selection flag is
  // read before the art is disposed and carried over to the copy.
  const Regenerating regenerating(app.effects());
  const bool selected = document->attributes(art) & doc::kArtSelected;
  document->reorder(copy, doc::PaintOrder::kAbove, art);
  document->dispose(art);
  if (selected) document->setAttributes(copy, doc::kArtSelected, doc::kArtSelected);
  app.effects().forget(art);
  return sdk::kNoError;
}

}  // namespace host
