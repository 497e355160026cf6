// The SVG reader's style cascade on its own: what an element declares through its attributes, its
// file's sheets and its style attribute.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/io/svg_cascade.h"
#include "platform/host/io/xml_scanner.h"

namespace host::io::svgreader {
namespace {

// The element of id "t" in a scanned text.
class Scanned {
 public:
  // The text is moved into text_ before xml_ scans it, and text_ is declared before xml_ so it is
  // initialized first; the scan reads text_.data(), so the order of these two fields must not
  // change.
  explicit Scanned(std::string text) : text_(std::move(text)), xml_(xml::scan(text_.data(), text_.size())) {}
  Node target() const {
    // Elements are searched by index in scan order, and the first whose id is "t" is returned.
    for (uint32_t index = 0; index < xml_.elements.size(); ++index)
      if (const Node node(&xml_, index); node.attribute("id").value() == "t") return node;
    // Without an element of id "t", a default Node comes back.
    return {};
  }

 private:
  // Owns the bytes that xml_ was scanned from, so they live as long as the Scanned does.
  std::string text_;
  xml::Document xml_;
};

// An importer that ignores every @import, for sheets that hold none; the url and media it is given
// are dropped.
const StyleSheet::Importer kNoImports = [](std::string_view, std::string_view) {};

TEST(StyleCascade, DeclaredValuesFollowTheCascade) {
  // One row per cascade rule: the sheet text, the element carrying id "t", and the fill the
  // cascade should declare, or nullopt when nothing applies.
  struct Case {
    const char* what;
    const char* sheet;
    const char* element;
    std::optional<std::string> fill;
  };
  const Case cases[] = {
      {"nothing declared", "", R"(<rect id="t"/>)", std::nullopt},
      {"the attribute, trimmed", "", R"(<rect id="t" fill="  red "/>)", "red"},
      {"a rule of another type", "circle { fill: red }", R"(<rect id="t"/>)", std::nullopt},
      {"a type selector over the attribute", "rect { fill: blue }", R"(<rect id="t" fill="red"/>)", "blue"},
      {"a class selector", ".st0{fill:#00ff00}", R"(<rect id="t" class="st0"/>)", "#00ff00"},
      {"a class over a type, whatever the order", ".a { fill: red } rect { fill: blue }",
       R"(<rect id="t" class="a"/>)", "red"},
      {"the later rule of two classes", ".a { fill: red } .b { fill: blue }", R"(<rect id="t" class=" b  a "/>)",
       "blue"},
      {"the later rule of one selector", ".a { fill: red } .b { fill: blue } .a { fill: lime }",
       R"(<rect id="t" class="b a"/>)", "lime"},
      {"a later rule without the property leaves the earlier", "rect { fill: red } rect { stroke: blue }",
       R"(<rect id="t"/>)", "red"},
      {"a selector list", "path, .x, rect { fill: blue }", R"(<rect id="t"/>)", "blue"},
      {"comments", "/* rect { fill: red } */ rect { /* a } */ fill: blue }", R"(<rect id="t"/>)", "blue"},
      {"selectors it does not apply", "#t, g rect, rect[id], rect:hover, g > rect, rect.a, * { fill: red }",
       R"(<rect id="t" class="a"/>)", std::nullopt},
      {"an @-rule's block", "@media print { rect { fill: red } } rect { fill: lime }", R"(<rect id="t"/>)", "lime"},
      {"the style attribute over the sheet", ".a { fill: blue }", R"(<rect id="t" class="a" style="fill: red"/>)",
       "red"},
      {"the style attribute's last declaration", "", R"(<rect id="t" style="fill: red; fill : blue ;"/>)", "blue"},
      {"important over the style attribute", ".a { fill: blue !important }",
       R"(<rect id="t" class="a" style="fill: red"/>)", "blue"},
      {"an important type over a class", "rect { fill: blue ! IMPORTANT } .a { fill: red }",
       R"(<rect id="t" class="a"/>)", "blue"},
      {"an important class over an important type", ".a { fill: lime !important } rect { fill: blue !important }",
       R"(<rect id="t" class="a"/>)", "lime"},
      {"an important style over an important sheet", ".a { fill: blue !important }",
       R"(<rect id="t" class="a" style="fill: red !important; fill: lime"/>)", "red"},
      {"the later important rule", "rect { fill: red !important } rect { fill: blue } rect { fill: lime !important }",
       R"(<rect id="t"/>)", "lime"},
  };
  for (const Case& c : cases) {
    // Each case wraps its element in <svg> and builds a fresh StyleSheet, so no rules carry over
    // from one case to the next.
    const Scanned file(std::string("<svg>") + c.element + "</svg>");
    StyleSheet sheet;
    sheet.add(c.sheet, kNoImports);
    // declared() gathers the element's attributes, matching sheet rules and style attribute;
    // indexing by kFill yields the winning fill as a string_view, or nothing.
    const std::optional<std::string_view> fill = sheet.declared(file.target())[Property::kFill];
    // The view is copied into a std::string so that it compares with the expected value; for
    // example, the class-over-type case expects "red" even though the rect rule comes later.
    EXPECT_EQ(fill ? std::optional<std::string>(*fill) : std::nullopt, c.fill) << c.what;
  }
}

// "inherit" is declared, but gives no value of the element's own.
TEST(StyleCascade, InheritGivesNoValue) {
  const Scanned file(R"(<svg><rect id="t" fill="inherit" stroke="red"/></svg>)");
  StyleSheet sheet;
  // No sheet text is added, so only the attributes declare anything here.
  const Declared declared = sheet.declared(file.target());
  EXPECT_EQ(declared[Property::kFill], "inherit");
  // operator[] reports "inherit" as written, while given() treats it as no value; an undeclared
  // property such as opacity is nullopt under given() as well.
  EXPECT_EQ(declared.given(Property::kFill), std::nullopt);
  EXPECT_EQ(declared.given(Property::kStroke), "red");
  EXPECT_EQ(declared.given(Property::kOpacity), std::nullopt);
}

// An @import rule adds the sheet it names where it stands: after the rules before it, before those
// after it. What the sheet does not apply is counted.
TEST(StyleCascade, ImportsStandWhereTheirRulesStandAndWhatIsLeftAsideIsCounted) {
  const Scanned file(R"(<svg><rect id="t"/></svg>)");
  StyleSheet sheet;
  std::vector<std::pair<std::string, std::string>> imports;
  // import is declared before it is assigned, so the lambda can capture itself by reference and
  // pass itself on when it adds b.css.
  StyleSheet::Importer import;
  import = [&](std::string_view url, std::string_view media) {
    imports.emplace_back(url, media);
    // Only b.css yields rules, and a.css is recorded without adding any; b.css is added to the
    // same sheet in the middle of the outer add call, which places its rules between the outer
    // ones.
    if (url == "b.css") sheet.add("rect { fill: blue; stroke: blue; opacity: 0.5 } g rect { fill: red }", import);
  };
  sheet.add(R"(rect { fill: red } @import url('a.css') print; @import "b.css"; rect { stroke: lime }
               @media print { rect { opacity: 1 } } rect, #t { color: red })",
            import);
  // Imports are reported in order with their media text: a.css carries "print" and b.css none.
  const std::vector<std::pair<std::string, std::string>> expected{{"a.css", "print"}, {"b.css", ""}};
  EXPECT_EQ(imports, expected);
  const Declared declared = sheet.declared(file.target());
  // The outer red fill precedes the import, so the later blue from b.css wins; b.css's blue stroke
  // loses to the later outer lime; and opacity stays 0.5 because the @media print block is not
  // applied.
  EXPECT_EQ(declared[Property::kFill], "blue");
  EXPECT_EQ(declared[Property::kStroke], "lime");
  EXPECT_EQ(declared[Property::kOpacity], "0.5");
  EXPECT_EQ(declared[Property::kColor], "red");
  EXPECT_EQ(sheet.skipped(), 3);  // "g rect", the @media block and "#t"
}

}  // namespace
}  // namespace host::io::svgreader
