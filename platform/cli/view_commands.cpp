// "guides" and "view": the document view's settings as the user switches them from the View menu.
// View settings: they are not undo steps.
#include <string>
#include <vector>

#include "platform/cli/commands.h"
#include "platform/host/doc/document.h"

namespace host::cli {

namespace {

// Reads args[0] with no size check, so it needs at least one argument. "show" and "hide" take no
// further word and set the flag; "expect" takes exactly one more word, "shown" or "hidden", and
// throws when the flag differs, so the script stops there.
void guides(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  const std::string& what = args[0];
  if (what == "show" || what == "hide") {
    if (args.size() != 1) throw CommandError("usage: guides " + what);
    document.setGuidesShown(what == "show");
  } else if (what == "expect") {
    if (args.size() != 2 || (args[1] != "shown" && args[1] != "hidden"))
      throw CommandError("usage: guides expect shown|hidden");
    // The state is named with the same words "expect" accepts, so one string serves both the
    // comparison and the error message.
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

// Bits of the view's style word: the art drawn as outlines, or painted.
constexpr int32_t kOutlineStyle = 1;
// Setting a style clears both bits before setting one, so outline and preview are never set
// together by this command.
constexpr int32_t kPreviewStyle = 2;

void view(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  // With "expect" the words after it are checked as if the command stood alone: "view expect edges
  // shown" gives what = {"edges", "shown"}.
  const bool expect = args[0] == "expect";
  const std::vector<std::string> what(args.begin() + (expect ? 1 : 0), args.end());
  if (what.size() == 1 && (what[0] == "outline" || what[0] == "preview")) {
    const bool outline = what[0] == "outline";
    if (!expect) {
      // Other bits of the style word are kept. Example: style 5 with "outline" gives kept = 5 & ~3
      // = 4, then 4 | 1 = 5; with "preview" it gives 4 | 2 = 6.
      const int32_t kept = document.viewStyle() & ~(kOutlineStyle | kPreviewStyle);
      document.setViewStyle(kept | (outline ? kOutlineStyle : kPreviewStyle));
    } else if (((document.viewStyle() & kOutlineStyle) != 0) != outline) {
      throw CommandError(std::string("the view is not ") + (outline ? "outline" : "preview"));
    }
  } else if (what.size() == 2 && what[0] == "edges" && !expect && (what[1] == "show" || what[1] == "hide")) {
    document.setEdgesShown(what[1] == "show");
  } else if (what.size() == 2 && what[0] == "edges" && expect && (what[1] == "shown" || what[1] == "hidden")) {
    const std::string state = document.edgesShown() ? "shown" : "hidden";
    if (state != what[1]) throw CommandError("the edges are " + state);
  } else {
    // Every other shape, including extra words or a bare "expect", ends here.
    throw CommandError("usage: view outline|preview, view edges show|hide, view expect outline|preview|edges shown|hidden");
  }
}

const CommandRegistration kView{{"view", "view outline|preview|edges show|hide|expect ...", 1, 3, view,
                                  CommandGroup::kSymbols,
                                  {{"view outline|preview", "draws the art as outlines, or painted (no undo step)"},
                                   {"view edges show|hide", "shows or hides the edges of the selected art"},
                                   {"view expect outline|preview", "stops the script unless the art is drawn so"},
                                   {"view expect edges shown|hidden", "stops the script unless the edges are so"}}}};

}  // namespace

}  // namespace host::cli
