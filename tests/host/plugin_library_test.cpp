// Reading and checking a plug-in's property list before its library is loaded.
#include "platform/host/plugin_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A property list as a plug-in carries it; the parts can be changed to make it wrong.
struct PropertyList {
  // The defaults make a list that parses. Each test changes one field to break it.
  std::string kind = "SPEA";
  uint32_t interfaceVersion = 2;
  std::string entryPoint = "PluginMain";
  std::string name = "KALEIDON4";
  std::string vendor = "ADBE";

  // The result is a 10-byte head and then four properties, each with a 16-byte header. Their
  // payloads are 4+4+12+16 bytes, so a whole list is 110 bytes.
  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> out;
    const auto integer = [&](uint32_t value, int width) {
      // This writes width bytes, lowest first. For example, integer(4, 4) gives 04 00 00 00.
      for (int i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const auto chars = [&](const std::string& code) {
      // The code's four characters are packed first-character-highest, then written lowest byte
      // first, so they land in the bytes in reverse order ("SPEA" is stored as 'A','E','P','S').
      // The code must have at least four characters.
      integer((uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
                  (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3])),
              4);
    };
    // Every property header is vendor code, key code, a 4-byte zero and the 4-byte payload length,
    // 16 bytes in all.
    const auto property = [&](const std::string& key, uint32_t length) {
      chars(vendor);
      chars(key);
      integer(0, 4);
      integer(length, 4);
    };
    const auto padded = [&](const std::string& text, std::size_t length) {
      // Shorter text is padded with zeros and longer text is cut. Text of exactly the length
      // leaves no terminating zero.
      for (std::size_t i = 0; i < length; ++i) out.push_back(i < text.size() ? text[i] : 0);
    };
    integer(1, 2);
    integer(0, 4);
    integer(4, 4);
    property("kind", 4);
    chars(kind);
    property("ivrs", 4);
    integer(interfaceVersion, 4);
    property("wx86", 12);
    padded(entryPoint, 12);
    property("pinm", 16);
    padded(name, 16);
    return out;
  }
};

TEST(PluginProperties, ReadsAWellFormedList) {
  const host::PluginProperties properties = host::parsePluginProperties(PropertyList{}.bytes());
  EXPECT_EQ(properties.kind, "SPEA");
  EXPECT_EQ(properties.interfaceVersion, 2);
  EXPECT_EQ(properties.entryPoint, "PluginMain");
  EXPECT_EQ(properties.name, "KALEIDON4");
}

TEST(PluginProperties, RefusesWhatIsNotAPluginOfThisInterface) {
  PropertyList wrongKind;
  wrongKind.kind = "SPEX";
  PropertyList wrongVersion;
  wrongVersion.interfaceVersion = 3;
  PropertyList unterminatedEntry;
  unterminatedEntry.entryPoint = "PluginMainXY";  // fills all 12 bytes
  PropertyList foreignVendor;
  foreignVendor.vendor = "XXXX";
  // Each list differs from a parsable one in a single field, so each throw is caused by that
  // field.
  for (const PropertyList& list : {wrongKind, wrongVersion, unterminatedEntry, foreignVendor}) {
    EXPECT_THROW(host::parsePluginProperties(list.bytes()), host::PluginLoadError);
  }
}

TEST(PluginProperties, RefusesAListCutShort) {
  const std::vector<unsigned char> whole = PropertyList{}.bytes();
  // The sizes are nothing at all, one byte short of the 10-byte head, and one byte short of the
  // whole list.
  for (std::size_t size : {std::size_t{0}, std::size_t{9}, whole.size() - 1}) {
    // The size is cast to ptrdiff_t for the iterator arithmetic.
    const std::vector<unsigned char> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(host::parsePluginProperties(part), host::PluginLoadError) << size;
  }
}

TEST(PluginLibrary, RefusesFilesThatAreNotPlugins) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kaleidon_not_plugins";
  std::filesystem::create_directories(folder);
  // The temporary stream is flushed and closed at the end of this statement, before the file is
  // loaded.
  std::ofstream(folder / "text.aip") << "not a library";
  EXPECT_THROW(host::PluginLibrary(folder / "text.aip"), host::PluginLoadError);
  EXPECT_THROW(host::PluginLibrary(folder / "missing.aip"), host::PluginLoadError);
  // A library without the property list: the window layer's own.
  EXPECT_THROW(host::PluginLibrary(std::filesystem::path(KALEIDON_BUILD_BIN) / "libkaleidon_win.so"),
               host::PluginLoadError);
  // EXPECT_THROW does not stop the test, so the folder is removed even after a failed expectation.
  std::filesystem::remove_all(folder);
}

}  // namespace
