// The filters and live effects plug-ins added to the host's menus. Texts are kept as given, in the
// platform encoding.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/doc/dictionary.h"
#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

class Menus;

struct FilterRecord {
  std::string name;
  std::string category;
  std::string title;
  int32_t options = 0;
  sdk::MenuItemHandle menuItem = nullptr;  // made by the host, in Menus
};

struct LiveEffectMenuRecord {
  std::string name;
  std::string category;
  std::string title;
  int32_t options = 0;
};

struct LiveEffectRecord {
  std::string name;
  std::string title;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t preferredInput = 0;
  int32_t styleFilterFlags = 0;
  std::vector<LiveEffectMenuRecord> menuItems;
};

class HostApp;

// An edit of live effect instances' parameters in progress: the effect, the art whose instance
// (at `index` of each art's effects) it edits, and the edit message's dictionary. Its address is
// the context the plug-in hands back to the update-parameters call.
struct LiveEffectEdit {
  sdk::LiveEffectHandle effect = nullptr;
  std::vector<sdk::ArtHandle> targets;
  std::vector<std::size_t> indices;
  sdk::DictionaryHandle parameters = nullptr;
};

class Effects {
 public:
  sdk::FilterHandle addFilter(FilterRecord record) { return filters_.add(std::move(record)); }
  FilterRecord* findFilter(sdk::FilterHandle filter) { return filters_.find(filter); }
  const HandleRecords<FilterRecord, sdk::FilterHandle>& filters() const { return filters_; }
  // The filter or live effect of that name, or null.
  sdk::FilterHandle filterNamed(const std::string& name) const;
  sdk::LiveEffectHandle addLiveEffect(LiveEffectRecord record) { return liveEffects_.add(std::move(record)); }
  LiveEffectRecord* findLiveEffect(sdk::LiveEffectHandle effect) { return liveEffects_.find(effect); }
  sdk::LiveEffectHandle liveEffectNamed(const std::string& name) const;
  const HandleRecords<LiveEffectRecord, sdk::LiveEffectHandle>& liveEffects() const { return liveEffects_; }

  // Parameter dictionaries handed out to plug-ins, until released.
  sdk::DictionaryHandle newDictionary(doc::Dictionary entries = {});
  doc::Dictionary* findDictionary(sdk::DictionaryHandle dictionary);
  void releaseDictionary(sdk::DictionaryHandle dictionary) { dictionaries_.erase(dictionary); }

  // The edit whose dialog runs now, or null.
  LiveEffectEdit* currentEdit() const { return currentEdit_; }
  void setCurrentEdit(LiveEffectEdit* edit) { currentEdit_ = edit; }
  // Art with effects whose live result waits to be made again, in the order asked, each once.
  void markStale(sdk::ArtHandle art);
  std::vector<sdk::ArtHandle> takeStale();
  void forget(sdk::ArtHandle art) { staleMarks_.erase(art); }
  void clearStale();
  bool regenerating = false;  // the host is making live results; their edits mark nothing
  bool draining = false;      // the host is making the live results that wait

  nlohmann::json filtersJson(const Menus& menus) const;
  nlohmann::json liveEffectsJson() const;

 private:
  HandleRecords<FilterRecord, sdk::FilterHandle> filters_;
  HandleRecords<LiveEffectRecord, sdk::LiveEffectHandle> liveEffects_;
  std::map<sdk::DictionaryHandle, std::unique_ptr<doc::Dictionary>> dictionaries_;
  LiveEffectEdit* currentEdit_ = nullptr;
  // Each art waits under the number of its mark; an entry of the list whose art was forgotten, or
  // forgotten and marked again later, no longer matches its art's mark and is passed over. Documents
  // with effects on 100,000 objects mark them all at once, so no step here looks through the list.
  std::vector<std::pair<sdk::ArtHandle, uint64_t>> stale_;
  std::unordered_map<sdk::ArtHandle, uint64_t> staleMarks_;
  uint64_t nextMark_ = 0;
};

// What the host does with live effects, through the plug-in that registered them. Each answers
// the plug-in's first error (0 when all succeeded).
//
// Makes the art's live result again: a copy of the art as it is shown (its members' own live
// results in place of the members), transformed in place by each of its effects in turn ("AI Live
// Effect Go Live" with the copy and the art). An effect no plug-in registered, or one that fails,
// leaves the copy as it is; the copy never has siblings. The art with effects that holds the art
// shows its result, so it waits to be made again after it.
sdk::ErrorCode goLive(HostApp& app, sdk::ArtHandle art);
// Makes the live result of every art with effects again (for a document that opens), members
// before the containers that show them, as part of its current state: no undo step comes of it and
// the redo steps stay. Undo and redo need none: the results are art of the state they give back.
void regenerateAllEffects(HostApp& app);
// Makes the live results that wait (see Effects::markStale), unless a plug-in call is in progress.
void regenerateStaleEffects(HostApp& app);
// The effect from its menu item on the selected art (the topmost selected objects, each of which
// gets an instance): a new instance with an empty dictionary is edited ("AI Live Effect Edit
// Parameters", new instance); confirmed, it stays live; cancelled or failed, the document is as it
// was. Run inside a user action.
sdk::ErrorCode applyLiveEffectToArt(HostApp& app, sdk::LiveEffectHandle effect, const std::vector<sdk::ArtHandle>& art);
// The instance at `index` of the art's effects edited again (a double click in the appearance).
sdk::ErrorCode editLiveEffect(HostApp& app, sdk::ArtHandle art, std::size_t index);
// The suite's update-parameters: `context` must be the running edit's. The results of the edit's
// art are made again, then those that wait (the art with effects that shows them), so that every
// preview step shows the whole picture.
sdk::ErrorCode updateLiveEffectParameters(HostApp& app, void* context);
// A blend step: a copy of `first` above it, whose instance (at index 0) gets the parameters the
// plug-in interpolates from the two art's first instances at `t` (1 gives the first's). Answers the
// copy through `blended`. Both art must carry the same effect first; the host refuses others with
// kBadParameter, without asking the plug-in (interpolationRefusal says why).
sdk::ErrorCode interpolateLiveEffects(HostApp& app, sdk::ArtHandle first, sdk::ArtHandle second, double t,
                                      sdk::ArtHandle* blended);
// Why the host will not blend the two art's effects at `t`, or "" when it will.
std::string interpolationRefusal(HostApp& app, sdk::ArtHandle first, sdk::ArtHandle second, double t);
// The art scaled by `factor` about its centre with effects scaling on: each instance of the art and
// of the art inside it is offered to the plug-in to adapt ("AI Live Effect Scale Parameters"), then
// the results are made again, members first.
sdk::ErrorCode scaleArtWithEffects(HostApp& app, sdk::ArtHandle art, double factor);
// Expand appearance: the art is replaced by its live result (its effects are gone); the result
// keeps the art's place, name and selection.
sdk::ErrorCode expandAppearance(HostApp& app, sdk::ArtHandle art);

}  // namespace host
