// Commands that reach what the plug-in registered with the host: menu items and recorded actions.
// The host keeps no menu item or action yet, so every name is unknown.
#include <string>

#include "platform/cli/commands.h"

namespace host::cli {

namespace {

void menu(Session&, const Arguments& args) { throw CommandError("no menu item named \"" + args[0] + "\""); }

void action(Session&, const Arguments& args) { throw CommandError("no action named \"" + args[0] + "\""); }

const CommandRegistration kCommands[] = {
    CommandRegistration{{"menu", "menu TEXT", 1, 1, menu}},
    CommandRegistration{{"action", "action NAME KEY=VALUE...", 1, kAnyCount, action}},
};

}  // namespace

}  // namespace host::cli
