// kaleidon-host with too little memory: a filter, an effect or an open that cannot get the memory it
// needs stops the run with a message and exit status 1, never a crash and never a partial result
// reported as success. Each run is a child process whose address space is capped (ulimit -v) at
// several sizes; a run that succeeds must have written what a run without the cap writes.
// AddressSanitizer reserves far more address space than any cap leaves and cannot answer a failed
// allocation with std::bad_alloc, so the test runs only in builds without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class MemoryLimit : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than a cap leaves";
    HostScriptTest::SetUp();
    if (HasFatalFailure()) return;
    // 20,000 squares.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2000 1000\">\n";
    for (int i = 0; i < 20000; ++i) {
      const int x = i % 200 * 10, y = i / 200 * 10;
      svg += "<path d=\"M" + std::to_string(x) + " " + std::to_string(y) + " h8 v8 h-8 Z\" fill=\"#3060c0\"/>\n";
    }
    write("many.svg", svg + "</svg>\n");
  }
};

TEST_F(MemoryLimit, AStepWithoutMemoryFailsTheRunAndNothingHalfDoneIsSaved) {
  struct Step {
    const char* name;
    std::string script;
  };
  const Step steps[] = {
      {"filter", "open many.svg\nmenu 'Live ギャラクシー'\nui target 'KALEIDON6: Live ギャラクシー'\nselect all\n"
                 "notify selection\nui click 1421\nsave out.json\n"},
      {"effect", "open many.svg\nselect all\nui queue click 1\neffects apply \"レンズ...\"\nsave out.json\n"},
      {"open", "open many.svg\nsave big.json\nopen big.json\nsave out.json\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    launcher_.clear();
    const HostOutcome full = run(step.script);
    ASSERT_EQ(full.status, 0) << full.errors;
    const std::string expected = read("out.json");
    for (const int megabytes : {300, 500, 800, 1200, 2000}) {
      SCOPED_TRACE(megabytes);
      fs::remove(dir() / "out.json");
      launcher_ = "ulimit -v " + std::to_string(megabytes * 1024) + "; ";
      const HostOutcome capped = run(step.script);
      // Exit status 1 with a message, or the whole result: no signal, no silent partial result.
      ASSERT_TRUE(capped.status == 0 || capped.status == 1) << capped.status << " " << capped.errors;
      if (capped.status == 1) {
        EXPECT_FALSE(capped.errors.empty());
        EXPECT_FALSE(fs::exists(dir() / "out.json"));
      } else {
        EXPECT_TRUE(read("out.json") == expected);
      }
    }
  }
}

}  // namespace
