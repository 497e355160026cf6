// "guides": the document view's guides as the user shows and hides them from the View menu. A view
// setting: it is not an undo step.
#include <string>

#include "platform/cli/commands.h"
#include "platform/host/doc/document.h"

namespace host::cli {

namespace {

void guides(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  const std::string& what = args[0];
  if (what == "show" || what == "hide") {
    if (args.size() != 1) throw CommandError("usage: guides " + what);
    document.setGuidesShown(what == "show");
  } else if (what == "expect") {
    if (args.size() != 2 || (args[1] != "shown" && args[1] != "hidden"))
      throw CommandError("usage: guides expect shown|hidden");
    const std::string state = document.guidesShown() ? "shown" : "hidden";
    if (state != args[1]) throw CommandError("the guides are " + state);
  } else {
    throw CommandError("no guides command \"" + what + "\"");
  }
}

const CommandRegistration kGuides{{"guides", "guides show|hide|expect shown|hidden", 1, 2, guides,
                                   CommandGroup::kSymbols,
                                   {{"guides show|hide", "shows or hides the view's guides (no undo step)"},
                                    {"guides expect shown|hidden", "stops the script unless the guides are so"}}}};

}  // namespace

}  // namespace host::cli
