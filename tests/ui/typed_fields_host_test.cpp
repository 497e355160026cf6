// Typed texts against every kind of number field, in the loaded KALEIDON.aip through kaleidon-host
// as a user types them: counts read by their leading digits ("2e1" is 2), reals as a decimal
// number with "inf" and numbers past a double's range held at the range's ends, text that is no
// number read as 0, lengths in the ruler unit left as they were when the text is no length; the
// same in the filters' panels (also in fields that show part of a record field), a tool's panel
// and an effect's dialog.
#include <string>
#include <vector>

#include "tests/support/host_script.h"

namespace {

using kaleidon::testing::HostOutcome;

// What a field shows after each text was typed into it and left with Tab.
struct Typed {
  const char* text;
  const char* shown;
};

// A count held to 1..32767.
const std::vector<Typed> kCountFromOne = {
    {"2e1", "2"},    {" 7", "7"},    {"+3", "3"},  {"-0", "1"}, {"1e400", "1"}, {"inf", "1"},
    {"-inf", "1"},   {"nan", "1"},   {"0x10", "1"}, {"３", "1"}, {"", "1"},      {"99999999999", "32767"},
    {"-99999999999", "1"}, {"40000", "32767"}, {"12.9", "12"},
};
// A count held to 2..32767.
const std::vector<Typed> kCountFromTwo = {
    {"2e1", "2"}, {" 7", "7"}, {"+3", "3"}, {"-0", "2"},  {"1e400", "2"}, {"inf", "2"},
    {"nan", "2"}, {"0x10", "2"}, {"３", "2"}, {"", "2"}, {"2147483648", "32767"},
};
// Degrees held to 0..360, three decimals.
const std::vector<Typed> kAngle = {
    {"2e1", "20.000"}, {" 7", "7.000"},   {"+3", "3.000"}, {"-0", "0.000"},  {"1e400", "360.000"},
    {"inf", "360.000"}, {"-inf", "0.000"}, {"nan", "0.000"}, {"0x10", "0.000"}, {"３", "0.000"},
    {"", "0.000"},      {"12,5", "12.000"},
};
// A percentage held to -20000..20000, three decimals.
const std::vector<Typed> kPercent = {
    {"2e1", "20.000"},       {" 7", "7.000"},         {"+3", "3.000"},          {"-0", "0.000"},
    {"1e400", "20000.000"},  {"inf", "20000.000"},    {"-1e400", "-20000.000"}, {"-inf", "-20000.000"},
    {"nan", "0.000"},        {"0x10", "0.000"},       {"３", "0.000"},           {"", "0.000"},
};
// A length in millimetres: a text that is no length leaves the field's length as it was.
const std::vector<Typed> kLengthInMillimetres = {
    {"2e1", "20.0000 mm"}, {" 7", "7.0000 mm"}, {"+3", "3.0000 mm"}, {"-0", "0.0000 mm"},
    {"5", "5.0000 mm"},    {"1e400", "5.0000 mm"}, {"inf", "5.0000 mm"}, {"nan", "5.0000 mm"},
    {"３", "5.0000 mm"},    {"", "5.0000 mm"},
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The lines that type each text into the field and check what it shows; `ui` is "ui queue" for a
// modal dialog.
std::string TypeAll(int field, const std::vector<Typed>& cases, const std::string& ui = "ui") {
  std::string script;
  for (const Typed& c : cases)
    script += ui + " type " + std::to_string(field) + " " + Quoted(c.text) + "\n" + ui + " key Tab\n" + ui +
              " expect " + std::to_string(field) + " " + Quoted(c.shown) + "\n";
  return script;
}

std::string OpenPanel(const std::string& filter) {
  return "menu 'Live " + filter + "'\nui target 'KALEIDON6: Live " + filter + "'\n";
}

class TypedFieldsInHost : public kaleidon::testing::HostScriptTest {};

// The count fields of the panels that read "2e1" as 20 before, with the reflections panel's,
// which read it as 2 already.
TEST_F(TypedFieldsInHost, EveryCountFieldReadsTheLeadingDigits) {
  struct Count {
    const char* filter;
    int edit;
    const std::vector<Typed>* cases;
  };
  const Count counts[] = {
      {"フレーム", 1548, &kCountFromOne},       {"フレーム", 1549, &kCountFromOne},
      {"エクスプロージョン", 1479, &kCountFromOne}, {"ギャラクシー", 1492, &kCountFromOne},
      {"ギャラクシー", 1500, &kCountFromOne},     {"サークル", 1688, &kCountFromTwo},
      {"ジェネレーション", 1673, &kCountFromTwo},  {"カットアウト", 1649, &kCountFromOne},
      {"リフレクション", 1667, &kCountFromOne},
  };
  std::string script = "new\n";
  std::string open;
  for (const Count& c : counts) {
    // The panel's menu item again would hide it.
    if (open != c.filter) script += OpenPanel(c.filter);
    // The axis count is used by the radial symmetry only.
    if (open != c.filter && c.edit == 1667) script += "ui choose 1662 3\n";
    open = c.filter;
    script += TypeAll(c.edit, *c.cases);
  }
  const HostOutcome r = run(script);
  EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(TypedFieldsInHost, RealFieldsHoldInfiniteNumbersAtTheirRangesEnds) {
  // The explosion panel's direction jitter (degrees) and tip size (percent).
  const HostOutcome r =
      run("new\n" + OpenPanel("エクスプロージョン") + TypeAll(1481, kAngle) + TypeAll(1490, kPercent));
  EXPECT_EQ(r.status, 0) << r.errors;
}

// Fields that are no record rows of their own: the trail's size, the tiling's gap, the symbol
// path's spacing amount and the generation's relative feed, and the frame's side step, which
// holds at 0.
TEST_F(TypedFieldsInHost, FieldsOfPartsAndUnitsReadAlike) {
  const std::vector<Typed> step = {{"2e1", "20.000"}, {"inf", "20000.000"}, {"25000", "20000.000"},
                                   {"-5", "0.000"},   {"nan", "0.000"},     {" 7", "7.000"}};
  const HostOutcome r = run("new\n" + OpenPanel("トレイル") + TypeAll(1391, kPercent) + OpenPanel("タイリング") +
                            TypeAll(1528, kPercent) + OpenPanel("シンボル・パス") + TypeAll(1160, kPercent) +
                            OpenPanel("ジェネレーション") + TypeAll(1675, kPercent) + OpenPanel("フレーム") +
                            TypeAll(1553, step));
  EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(TypedFieldsInHost, ALengthThatIsNoLengthKeepsTheFieldsLength) {
  const HostOutcome r = run("new\nunits 5\n" + OpenPanel("エクスプロージョン") + TypeAll(1486, kLengthInMillimetres));
  EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(TypedFieldsInHost, AToolPanelsStepsAndAnEffectDialogsNumbersReadAlike) {
  // The craft tool's trace steps (1..4000) and the fractalize dialog's height (-20000..20000 %).
  const std::vector<Typed> steps = {{"2e1", "2"}, {"inf", "1"}, {"nan", "1"}, {"99999999999", "4000"}, {" 7", "7"}};
  const std::vector<Typed> height = {{"2e1", "20.000"}, {"inf", "20000.000"}, {"-1e400", "-20000.000"},
                                     {"nan", "0.000"},  {"３", "0.000"},        {" 7", "7.000"}};
  write("line.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
        "<path id=\"line\" d=\"M10 50 L90 50\" fill=\"none\" stroke=\"#000000\"/></svg>\n");
  const HostOutcome r = run("open line.svg\ntool 'KALEIDON6: クラフト ツール'\nui target 'KALEIDON6: クラフト ツール'\nui click 1044\nui choose 1046 1\n" +
                            TypeAll(1049, steps) + "select line\nui target active\n" + TypeAll(1423, height, "ui queue") +
                            "ui queue click 2\neffects apply 'フラクタル化...'\n");
  EXPECT_EQ(r.status, 0) << r.errors;
}

}  // namespace
