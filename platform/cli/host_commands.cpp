// Commands that act as the user of the host's filters and live effects and that make the host
// report changes to the plug-in: the filter and effect menus, the notifications, the menu update
// and the recording of actions. The tools have their own (tool_commands.cpp).
#include <map>
#include <string>
#include <vector>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/user_events.h"

namespace host::cli {

namespace {

// A cancelled filter is the user's choice, not a failure of the run, as a cancelled effect is.
void filter(Session& session, const Arguments& args) {
  const sdk::ErrorCode result = runFilter(session.app(), filterNamed(session, args[0]));
  if (result != sdk::kCancelled) checkAnswer("filter \"" + args[0] + "\"", result);
}

// effect NAME [ART]: on the art of that name, or on the first selected art.
void effect(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  const sdk::LiveEffectHandle handle = liveEffectNamed(session, args[0]);
  sdk::ArtHandle art = nullptr;
  if (args.size() > 1) {
    const std::vector<sdk::ArtHandle> found = document.findArtByName(args[1]);
    if (found.size() != 1) throw CommandError("\"" + args[1] + "\" must name exactly one art");
    art = found.front();
  } else {
    // The first art selected whole (not a container that is only partly selected).
    for (const sdk::ArtHandle each : document.selectedArt())
      if (art == nullptr && (document.attributes(each) & doc::kArtSelected)) art = each;
    if (art == nullptr) throw CommandError("nothing is selected");
  }
  checkAnswer("effect \"" + args[0] + "\"", applyLiveEffect(session.app(), handle, art));
}

void scaleEffect(Session& session, const Arguments& args) {
  const sdk::LiveEffectHandle handle = liveEffectNamed(session, args[0]);
  checkAnswer("scale-effect", scaleLiveEffects(session.app(), handle, parseReal(args[1], "FACTOR")));
}

void notify(Session& session, const Arguments& args) {
  static const std::map<std::string, std::string> kTypes{
      {"opened", "AI Document Opened Notifier"},
      {"closed", "AI Document Closed Notifier"},
      {"changed", "AI Document Changed Notifier"},
      {"selection", kArtSelectionChangedNotifier},
      {"colormodel", "AI Document Color Model Changed Notifier"},
  };
  auto it = kTypes.find(args[0]);
  if (it == kTypes.end()) throw CommandError("no notification \"" + args[0] + "\"");
  session.app().notify(it->second);
}

void units(Session& session, const Arguments& args) {
  session.document();
  const long long code = parseInteger(args[0], "UNITS");
  if (code < 1 || code > 11)
    throw CommandError("UNITS must be a ruler unit code 1..11 (1 in, 2 cm, 3 pt, 4 pc, 5 mm, 6 px, 7 Q, 8 ft, 9 yd, "
                       "10 m, 11 H)");
  changeRulerUnits(session.app(), static_cast<int16_t>(code));
}

void recording(Session& session, const Arguments& args) {
  if (args[0] != "on" && args[0] != "off") throw CommandError("recording takes on or off");
  session.app().actions().setRecording(args[0] == "on");
}

void menuUpdate(Session& session, const Arguments&) { checkAnswer("menu-update", updateMenus(session.app())); }

constexpr CommandGroup kEvents = CommandGroup::kHostEvents;

const CommandRegistration kHostCommands[] = {
    CommandRegistration{{"filter", "filter NAME", 1, 1, filter, CommandGroup::kPlugin,
                         {{"filter NAME", "runs the filter (named by its menu item's text or its name) from "
                                        "its menu item (its dialog: ui queue); Cancel goes on"}}}},
    CommandRegistration{{"effect", "effect NAME [ART]", 1, 2, effect, CommandGroup::kEffects,
                         {{"effect NAME [ART]", "applies the live effect of that name to the art or the first "
                                                "selected art"}}}},
    CommandRegistration{{"scale-effect", "scale-effect NAME FACTOR", 2, 2, scaleEffect, CommandGroup::kEffects,
                         {{"scale-effect NAME FACTOR", "tells the effect its art was scaled by FACTOR"}}}},
    CommandRegistration{{"notify", "notify opened|closed|changed|selection|colormodel", 1, 1, notify, kEvents,
                         {{"notify opened|closed|changed|selection|colormodel", "sends that notification"}}}},
    CommandRegistration{{"units", "units CODE", 1, 1, units, kEvents,
                         {{"units CODE", "sets the ruler units (1 in, 2 cm, 3 pt, 4 pc, 5 mm, 6 px, 7 Q, 8 ft, 9 yd, "
                                         "10 m, 11 H)"}}}},
    CommandRegistration{{"recording", "recording on|off", 1, 1, recording, kEvents,
                         {{"recording on|off", "starts or stops recording actions"}}}},
    CommandRegistration{{"menu-update", "menu-update", 0, 0, menuUpdate, kEvents,
                         {{"menu-update", "the menus are about to show: the plug-in updates its items"}}}},
};

}  // namespace

}  // namespace host::cli
