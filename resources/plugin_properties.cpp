// The plug-in property list by which the host recognises the library before it runs any of it: a
// version, a count and four properties (kind "SPEA", interface version 2, entry point "PluginMain",
// name "KALEIDON4"), each {vendor, key, id, length, data}, integers and four-character values
// stored least significant byte first. It lives in its own section of the library file, which the
// host's loader reads (platform/host/plugin_library.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kaleidon {
namespace {

constexpr uint32_t FourChars(std::string_view code) {
  return (uint32_t{static_cast<unsigned char>(code[0])} << 24) | (uint32_t{static_cast<unsigned char>(code[1])} << 16) |
         (uint32_t{static_cast<unsigned char>(code[2])} << 8) | uint32_t{static_cast<unsigned char>(code[3])};
}

constexpr std::size_t kEntryPointLength = 12;
constexpr std::size_t kNameLength = 16;
constexpr std::size_t kPropertyHead = 16;  // vendor, key, id, length
constexpr std::size_t kListSize = 2 + 4 + 4 + 4 * kPropertyHead + 4 + 4 + kEntryPointLength + kNameLength;

class PropertyListWriter {
 public:
  constexpr void Integer(uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes_[at_++] = static_cast<unsigned char>(value >> (8 * i));
  }
  constexpr void Property(std::string_view key, uint32_t length) {
    Integer(FourChars("ADBE"), 4);
    Integer(FourChars(key), 4);
    Integer(0, 4);
    Integer(length, 4);
  }
  constexpr void PaddedText(std::string_view text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) bytes_[at_++] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  }
  constexpr std::array<unsigned char, kListSize> Bytes() const { return bytes_; }
  constexpr std::size_t Size() const { return at_; }

 private:
  std::array<unsigned char, kListSize> bytes_{};
  std::size_t at_ = 0;
};

constexpr PropertyListWriter BuildPropertyList() {
  PropertyListWriter list;
  list.Integer(1, 2);  // version
  list.Integer(0, 4);
  list.Integer(4, 4);  // property count
  list.Property("kind", 4);
  list.Integer(FourChars("SPEA"), 4);
  list.Property("ivrs", 4);
  list.Integer(2, 4);
  list.Property("wx86", kEntryPointLength);
  list.PaddedText("PluginMain", kEntryPointLength);
  list.Property("pinm", kNameLength);
  list.PaddedText("KALEIDON4", kNameLength);
  return list;
}
static_assert(BuildPropertyList().Size() == kListSize);

[[gnu::used, gnu::section(".kaleidon.pipl")]] const std::array<unsigned char, kListSize> kPluginPropertyList =
    BuildPropertyList().Bytes();

}  // namespace
}  // namespace kaleidon
