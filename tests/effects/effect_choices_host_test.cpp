// The check boxes, radio buttons and lists of the effects' dialogs in the loaded KALEIDON.aip,
// driven by kaleidon-host as a user clicks them: each click is kept in the dialog's record, which
// OK gives the art's live effect as its parameters.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/effects/effect_host_support.h"
#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace effect_choices {

using kaleidon::testing::ArtNamed;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseDocument;
using nlohmann::json;

// A dialog step and the number the effect's parameter keeps after it.
struct Step {
  const char* step;  // "click ID" or "choose ID ROW"
  const char* parameter;
  double kept;
};

struct Dialog {
  const char* effect;  // the menu item
  const char* art;
  std::vector<Step> steps;
};

const Dialog kDialogs[] = {
    {"遠近法ワープ...", "a", {{"click 1753", "orientation", 1}, {"click 1754", "perspective_f", 0}}},
    {"マルチウェーブ...", "b", {{"click 1769", "orientation", 1}}},
    {"レンズ...", "c", {{"click 1823", "lensStyle", 1}}},
    {"フラクタル化...",
     "d",
     {{"choose 1422 2", "generator", 3}, {"choose 1425 4", "level", 5}, {"click 1824", "reverseH", 1},
      {"click 1917", "constantSize", 1}, {"click 1918", "uneven_f", 1}, {"click 1923", "unevenGen_f", 0}}},
};

constexpr char kPaths[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100">
<path id="a" d="M 0 50 L 80 50 L 80 90" stroke="black" fill="none"/>
<path id="b" d="M 100 50 L 180 50 L 180 90" stroke="black" fill="none"/>
<path id="c" d="M 200 50 L 280 50 L 280 90" stroke="black" fill="none"/>
<path id="d" d="M 300 50 L 380 50 L 380 90" stroke="black" fill="none"/>
</svg>
)";

double Number(const json& value) { return value.is_boolean() ? value.get<bool>() : value.get<double>(); }

class EffectChoicesInHost : public kaleidon::testing::HostScriptTest {};

// Every dialog in one run, each applied to a path of its own with its steps, then OK.
TEST_F(EffectChoicesInHost, EveryClickIsKeptInTheEffectsParameters) {
  write("paths.svg", kPaths);
  std::string script = "open paths.svg\n";
  for (const Dialog& dialog : kDialogs) {
    script += "select " + std::string(dialog.art) + "\n";
    for (const Step& step : dialog.steps) script += "ui queue " + std::string(step.step) + "\n";
    script += "ui queue click 1\neffects apply '" + std::string(dialog.effect) + "'\n";
  }
  const HostOutcome outcome = run(script + "save after.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json document = ParseDocument(read("after.json"));
  for (const Dialog& dialog : kDialogs) {
    SCOPED_TRACE(dialog.effect);
    const json& parameters = ArtNamed(document, dialog.art)["effects"][0]["parameters"];
    for (const Step& step : dialog.steps) {
      SCOPED_TRACE(step.step);
      EXPECT_EQ(Number(parameters[step.parameter]["value"]), step.kept);
    }
  }
}

}  // namespace effect_choices
