#include "platform/host/io/svg_reader.h"

#include <algorithm>

#include <zlib.h>

#include "platform/host/ascii_case.h"
#include "platform/host/io/files.h"
#include "platform/host/io/mapped_file.h"
#include "platform/host/io/svg_format.h"
#include "platform/host/io/svg_use.h"
#include "platform/host/utf.h"

namespace host::io::svgreader {

SvgReader::SvgReader(char* text, std::size_t size, std::string source, std::function<int(std::size_t)> lineOf,
                     std::filesystem::path folder)
    : text_(text), size_(size), source_(std::move(source)), lineOf_(std::move(lineOf)), files_(std::move(folder)),
      uses_(std::make_unique<UseReader>(*this)) {}

SvgReader::~SvgReader() = default;

std::unique_ptr<doc::Document> SvgReader::read(std::string* leftOut) {
  try {
    xml_ = xml::scan(text_, size_, {kSvgNamespace, kXlinkNamespace, kLayerNamespace});
  } catch (const xml::Error& e) {
    throw FileError(source_, lineOf_(e.offset), e.what());
  }
  const Node root(&xml_, 0);
  if (root.name() != "svg") error(root, "the document is not an SVG image (no <svg> root)");
  collectIds();
  uses_->collectSymbols(root);
  document_ = std::make_unique<doc::Document>();
  Context context;
  context.ctm = RealMatrix{1, 0, 0, -1, 0, 0};
  context.style = inherit(root, Inherited{});
  setArtboard(root, context.style.fontSize);
  readRamps();
  uses_->reserveSymbols();
  readLayers(root, context);
  uses_->readUnusedSymbols(context.style);
  if (!hasSize_) setArtboardToArt();
  if (leftOut) *leftOut = leftOutText();
  return std::move(document_);
}

[[noreturn]] void SvgReader::error(Node node, const std::string& message) const {
  if (node.document() != &xml_) {
    const OtherFile& file = files_.of(node);
    throw FileError(file.path, lineOfOffset(file.text, file.xml.offset(node.index())), message);
  }
  throw FileError(source_, lineOf_(xml_.offset(node.index())), message);
}

void SvgReader::collectIds() {
  // The scanner keeps the elements in the file's order, the root's first.
  for (uint32_t index = 1; index < xml_.elements.size(); ++index) {
    const Node node(&xml_, index);
    if (const std::string_view id = node.attribute("id").value(); !id.empty()) ids_.emplace(id, node);
    if (same(node.name(), "style")) addSheet(node, sheet_, files_.folder());
    if (isOneOf(node.name(), {"linearGradient", "radialGradient"}) && node.child("stop")) ramps_.push_back(node);
  }
}

// The element of `id` in the file of `from`, or none.
Node SvgReader::byId(Node from, std::string_view id) const {
  const IdMap& ids = from.document() == &xml_ ? ids_ : files_.of(from).ids;
  const auto found = ids.find(id);
  return found == ids.end() ? Node() : found->second;
}

// The folder that references from the file of `node` are relative to.
const std::filesystem::path& SvgReader::folderOf(Node node) const {
  return node.document() == &xml_ ? files_.folder() : files_.of(node).folder;
}

// The element a reference to another file names: "PATH#ID" with PATH relative to the file of
// `from`, where OtherFiles allows it, read as the file is (once). None for any other, or for an
// id the file lacks; `what` refers, and is noted as left out unless empty.
Node SvgReader::otherFileTarget(Node from, std::string_view href, std::string_view what) {
  const std::size_t hash = href.find('#');
  const std::string_view id = hash == std::string_view::npos ? std::string_view() : href.substr(hash + 1);
  const auto leftOut = [&](const char* why) {
    if (!what.empty()) ++leftOut_[std::string(what) + why];
    return Node();
  };
  if (id.empty()) return leftOut(OtherFiles::kOutside);
  const auto allowed = files_.allowed(folderOf(from), href.substr(0, hash));
  if (const auto* why = std::get_if<const char*>(&allowed)) return leftOut(*why);
  const OtherFile* other = files_.file(std::get<std::filesystem::path>(allowed), [this](Node style, OtherFile& file) {
    addSheet(style, file.sheet, file.folder);
  });
  if (!other) return leftOut(OtherFiles::kUnreadable);
  const auto found = other->ids.find(id);
  return found == other->ids.end() ? leftOut(" of ids the file lacks") : found->second;
}

// One line for the file, empty when nothing was left out.
std::string SvgReader::leftOutText() const {
  std::string text;
  auto add = [&](const std::string& what, int count, const char* unit) {
    text += (text.empty() ? "" : ", ") + what + " (" + std::to_string(count) + " " + unit + (count > 1 ? "s" : "") + ")";
  };
  for (const auto& [what, count] : leftOut_) add(what, count, "element");
  int skipped = sheet_.skipped();
  skipped += files_.skippedRules();
  if (skipped) add("style rules with selectors other than an element or a class", skipped, "rule");
  for (const auto& [what, count] : leftOutRules_) add(what, count, "rule");
  return text.empty() ? text : source_ + ": left out what the document cannot hold: " + text;
}

namespace {

// The text that a file compressed with gzip holds (an .svgz file); nothing for bytes that are not
// compressed. A small file may inflate to very much text: what it holds is refused past a megabyte
// and kMaxInflation times its size (and past what the XML scanner reads), as soon as it inflates
// to more, so that it never costs more memory than a small multiple of that.
std::optional<std::string> gunzipped(std::string_view bytes, const std::string& source) {
  if (!bytes.starts_with("\x1F\x8B")) return std::nullopt;
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
  const std::size_t maxText = std::min<std::size_t>((std::size_t{1} << 20) + kMaxInflation * bytes.size(), UINT32_MAX - 1);
  std::string text;
  std::size_t fed = 0, made = 0;  // bytes given to zlib, and text it made
  for (;;) {
    if (stream.avail_in == 0 && fed < bytes.size()) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
      stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size() - fed, UINT32_MAX));
      fed += stream.avail_in;
    }
    if (made == text.size()) text.resize(std::min(std::max<std::size_t>(2 * text.size(), 1 << 16), maxText + 1));
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + made);
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(text.size() - made, UINT32_MAX));
    const uInt room = stream.avail_out;
    const int status = inflate(&stream, Z_NO_FLUSH);
    made += room - stream.avail_out;
    if (made > maxText)
      throw FileError(source, 0, "the compressed file holds more text than the reader takes from it: more than " +
                                     std::to_string(maxText) + " bytes, a megabyte and " + std::to_string(kMaxInflation) +
                                     " times its size (4 GB at most)");
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0 && fed == bytes.size()) {
        text.resize(made);
        return text;
      }
      // Members written one after the other make one text.
      if (inflateReset(&stream) != Z_OK) throw std::bad_alloc();
    } else if (status == Z_MEM_ERROR) {
      throw std::bad_alloc();
    } else if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == bytes.size()) {
      throw FileError(source, 0, "the compressed file ends before its text does");
    } else if (status != Z_OK && status != Z_BUF_ERROR) {
      throw FileError(source, 0, std::string("the compressed file is damaged") + (stream.msg ? std::string(": ") + stream.msg : ""));
    }
  }
}

// The text of a file in UTF-16 (as its byte order mark, or its first '<', shows) or declared as
// ISO-8859-1, in UTF-8: the scanner reads UTF-8 alone. Nothing for a file that needs no change.
std::optional<std::string> textInUtf8(std::string_view bytes, const std::string& source) {
  const auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
  const bool little = (at(0) == 0xFF && at(1) == 0xFE && !(at(2) == 0 && at(3) == 0)) || (at(0) == '<' && at(1) == 0 && at(2) != 0);
  const bool big = (at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<');
  if (little || big) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(little ? at(2 * i) | at(2 * i + 1) << 8 : at(2 * i) << 8 | at(2 * i + 1));
    std::optional<std::string> text = utf16ToUtf8(units);
    if (!text) throw FileError(source, 0, "malformed XML: the file's UTF-16 text holds an unpaired surrogate");
    return text;
  }
  // The declaration names the encoding: <?xml version="1.0" encoding="ISO-8859-1"?>.
  if (!bytes.starts_with("<?xml")) return std::nullopt;
  std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return std::nullopt;
  declaration.remove_prefix(name);
  const std::size_t open = declaration.find_first_of("\"'");
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view encoding = declaration.substr(open + 1, declaration.find(declaration[open], open + 1) - open - 1);
  const auto named = [&](std::string_view want) { return equalsIgnoringCase(encoding, want); };
  if (!named("iso-8859-1") && !named("latin1") && !named("latin-1")) return std::nullopt;
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | u >> 6);
      text += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return text;
}

}  // namespace

// The text of a file as the scanner reads it: uncompressed, in UTF-8. Nothing for a file that needs
// no change.
std::optional<std::string> decodedText(std::string_view bytes, const std::string& source) {
  std::optional<std::string> text = gunzipped(bytes, source);
  if (std::optional<std::string> utf8 = textInUtf8(text ? *text : bytes, source)) return utf8;
  return text;
}

}  // namespace host::io::svgreader

namespace host::io {

namespace {

using svgreader::decodedText;
using svgreader::SvgReader;

// The text, already in UTF-8, copied to be parsed in place.
std::unique_ptr<doc::Document> parseUtf8(std::string_view text, const std::string& sourceName, std::string* leftOut,
                                         const std::filesystem::path& folder = {}) {
  const auto copy = std::make_unique_for_overwrite<char[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  return SvgReader(copy.get(), text.size(), sourceName, [text](std::size_t at) { return lineOfOffset(text, at); }, folder)
      .read(leftOut);
}

}  // namespace

std::unique_ptr<doc::Document> parseSvg(std::string_view text, const std::string& sourceName, std::string* leftOut) {
  if (std::optional<std::string> decoded = decodedText(text, sourceName)) return parseUtf8(*decoded, sourceName, leftOut);
  return parseUtf8(text, sourceName, leftOut);
}

// The file's bytes are parsed where they are mapped (or, where it cannot be mapped, where they
// were read), without a copy; a compressed file or one in another encoding is read as its UTF-8
// text, whose lines are the file's.
std::unique_ptr<doc::Document> readSvg(const std::filesystem::path& file, std::string* leftOut) {
  const MappedFile mapped(file);
  FileBytes read;
  if (!mapped.mapped()) read = readFileBytes(file);
  char* const bytes = mapped.mapped() ? mapped.bytes() : read.bytes.get();
  const std::size_t size = mapped.mapped() ? mapped.size() : read.size;
  // What was read from a file that another process shortened meanwhile is not the file.
  const auto check = [&] {
    if (!mapped.intact()) throw FileError(file.string(), 0, "the file changed while it was read");
  };
  try {
    std::unique_ptr<doc::Document> document;
    if (std::optional<std::string> decoded = decodedText({bytes, size}, file.string()))
      document = parseUtf8(*decoded, file.string(), leftOut,
                           file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    else
      document = SvgReader(bytes, size, file.string(), [file](std::size_t at) { return lineInFile(file, at); },
                           file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path())
                     .read(leftOut);
    check();
    return document;
  } catch (...) {
    check();
    throw;
  }
}

}  // namespace host::io
