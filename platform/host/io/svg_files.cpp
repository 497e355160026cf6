/*
 * Decides whether a reference in an SVG file may name another file, reads such files, and keeps
 * everything it finds for the rest of the reading. Each cache is filled on its first lookup with
 * try_emplace, so repeated references cost one map search. A file must first pass allowed(), which
 * hands the canonical path to file(). file() reads and scans it, records its ids and gives its
 * <style> elements to the caller. It also maps the file's parsed XML document back to it, so that
 * of() can find the file any element came from.
 */
#include "platform/host/io/svg_files.h"

#include <algorithm>
#include <stdexcept>

#include "platform/host/io/files.h"
#include "platform/host/io/svg_format.h"

namespace host::io::svgreader {

// In the document's folder or below it: a relative path without "..", whose real path, links
// followed, stays in the folder; nothing named by a URL.
// Found once for each reference from each folder, as many <use> elements name the same file.
OtherFiles::Allowed OtherFiles::allowed(const std::filesystem::path& base, std::string_view path) {
  // Negative answers are cached too, so a refused reference is never checked again.
  const auto [known, added] = allowed_.try_emplace((base / path).string());
  if (added) known->second = findAllowed(base, path);
  return known->second;
}

OtherFiles::Allowed OtherFiles::findAllowed(const std::filesystem::path& base, std::string_view path) const {
  const std::filesystem::path relative(path);
  // An empty folder (text of no file) reads nothing, and a ':' rules out URL schemes.
  const bool inFolder = !folder_.empty() && !base.empty() && !path.empty() && path.find(':') == std::string_view::npos &&
                        path.find('\\') == std::string_view::npos && relative.is_relative() &&
                        std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
  if (!inFolder) return kOutside;
  std::error_code failed;
  const std::filesystem::path folder = std::filesystem::canonical(folder_, failed);
  // canonical() follows links, so a link pointing out of the folder fails the prefix test below.
  const std::filesystem::path file = failed ? folder : std::filesystem::canonical(base / relative, failed);
  if (failed || !std::filesystem::is_regular_file(file, failed)) return kUnreadable;
  // Compared part by part: with folder /a/b, file /a/b/c.svg passes, but /a/bc/x.svg stops at "bc"
  // against "b" and is outside.
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  if (end != folder.end()) return kOutside;
  return file;
}

const OtherFile* OtherFiles::file(const std::filesystem::path& path, const SheetAdder& addSheet) {
  const auto [known, added] = files_.try_emplace(path.string());
  if (added) {
    try {
      // A throw leaves the entry null, so a failed file is not retried and file() answers null.
      known->second = read(path, addSheet);
      // The key is the address of a document held through unique_ptr, which stays put while the
      // map grows.
      byDocument_.emplace(&known->second->xml, known->second.get());
    } catch (const std::exception&) {
    }
  }
  return known->second.get();
}

std::unique_ptr<OtherFile> OtherFiles::read(const std::filesystem::path& path, const SheetAdder& addSheet) {
  auto file = std::make_unique<OtherFile>();
  file->path = path.string();
  file->folder = path.parent_path();
  FileBytes read = readFileBytes(path);
  const std::string_view bytes(read.bytes.get(), read.size);
  file->text = decodedText(bytes, file->path).value_or(std::string(bytes));
  // The scanner gets a copy, so `text` stays as it was for counting lines.
  file->bytes = std::make_unique_for_overwrite<char[]>(file->text.size());
  std::copy(file->text.begin(), file->text.end(), file->bytes.get());
  file->xml = xml::scan(file->bytes.get(), file->text.size(), {kSvgNamespace, kXlinkNamespace, kLayerNamespace});
  for (uint32_t index = 0; index < file->xml.elements.size(); ++index) {
    const Node node(&file->xml, index);
    // With a duplicate id, emplace keeps the first element.
    if (const std::string_view id = node.attribute("id").value(); !id.empty()) file->ids.emplace(id, node);
    if (same(node.name(), "style")) addSheet(node, *file);
  }
  return file;
}

const OtherFile& OtherFiles::of(Node node) const {
  if (const auto found = byDocument_.find(node.document()); found != byDocument_.end()) return *found->second;
  throw std::logic_error("an element of no file read");
}

const std::optional<std::string>& OtherFiles::sheetText(const std::filesystem::path& path) {
  const auto [known, added] = sheets_.try_emplace(path.string());
  if (added) {
    try {
      const FileBytes read = readFileBytes(path);
      const std::string_view css(read.bytes.get(), read.size);
      // Drops a UTF-8 byte order mark; a failed read leaves none cached.
      known->second = std::string(css.starts_with("\xEF\xBB\xBF") ? css.substr(3) : css);
    } catch (const std::exception&) {
    }
  }
  return known->second;
}

int OtherFiles::skippedRules() const {
  int skipped = 0;
  for (const auto& [path, file] : files_) skipped += file ? file->sheet.skipped() : 0;
  return skipped;
}

}  // namespace host::io::svgreader
