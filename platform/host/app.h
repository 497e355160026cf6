// The simulated host application: one loaded plug-in, its suites, the current document and the
// logs a test reads back.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/sdk/types.h"

namespace host {

namespace doc {
class Document;
}

struct HostOptions {
  std::filesystem::path pluginPath;      // the KALEIDON.aip to load
  std::filesystem::path userProfileDir;  // the user's profile folder; the preset folder goes below
  int hostMajorVersion = 31;
};

class HostApp {
 public:
  explicit HostApp(HostOptions options);
  ~HostApp();
  HostApp(const HostApp&) = delete;
  HostApp& operator=(const HostApp&) = delete;

  const HostOptions& options() const { return options_; }

  // The current document, or null when none is open.
  doc::Document* document() const { return document_.get(); }
  void setDocument(std::unique_ptr<doc::Document> document);

 private:
  HostOptions options_;
  std::unique_ptr<doc::Document> document_;
};

}  // namespace host
