// "effects": the host's live effects as a user works them, each one user action (one undo step).
// The effect's dialog is worked with "ui queue ..." steps queued before the command that opens it.
#include <string>
#include <vector>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/effects.h"

namespace host::cli {

namespace {

void expectCount(const Arguments& args, std::size_t least, std::size_t most, const char* usage) {
  // The counts include the verb itself, so "apply TITLE" is two arguments.
  if (args.size() < least || args.size() > most) throw CommandError(std::string("usage: effects ") + usage);
}

sdk::ArtHandle namedArt(Session& session, const std::string& name) {
  const std::vector<sdk::ArtHandle> found = session.document().findArtByName(name);
  // Both no match and several matches are refused.
  if (found.size() != 1) throw CommandError("\"" + name + "\" must name exactly one art");
  return found.front();
}

std::size_t instanceIndex(Session& session, sdk::ArtHandle art, const std::string& text) {
  const long long index = parseInteger(text, "the effect number");
  // A negative number is refused before the cast, which would otherwise wrap it to a huge index.
  // For two effects the valid numbers are 0 and 1.
  if (index < 0 || static_cast<std::size_t>(index) >= session.document().effects(art).size())
    throw CommandError("the art has no effect " + text);
  return static_cast<std::size_t>(index);
}

// The topmost selected objects: those selected whole whose container is not (a partly selected
// container is none, its selected contents may be).
std::vector<sdk::ArtHandle> topmostSelected(doc::Document& document) {
  const std::vector<sdk::ArtHandle> selected = document.selectedArt();
  std::vector<sdk::ArtHandle> topmost;
  for (std::size_t i = 1; i < selected.size(); ++i) {
    const sdk::ArtHandle parent = document.parent(selected[i]);
    if (!(document.attributes(selected[i]) & doc::kArtSelected)) continue;
    if (document.isLayerGroup(parent) || !(document.attributes(parent) & doc::kArtSelected))
      topmost.push_back(selected[i]);
  }
  return topmost;
}

sdk::ErrorCode inAction(Session& session, const std::function<sdk::ErrorCode()>& work) {
  sdk::ErrorCode result = sdk::kNoError;
  // userAction makes the work one undo step. Its callback returns nothing, so the error code is
  // passed out through the captured result.
  session.app().userAction([&] { result = work(); });
  return result;
}

doc::DictionaryValue entryValue(const std::string& type, const std::string& text) {
  if (type == "integer") {
    const long long value = parseInteger(text, "the integer");
    // "3000000000" is refused here, since it does not fit int32_t.
    if (value < INT32_MIN || value > INT32_MAX) throw CommandError("the integer must fit 32 bits");
    return static_cast<int32_t>(value);
  }
  if (type == "real") return parseReal(text, "the real");
  if (type == "boolean") {
    if (text != "true" && text != "false") throw CommandError("a boolean is true or false");
    return text == "true";
  }
  if (type == "string") return text;
  throw CommandError("TYPE is integer, real, boolean or string");
}

// Writes the stored parameters of one instance (as a damaged file could hold them).
void changeParameters(Session& session, const Arguments& args, const std::function<void(doc::Dictionary&)>& change) {
  doc::Document& document = session.document();
  // args[1] is the art and args[2] the effect number; both are checked before the action starts.
  const sdk::ArtHandle art = namedArt(session, args[1]);
  const std::size_t index = instanceIndex(session, art, args[2]);
  inAction(session, [&] {
    // The whole list of instances is copied, one entry is changed, and the list is written back as
    // a whole.
    std::vector<doc::EffectInstance> instances = document.effects(art);
    change(instances[index].parameters);
    try {
      document.setEffects(art, std::move(instances));
    } catch (const doc::DocError& error) {
      throw CommandError(error.what());
    }
    return sdk::kNoError;
  });
}

void effects(Session& session, const Arguments& args) {
  const std::string& verb = args[0];
  if (verb == "apply") {
    expectCount(args, 2, 2, "apply TITLE");
    const sdk::LiveEffectHandle effect = liveEffectNamed(session, args[1]);
    const std::vector<sdk::ArtHandle> targets = topmostSelected(session.document());
    // Refused before the action starts, so an empty selection leaves no undo step.
    if (targets.empty()) throw CommandError("nothing is selected");
    const sdk::ErrorCode result =
        inAction(session, [&] { return applyLiveEffectToArt(session.app(), effect, targets); });
    // Cancel is the user's choice, not a failure of the run.
    if (result != sdk::kCancelled) checkAnswer("effects apply", result);
  } else if (verb == "edit") {
    expectCount(args, 2, 3, "edit ART [N]");
    const sdk::ArtHandle art = namedArt(session, args[1]);
    // With no N, the art's first effect (0) is edited; an art with no effects fails in
    // instanceIndex.
    const std::size_t index = args.size() > 2 ? instanceIndex(session, art, args[2]) : instanceIndex(session, art, "0");
    const std::string effect = session.document().effects(art)[index].effect;
    // Checked before the action, so an effect that no plug-in registered fails without an undo
    // step.
    if (session.app().effects().liveEffectNamed(effect) == nullptr)
      throw CommandError("effects edit: the host refuses: no plug-in registered the effect " + effect);
    const sdk::ErrorCode result = inAction(session, [&] { return editLiveEffect(session.app(), art, index); });
    if (result != sdk::kCancelled) checkAnswer("effects edit", result);
  } else if (verb == "interpolate") {
    expectCount(args, 5, 5, "interpolate A B T NAME");
    const sdk::ArtHandle first = namedArt(session, args[1]), second = namedArt(session, args[2]);
    const double t = parseReal(args[3], "T");
    // The host's refusal is checked before the action, so a refused blend leaves no undo step.
    if (const std::string refusal = interpolationRefusal(session.app(), first, second, t); !refusal.empty())
      throw CommandError("effects interpolate: the host refuses: " + refusal);
    sdk::ArtHandle blended = nullptr;
    checkAnswer("effects interpolate", inAction(session, [&] {
            const sdk::ErrorCode result = interpolateLiveEffects(session.app(), first, second, t, &blended);
            // The blended art is named inside the same action, so the name belongs to the same
            // undo step. It is named whenever art was made, even if an error code is returned.
            if (blended != nullptr) session.document().setName(blended, args[4]);
            return result;
          }));
  } else if (verb == "scale") {
    expectCount(args, 3, 3, "scale ART FACTOR");
    const sdk::ArtHandle art = namedArt(session, args[1]);
    const double factor = parseReal(args[2], "FACTOR");
    // The negated test also refuses NaN; zero and negative factors fail.
    if (!(factor > 0)) throw CommandError("FACTOR must be a positive number");
    checkAnswer("effects scale", inAction(session, [&] { return scaleArtWithEffects(session.app(), art, factor); }));
  } else if (verb == "expand") {
    expectCount(args, 2, 2, "expand ART");
    const sdk::ArtHandle art = namedArt(session, args[1]);
    checkAnswer("effects expand", inAction(session, [&] { return expandAppearance(session.app(), art); }));
  } else if (verb == "set") {
    expectCount(args, 6, 6, "set ART N KEY TYPE VALUE");
    // The value is parsed before the art is looked up, so a bad TYPE or VALUE fails first.
    const doc::DictionaryValue value = entryValue(args[4], args[5]);
    changeParameters(session, args, [&](doc::Dictionary& parameters) { parameters.set(args[3], value); });
  } else if (verb == "erase") {
    expectCount(args, 4, 4, "erase ART N KEY");
    // Reuses the same copy-and-write-back path as "set".
    changeParameters(session, args, [&](doc::Dictionary& parameters) { parameters.erase(args[3]); });
  } else {
    throw CommandError("effects takes apply, edit, interpolate, scale, expand, set or erase");
  }
}

// Registers the single "effects" command; the verb in args[0] selects the work inside effects().
const CommandRegistration kEffects{
    {"effects", "effects apply|edit|interpolate|scale|expand|set|erase ...", 1, kAnyCount, effects,
     CommandGroup::kEffects,
     {{"effects apply TITLE", "the effect menu's item (title or effect name) on the topmost selected art"},
      {"effects edit ART [N]", "edits the art's effect N (from 0) again"},
      {"effects interpolate A B T NAME", "a blend step NAME between A and B (T = 1 gives A's)"},
      {"effects scale ART FACTOR", "scales the art about its centre with its effects"},
      {"effects expand ART", "expand appearance: the art becomes its live result"},
      {"effects set ART N KEY TYPE VALUE", "writes an entry of effect N's stored parameters (TYPE integer, real, "
                                           "boolean or string)"},
      {"effects erase ART N KEY", "takes an entry out of them"}}}};

}  // namespace

}  // namespace host::cli
