// The document commands (open, new, select, save, dump, quit) and the user's answers to the host's
// dialogs (answer, input, folder, picker); their help lines say what each does.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cli/commands.h"
#include "platform/host/app.h"
#include "platform/host/ascii_case.h"
#include "platform/host/doc/document.h"
#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/user_events.h"

namespace host::cli {

namespace {

void open(Session& session, const Arguments& args) {
  std::string leftOut;
  openDocument(session.app(), io::openDocument(session.existingFile(args[0]), &leftOut));
  if (!leftOut.empty()) std::cerr << "warning: " << leftOut << "\n";
}

void newDocument(Session& session, const Arguments&) { openDocument(session.app(), std::make_unique<doc::Document>()); }

// Why a click on the art cannot select it, or "" when it can: the art is locked or hidden, or lies
// in a locked or hidden group or layer.
std::string unselectableBecause(const doc::Document& document, doc::ArtHandle art) {
  // Walks from the art up through its parents and stops at the first layer group. Layers above
  // that one are not checked. A nested art in a hidden group gets "lies in a group that is
  // hidden".
  for (doc::ArtHandle at = art; at != nullptr; at = document.parent(at)) {
    const uint32_t attributes = document.attributes(at);
    const bool locked = (attributes & doc::kArtLocked) != 0, hidden = (attributes & doc::kArtHidden) != 0;
    // A layer reports "locked" when either its own lock or its art attribute is set, and "hidden"
    // otherwise. Both locked and hidden give "locked".
    if (document.isLayerGroup(at)) {
      const doc::LayerInfo layer = document.layerInfo(at);
      if (locked || hidden || layer.locked || !layer.visible)
        return std::string("lies in the ") + (layer.locked || locked ? "locked" : "hidden") + " layer \"" + layer.name + "\"";
      break;
    }
    // The art's own state reads "is locked"; an ancestor group's reads "lies in a group that is
    // locked".
    if (locked || hidden) return std::string(at == art ? "is " : "lies in a group that is ") + (locked ? "locked" : "hidden");
  }
  return "";
}

void select(Session& session, const Arguments& args) {
  doc::Document& document = session.document();
  // "all" first clears the selection so that only selectAll's choice remains. Art named "all" or
  // "none" can be selected only together with another name.
  if (args.size() == 1 && (args[0] == "all" || args[0] == "none")) {
    document.deselectAll();
    if (args[0] == "all") document.selectAll();
    return;
  }
  std::vector<doc::ArtHandle> art;
  // Every name is looked up and checked before the selection changes, so one unknown or
  // unselectable name leaves the old selection as it was.
  for (const std::string& name : args) {
    auto found = document.findArtByName(name);
    if (found.empty()) throw CommandError("no art named \"" + name + "\"");
    for (doc::ArtHandle each : found) {
      if (const std::string why = unselectableBecause(document, each); !why.empty())
        throw CommandError("\"" + name + "\" " + why + ": it cannot be selected");
    }
    // A name matching several pieces of art selects all of them.
    art.insert(art.end(), found.begin(), found.end());
  }
  document.deselectAll();
  for (doc::ArtHandle a : art) document.setAttributes(a, doc::kArtSelected, doc::kArtSelected);
}

// save FILE.png [width=PX] [height=PX] [scale=N]
io::PngSize pngSize(const Arguments& args) {
  io::PngSize size;
  bool scaled = false;
  // Starts at 1 because args[0] is the file name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    // "width=800" gives key "width" and value "800". A word without "=" gets an empty value and is
    // refused below, even "width".
    const std::string key = arg.substr(0, equals), value = equals == std::string::npos ? "" : arg.substr(equals + 1);
    auto pixels = [&] {
      const long long n = parseInteger(value, key);
      if (n < 1 || n > 16384) throw CommandError(key + " must be 1 to 16384 pixels");
      return static_cast<int>(n);
    };
    // The equals test refuses a bare "width" that has no value.
    if (key == "width" && equals != std::string::npos) {
      size.width = pixels();
    } else if (key == "height" && equals != std::string::npos) {
      size.height = pixels();
    } else if (key == "scale" && equals != std::string::npos) {
      size.scale = parseReal(value, key);
      // The negated test also refuses NaN. "scale=0" and "scale=1001" both fail.
      if (!(size.scale > 0 && size.scale <= 1000)) throw CommandError("scale must be above 0 and at most 1000");
      scaled = true;
    } else {
      throw CommandError("\"" + arg + "\": save takes width=PX, height=PX or scale=N after the file");
    }
  }
  // Width and height may be given together or alone, but neither may be given with scale. "scale=2
  // width=10" fails here.
  if (scaled && (size.width > 0 || size.height > 0)) throw CommandError("give scale=N or a width and height, not both");
  return size;
}

void save(Session& session, const Arguments& args) {
  const std::filesystem::path file = session.fileToWrite(args[0]);
  // The extension is lowered, so "OUT.PNG" counts as a .png.
  const std::string extension = host::asciiLowered(file.extension().string());
  // Size words are refused for other formats before they are parsed. A .svg or .json save with no
  // size words gets pngSize's default size.
  if (args.size() > 1 && extension != ".png") throw CommandError("width=, height= and scale= size a .png picture only");
  io::saveDocument(session.document(), file, pngSize(args));
  session.noteWritten(file);
}

void dump(Session& session, const Arguments& args) {
  const std::filesystem::path file = session.fileToWrite(args[0]);
  // The state is written as JSON indented by two spaces and ended with a newline.
  io::writeFileAtomically(file, session.app().dumpJson().dump(2) + "\n");
  session.noteWritten(file);
}

// The answers the host's questions take, as --help names them; a trailing "!" also ticks the
// question's "don't show again" box.
constexpr const char* kAnswerWords[] = {"ok", "cancel", "yes", "no"};

void answer(Session& session, const Arguments& args) {
  std::vector<std::string> answers;
  // All words are checked before any is queued, so one bad word queues no answer at all.
  for (const std::string& given : args) {
    const std::string word = host::asciiLowered(given);
    // The stored word keeps its "!" in lower case: "Yes!" is queued as "yes!" and checked as
    // "yes".
    const std::string bare = word.ends_with('!') ? word.substr(0, word.size() - 1) : word;
    if (std::find(std::begin(kAnswerWords), std::end(kAnswerWords), bare) == std::end(kAnswerWords))
      throw CommandError("\"" + given + "\" answers no question: give OK, Cancel, Yes or No (with ! to tick "
                         "\"don't show again\")");
    answers.push_back(word);
  }
  // A question that takes neither (a yes/no question answered OK) stops the run, reported here.
  session.app().queueAnswers(answers, [&session, line = session.line()](const std::string& given,
                                                                         const std::string& yes,
                                                                         const std::string& no) {
    session.failLater(line, "answer \"" + given + "\" (queued) met a " + yes + "/" + no + " question, which takes " +
                                yes + " or " + no);
  });
}

// The text with its escapes \t \r \n \\ and \xHH replaced by the bytes they stand for.
std::string unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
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
      unsigned char byte = 0;
      std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
      bytes += static_cast<char>(byte);
      // Skips the two digits; the loop's ++i then steps past the second one.
      i += 2;
    } else {
      throw CommandError("unknown escape \"\\" + std::string(1, next) + "\" in \"" + text + "\"");
    }
  }
  return bytes;
}

void input(Session& session, const Arguments& args) {
  // Each argument queues one answer, in order. "--cancel" queues a cancelled input.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--cancel") {
      session.app().alerts().queueTextAnswer(std::nullopt);
    } else if (args[i] == "--escaped") {
      // "--escaped" takes the next argument as its text, so "input --escaped --cancel" queues the
      // literal text "--cancel".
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
      // The name is made absolute against the working folder at this line. Whether the folder
      // exists is not checked.
      session.app().alerts().queueFolderAnswer(std::filesystem::absolute(Session::resolvePath(name)).string());
    }
  }
}

void picker(Session& session, const Arguments& args) {
  // "--cancel" counts only when it stands alone; among channels it is parsed as a number and
  // refused.
  if (args.size() == 1 && args[0] == "--cancel") {
    session.app().alerts().queueColorAnswer(std::nullopt);
    return;
  }
  if (args.size() > 4) throw CommandError("usage: picker CHANNEL... (1 gray, 3 RGB or 4 CMYK, each 0..1) | --cancel");
  std::vector<double> channels;
  for (const std::string& text : args) {
    const auto value = io::parseNumber(text);
    // The negated range test also refuses NaN.
    if (!value || !(*value >= 0 && *value <= 1)) throw CommandError("a channel from 0 to 1 expected, not \"" + text + "\"");
    channels.push_back(*value);
  }
  session.app().alerts().queueColorAnswer(std::move(channels));
}

void quit(Session& session, const Arguments&) {
  // Shutdown is asked for only while the plug-in runs. The script stops either way.
  if (session.app().pluginRunning()) session.app().shutdown();
  session.requestQuit();
}

constexpr CommandGroup kDocuments = CommandGroup::kDocuments;
constexpr CommandGroup kAnswers = CommandGroup::kAnswers;

// Each element registers its command while statics are initialized. The array is not read
// afterwards.
const CommandRegistration kDocumentCommands[] = {
    CommandRegistration{{"open", "open FILE.svg|FILE.svgz|FILE.json", 1, 1, open, kDocuments,
                         {{"open FILE.svg|FILE.svgz|FILE.json", "opens the document (the plug-in is told)"}}}},
    CommandRegistration{{"new", "new", 0, 0, newDocument, kDocuments,
                         {{"new", "a new empty document (the plug-in is told)"}}}},
    CommandRegistration{{"select", "select all|none|NAME...", 1, kAnyCount, select, kDocuments,
                         {{"select all|none", "selects all unlocked, visible art, or nothing"},
                          {"select NAME...", "selects the art of those names (not locked or hidden art)"}}}},
    CommandRegistration{{"save", "save FILE.svg|FILE.json|FILE.png [width=PX] [height=PX] [scale=N]", 1, 4, save, kDocuments,
                         {{"save FILE.svg|FILE.json", "writes the document (JSON: all of it)"},
                          {"save FILE.png [width=PX] [height=PX] [scale=N]",
                           "draws the artboard, one pixel per point unless sized: width or height alone keeps its "
                           "shape, both stretch it, scale=N draws N pixels per point"}}}},
    CommandRegistration{{"dump", "dump FILE.json", 1, 1, dump, kDocuments,
                         {{"dump FILE.json", "writes the host's state: registrations, undo, alerts, panels"}}}},
    CommandRegistration{{"quit", "quit", 0, 0, quit, kDocuments,
                         {{"quit", "shuts the plug-in down and ends the script"}}}},
    CommandRegistration{{"answer", "answer VALUE...", 1, kAnyCount, answer, kAnswers,
                         {{"answer VALUE...", "answers the coming questions: OK, Cancel, Yes or No, in any case; "
                                              "OK! (Yes!...) also ticks \"don't show again\""}}}},
    CommandRegistration{{"input", "input TEXT|--cancel|--escaped TEXT...", 1, kAnyCount, input, kAnswers,
                         {{"input TEXT|--cancel...", "what the user types into the coming text inputs"},
                          {"input --escaped TEXT", "the same, with \\t \\r \\n \\\\ and \\xHH in TEXT"}}}},
    CommandRegistration{{"folder", "folder DIR|--cancel...", 1, kAnyCount, folder, kAnswers,
                         {{"folder DIR|--cancel...", "the folders the coming folder choosers get"}}}},
    CommandRegistration{{"picker", "picker CHANNEL...|--cancel", 1, 4, picker, kAnswers,
                         {{"picker CHANNEL...|--cancel", "the coming colour picker's colour: 1 gray, 3 RGB or 4 CMYK "
                                                         "channels, 0..1"}}}},
};
}  // namespace

}  // namespace host::cli
