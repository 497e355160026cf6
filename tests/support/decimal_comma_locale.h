// Switches the process to a locale whose decimal point is a comma, for tests that check that
// numbers in files do not depend on the locale. The locale is compiled into a scratch folder, so the
// machine needs no generated locales; the previous locale and LOCPATH come back on destruction.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kaleidon::testing {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* locale = std::setlocale(LC_ALL, nullptr);
    savedLocale_ = locale != nullptr ? locale : "C";
    const char* path = std::getenv("LOCPATH");
    hadPath_ = path != nullptr;
    if (hadPath_) savedPath_ = path;

    std::string pattern = (std::filesystem::temp_directory_path() / "kaleidon-locale-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      folder_ = pattern;
      const std::string command =
          "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      if (std::system(command.c_str()) == 0) setenv("LOCPATH", folder_.c_str(), 1);
    }
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && usesDecimalComma();
  }

  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, savedLocale_.c_str());
    if (hadPath_) {
      setenv("LOCPATH", savedPath_.c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // False when no such locale could be made or found: the caller skips.
  bool active() const { return active_; }

 private:
  static bool usesDecimalComma() {
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    return std::string(probe) == "1,5";
  }

  std::string savedLocale_;
  std::string savedPath_;
  bool hadPath_ = false;
  std::filesystem::path folder_;
  bool active_ = false;
};

}  // namespace kaleidon::testing
