// What the kaleidon-host tests of tools and live effects share: a folder that starts with one SVG
// file, scripts that open it and must succeed, and walks over the document JSON the host saves.
#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace kaleidon::testing {

// A kaleidon-host test whose folder starts with `svg` as `file`.
class ArtHostTest : public HostScriptTest {
 protected:
  ArtHostTest(std::string file, const char* svg) : file_(std::move(file)), svg_(svg) {}
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write(file_, svg_);
  }
  nlohmann::json document(const std::string& name) const { return ParseDocument(read(name)); }
  // Runs the script after opening `file` (the folder's own file by default); the run must succeed.
  void runOpened(const std::string& script, const std::string& file = "") {
    const HostOutcome outcome = run("open " + (file.empty() ? file_ : file) + "\n" + script);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
  }

 private:
  std::string file_;
  const char* svg_;
};

}  // namespace kaleidon::testing
