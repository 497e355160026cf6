// The other files an SVG file's references name (a <use>, a paint or a clip path of FILE#ID, a
// style sheet's @import): allowed only in the document's folder or below it, and each read once
// for the whole reading.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/host/io/svg_cascade.h"
#include "platform/host/io/svg_nodes.h"
#include "platform/host/io/xml_scanner.h"

namespace host::io::svgreader {

// A file's text decoded for the scanner (svg_reader.cpp).
std::optional<std::string> decodedText(std::string_view bytes, const std::string& source);

// The elements of a file by their ids, as views into its text.
using IdMap = std::unordered_map<std::string_view, Node>;

// Another file that a <use> shows an element of: its text parsed in place, kept while the reading
// goes on, and its elements by id.
struct OtherFile {
  std::string path;
  std::filesystem::path folder;  // what its own references are relative to
  std::string text;  // as it was, to count lines in
  std::unique_ptr<char[]> bytes;
  xml::Document xml;
  IdMap ids;
  StyleSheet sheet;  // its own <style> elements style its elements
};

class OtherFiles {
 public:
  // `folder` is the document's, empty for a text of no file, which may read none.
  explicit OtherFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Why a reference to another file reads nothing, named after what refers ("<use>", "paint"...).
  static constexpr const char* kOutside = " of files outside the file's folder";
  static constexpr const char* kUnreadable = " of files it cannot read";

  const std::filesystem::path& folder() const { return folder_; }

  // The file that `path`, relative to `base`, names where a file may be read, else the reason.
  using Allowed = std::variant<std::filesystem::path, const char*>;
  Allowed allowed(const std::filesystem::path& base, std::string_view path);
  // Another file (an allowed one), read once: its <style> elements are given to `addSheet` as it is
  // read. None where it cannot be read.
  using SheetAdder = std::function<void(Node style, OtherFile& file)>;
  const OtherFile* file(const std::filesystem::path& path, const SheetAdder& addSheet);
  // The file read that an element of another file is of.
  const OtherFile& of(Node node) const;
  // The text of a style sheet (an allowed file) without its byte order mark, read once; none where
  // it cannot be read.
  const std::optional<std::string>& sheetText(const std::filesystem::path& path);
  // The style rules the files' sheets left aside.
  int skippedRules() const;

 private:
  Allowed findAllowed(const std::filesystem::path& base, std::string_view path) const;
  static std::unique_ptr<OtherFile> read(const std::filesystem::path& path, const SheetAdder& addSheet);

  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<OtherFile>> files_;  // by canonical path; none for one not read
  std::unordered_map<const xml::Document*, const OtherFile*> byDocument_;
  std::unordered_map<std::string, Allowed> allowed_;  // by base / path
  std::map<std::string, std::optional<std::string>> sheets_;  // by path
};

}  // namespace host::io::svgreader
