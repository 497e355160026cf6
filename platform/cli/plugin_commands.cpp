// Commands that reach what the plug-in registered with the host: its menu items and its recorded
// actions, each one user action (one undo step); and undo and redo of those steps.
#include <functional>
#include <string>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/effects.h"

namespace host::cli {

namespace {

void menu(Session& session, const Arguments& args) {
  const std::vector<sdk::MenuItemHandle> items = session.app().menus().choosableItems(args[0]);
  if (items.empty())
    throw CommandError("no menu item named \"" + args[0] + "\" (known: " +
                       joinedNames(session.app().menus().choosableTexts(), true) + ")");
  if (items.size() > 1) throw CommandError("several menu items are named \"" + args[0] + "\"");
  runPluginAction(session, "menu \"" + args[0] + "\"", [&] { return session.app().chooseMenuItem(items.front()); });
}

// The value of one KEY=VALUE argument, typed as the action's key is registered or, where the text
// is no value of that type, as it reads; a reader of another type reads its text.
std::pair<uint32_t, ActionValue> actionParameter(const ActionRecord& action, const std::string& argument) {
  const std::size_t equals = argument.find('=');
  const std::optional<uint32_t> key = fourCharCode(argument.substr(0, equals));
  if (equals == std::string::npos || !key) {
    throw CommandError("\"" + argument + "\" is not KEY=VALUE with a key of four characters");
  }
  for (const ActionParamKey& registered : action.keys) {
    if (registered.key != *key) continue;
    const std::optional<ActionValue> value = parseWrittenActionValue(registered.type, argument.substr(equals + 1));
    if (!value) {
      throw CommandError("the value of '" + fourCharText(*key) + "' is not of type '" + fourCharText(registered.type) +
                         "': \"" + argument.substr(equals + 1) + "\"");
    }
    return {*key, *value};
  }
  throw CommandError("action " + action.name + " has no key '" + fourCharText(*key) + "'");
}

void action(Session& session, const Arguments& args) {
  const ActionRecord* action = session.app().actions().find(args[0]);
  if (action == nullptr)
    throw CommandError("no action named \"" + args[0] + "\" (known: " + joinedNames(session.app().actions().names()) +
                       ")");
  ActionParams parameters;
  for (std::size_t i = 1; i < args.size(); ++i) {
    auto [key, value] = actionParameter(*action, args[i]);
    if (!parameters.emplace(key, value).second) throw CommandError("key '" + fourCharText(key) + "' given twice");
  }
  // A replay whose parameters lack a key the action needs fails with kNotFound: the key is named.
  const auto lackedKey = [&](int32_t result) -> std::string {
    const uint32_t key = session.app().actions().missedKey();
    if (result != sdk::kNotFound || key == 0) return "";
    std::string label;
    for (const ActionParamKey& registered : action->keys)
      if (registered.key == key) label = registered.label;
    // The label as a dialog shows it before its field ("配置数: "), without the colon.
    while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
    return ": its parameters lack the key '" + fourCharText(key) + "'" + (label.empty() ? "" : " (" + label + ")") +
           ", which it needs (give it as " + fourCharText(key) + "=VALUE)";
  };
  runPluginAction(
      session, "action " + args[0], [&] { return session.app().playAction(args[0], parameters); }, lackedKey);
}

void undo(Session& session, const Arguments&) {
  doc::Document& document = session.document();
  if (!document.canUndo()) throw CommandError("there is nothing to undo");
  document.undo();
}

void redo(Session& session, const Arguments&) {
  doc::Document& document = session.document();
  if (!document.canRedo()) throw CommandError("there is nothing to redo");
  document.redo();
}

const CommandRegistration kPluginCommands[] = {
    CommandRegistration{{"menu", "menu TEXT", 1, 1, menu, CommandGroup::kPlugin,
                         {{"menu TEXT", "chooses the plug-in's menu item with that text"}}}},
    CommandRegistration{{"action", "action NAME KEY=VALUE...", 1, kAnyCount, action, CommandGroup::kPlugin,
                         {{"action NAME KEY=VALUE...", "replays a recorded action (KEY: four characters)"}}}},
    CommandRegistration{{"undo", "undo", 0, 0, undo, CommandGroup::kDocuments,
                         {{"undo", "takes back the last user action"}}}},
    CommandRegistration{{"redo", "redo", 0, 0, redo, CommandGroup::kDocuments,
                         {{"redo", "does the user action undone last again"}}}},
};

}  // namespace

}  // namespace host::cli
