#include "platform/cli/commands.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/host/app.h"

namespace host::cli {

namespace {

// A function-local table, so that registrations from other files' static objects find it built.
std::map<std::string, Command, std::less<>>& commandTable() {
  static std::map<std::string, Command, std::less<>> table;
  return table;
}

template <typename Number>
Number parseNumber(const std::string& text, std::string_view what, std::string_view kind) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw CommandError(std::string(what) + " must be " + std::string(kind) + ", not \"" + text + "\"");
  return value;
}

}  // namespace

doc::Document& Session::document() const {
  doc::Document* document = app_.document();
  if (!document) throw CommandError("no document is open (use \"open FILE\" or \"new\" first)");
  return *document;
}

void registerCommand(Command command) {
  std::string name = command.name;
  if (!commandTable().emplace(std::move(name), std::move(command)).second)
    throw std::logic_error("kaleidon-host command registered twice");
}

const Command* findCommand(std::string_view name) {
  auto it = commandTable().find(name);
  return it == commandTable().end() ? nullptr : &it->second;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const auto& [name, command] : commandTable()) names.push_back(name);
  return names;
}

std::string errorCodeText(int32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xff);
    if (c < 0x20 || c > 0x7e) return std::to_string(code);
    text += c;
  }
  return "'" + text + "'";
}

double parseReal(const std::string& text, std::string_view what) {
  return parseNumber<double>(text, what, "a number");
}

long long parseInteger(const std::string& text, std::string_view what) {
  return parseNumber<long long>(text, what, "an integer");
}

}  // namespace host::cli
