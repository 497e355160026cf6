// The document commands: open, new, select, save, dump, answer, input, folder, picker and quit.
//
//   input TEXT...      what the user types into the coming text-input dialogs, one text each;
//                      "--cancel" cancels one, "--escaped TEXT" takes \t \r \n \\ and \xHH in TEXT
//   folder DIR...      the folders the coming folder choosers get; "--cancel" cancels one
//   picker CHANNEL...  the colour the coming colour picker answers (1 gray, 3 RGB or 4 CMYK channels,
//                      0..1); "--cancel" cancels it
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/effects.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"

namespace host::cli {

namespace {

void open(Session& session, const Arguments& args) {
  std::string leftOut;
  session.app().setDocument(io::openDocument(Session::resolvePath(args[0]), &leftOut));
  if (!leftOut.empty()) std::cerr << "warning: " << leftOut << "\n";
  // A document with live effects needs the plug-in that makes them: the host tells it the
  // document opened, which readies it, and has their results made.
  if (!session.document().artWithEffects().empty()) {
    session.app().notify("AI Document Opened Notifier");
    regenerateAllEffects(session.app());
  }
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

// The text with its escapes \t \r \n \\ and \xHH replaced by the bytes they stand for.
std::string unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 't') bytes += '\t';
    else if (next == 'r') bytes += '\r';
    else if (next == 'n') bytes += '\n';
    else if (next == '\\') bytes += '\\';
    else if (next == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
             std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      throw CommandError("unknown escape \"\\" + std::string(1, next) + "\" in \"" + text + "\"");
    }
  }
  return bytes;
}

void input(Session& session, const Arguments& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--cancel") {
      session.app().alerts().queueTextAnswer(std::nullopt);
    } else if (args[i] == "--escaped") {
      if (++i == args.size()) throw CommandError("usage: input --escaped TEXT");
      session.app().alerts().queueTextAnswer(unescaped(args[i]));
    } else {
      session.app().alerts().queueTextAnswer(args[i]);
    }
  }
}

void folder(Session& session, const Arguments& args) {
  for (const std::string& name : args) {
    if (name == "--cancel") {
      session.app().alerts().queueFolderAnswer(std::nullopt);
    } else {
      session.app().alerts().queueFolderAnswer(std::filesystem::absolute(Session::resolvePath(name)).string());
    }
  }
}

void picker(Session& session, const Arguments& args) {
  if (args.size() == 1 && args[0] == "--cancel") {
    session.app().alerts().queueColorAnswer(std::nullopt);
    return;
  }
  if (args.size() > 4) throw CommandError("usage: picker CHANNEL... (1 gray, 3 RGB or 4 CMYK, each 0..1) | --cancel");
  std::vector<double> channels;
  for (const std::string& text : args) {
    const auto value = io::parseNumber(text);
    if (!value || !(*value >= 0 && *value <= 1)) throw CommandError("a channel from 0 to 1 expected, not \"" + text + "\"");
    channels.push_back(*value);
  }
  session.app().alerts().queueColorAnswer(std::move(channels));
}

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
    CommandRegistration{{"input", "input TEXT|--cancel|--escaped TEXT...", 1, kAnyCount, input}},
    CommandRegistration{{"folder", "folder DIR|--cancel...", 1, kAnyCount, folder}},
    CommandRegistration{{"quit", "quit", 0, 0, quit}},
    CommandRegistration{{"picker", "picker CHANNEL...|--cancel", 1, 4, picker}},
};

}  // namespace

}  // namespace host::cli
