// Loading a plug-in library. The host first reads the library's property list, without running
// any of its code: a data section ".kaleidon.pipl" of the ELF file holding the same bytes as the
// plug-in property list resource of the original platform. Only when the list declares a plug-in of
// kind "SPEA" with interface version 2 does the host load the library and look its entry point up
// by the name the list gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/sdk/messages.h"

namespace host {

inline constexpr char kPropertySectionName[] = ".kaleidon.pipl";

class PluginLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PluginProperties {
  std::string kind;              // "SPEA"
  int32_t interfaceVersion = 0;  // 2
  std::string entryPoint;        // the exported function's name
  std::string name;              // the plug-in's name
};

// Decodes and checks a property list; throws PluginLoadError naming what is wrong.
PluginProperties parsePluginProperties(std::span<const unsigned char> bytes);
// Reads the property section of an ELF library file; throws PluginLoadError.
PluginProperties readPluginProperties(const std::filesystem::path& library);

class PluginLibrary {
 public:
  // Reads the properties, loads the library and finds the entry point; throws PluginLoadError.
  explicit PluginLibrary(const std::filesystem::path& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const PluginProperties& properties() const { return properties_; }
  sdk::PluginMainFn entry() const { return entry_; }

 private:
  std::filesystem::path path_;
  PluginProperties properties_;
  void* handle_ = nullptr;
  sdk::PluginMainFn entry_ = nullptr;
};

}  // namespace host
