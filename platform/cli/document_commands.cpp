// The document commands: open, new, select, save, dump, answer and quit.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"

namespace host::cli {

namespace {

void open(Session& session, const Arguments& args) {
  session.app().setDocument(io::openDocument(Session::resolvePath(args[0])));
}

void newDocument(Session& session, const Arguments&) { session.app().setDocument(std::make_unique<doc::Document>()); }

void select(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  if (args.size() == 1 && (args[0] == "all" || args[0] == "none")) {
    document.deselectAll();
    if (args[0] == "all") document.selectAll();
    return;
  }
  std::vector<doc::ArtHandle> art;
  for (const std::string& name : args) {
    auto found = document.findArtByName(name);
    if (found.empty()) throw CommandError("no art named \"" + name + "\"");
    art.insert(art.end(), found.begin(), found.end());
  }
  document.deselectAll();
  for (doc::ArtHandle a : art) document.setAttributes(a, doc::kArtSelected, doc::kArtSelected);
}

void save(Session& session, const Arguments& args) { io::saveDocument(session.document(), Session::resolvePath(args[0])); }

void dump(Session& session, const Arguments& args) {
  io::writeFileAtomically(Session::resolvePath(args[0]), session.app().dumpJson().dump(2) + "\n");
}

void answer(Session& session, const Arguments& args) { session.app().queueAnswers(args); }

void quit(Session& session, const Arguments&) {
  if (session.app().pluginRunning()) session.app().shutdown();
  session.requestQuit();
}

const CommandRegistration kCommands[] = {
    CommandRegistration{{"open", "open FILE.svg|FILE.json", 1, 1, open}},
    CommandRegistration{{"new", "new", 0, 0, newDocument}},
    CommandRegistration{{"select", "select all|none|NAME...", 1, kAnyCount, select}},
    CommandRegistration{{"save", "save FILE.svg|FILE.png|FILE.json", 1, 1, save}},
    CommandRegistration{{"dump", "dump FILE.json", 1, 1, dump}},
    CommandRegistration{{"answer", "answer VALUE...", 1, kAnyCount, answer}},
    CommandRegistration{{"quit", "quit", 0, 0, quit}},
};

}  // namespace

}  // namespace host::cli
