// kaleidon-host saves only what its readers open again: a document whose symbol instances draw more
// anchor points than a file may draw is refused at the save, which names the file, fails the run and
// leaves no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_script.h"

namespace {

using kaleidon::testing::HostOutcome;

class ReadableSave : public kaleidon::testing::HostScriptTest {
 protected:
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A symbol of 1,200 rectangles placed by the symbol path filter along a line, at 1 % spacing and
// 1 % size: about a thousand instances, nearly five million anchor points.
TEST_F(ReadableSave, SymbolPathInstancesPastTheReadersBoundAreNotSaved) {
  std::string rectangles;
  for (int i = 0; i < 1200; ++i)
    rectangles += "<rect x=\"" + std::to_string(i % 40) + "\" y=\"" + std::to_string(i / 40) + "\" width=\"0.5\" height=\"0.5\"/>";
  write("many.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 100\">\n<defs><symbol id=\"many\">" +
                        rectangles +
                        "</symbol></defs>\n<path id=\"line\" d=\"M0 50 L1000 50\" fill=\"none\" stroke=\"black\"/>\n</svg>\n");
  const std::string placed = "open many.svg\nmenu \"Live シンボル・パス\"\nui target \"KALEIDON6: Live シンボル・パス\"\n"
                             "symbols select many\nselect line\nnotify selection\n"
                             "ui type 1170 1\nui key Tab\nui type 1164 1\nui key Tab\nui click 1421\n";
  for (const char* file : {"placed.json", "placed.svg"}) {
    SCOPED_TRACE(file);
    const HostOutcome saved = run(placed + "save " + file + "\n");
    EXPECT_EQ(saved.status, 1);
    EXPECT_EQ(saved.errors, std::string("script.kal:12: ") + file +
                                ": cannot save: the symbol instances draw more than 4000000 anchor points, more than a "
                                "file may draw to be opened again\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"many.svg", "script.kal"}));
  }
}

}  // namespace
