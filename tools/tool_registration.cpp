/*
 * Registers the tools with the host: their icons and cursors go to the window layer first, then
 * kTools is walked in slices of kToolsetSizes. The first registered tool anchors the palette group
 * that every later tool joins, and the first tool of each slice anchors that slice's toolset. Each
 * later tool finds its anchor by looking up the anchor's name. A failing addTool returns its code
 * directly, and a failing lookup throws a HostError, which becomes the return code.
 */
#include "tools/tool_registration.h"

#include <span>
#include <string>

#include "core/globals.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "platform/mfc/app.h"
#include "tools/tool_resources.h"

namespace kaleidon {

// The order matters: AddTools cuts this array into toolsets by kToolsetSizes (3 + 3 + 1 = 7), so
// moving an entry moves it into another toolset.
const std::array<ToolDescription, 7> kTools = {{
    {kToolWarp, "KALEIDON6: 遠近法ワープ ツール", 20000, 21000},
    {kToolWave, "KALEIDON6: マルチウェーブ ツール", 20001, 21001},
    {kToolLens, "KALEIDON6: レンズ ツール", 20002, 21002},
    {kToolCraft, "KALEIDON6: クラフト ツール", 20003, 21003},
    {kToolRough, "KALEIDON6: ラフ ツール", 20004, 21004},
    {kToolBroom, "KALEIDON6: ほうき ツール", 20005, 21005},
    {kTool3DRotate, "KALEIDON6: Live 3D回転 ツール", 20008, 21008},
}};

namespace {

// The tools of a toolset, in kTools.
constexpr std::size_t kToolsetSizes[] = {3, 3, 1};

constexpr int32_t kToolOptions = 1;
constexpr int32_t k3DRotateToolOptions = 129;
constexpr int32_t kTrailingFlag = 1;

// The host numbers tools by their registered name; sdk::check throws on failure, and AddTools
// turns that into its return code.
int32_t ToolNumber(const std::string& name) {
  int32_t number = 0;
  sdk::check(sTool->getToolNumberFromName(name.c_str(), &number));
  return number;
}

}  // namespace

sdk::ErrorCode AddTools(sdk::PluginRef self) {
  win::addResources(mfc::AfxGetResourceHandle(), ToolResources());
  std::string firstToolName;
  std::size_t first = 0;
  try {
    for (const std::size_t size : kToolsetSizes) {
      std::string toolsetName;
      for (const ToolDescription& tool : std::span(kTools).subspan(first, size)) {
        const HostString title(tool.title);
        const std::string name = PlatformText(tool.title);
        sdk::ToolData data;
        data.title = title.handle();
        data.tooltip = title.handle();
        data.lightIconId = tool.lightIconId;
        data.darkIconId = tool.darkIconId;
        // Only the very first tool (warp) opens a new group. For example, wave and craft both get
        // warp's number, while craft still opens a new toolset because toolsetName restarts empty
        // for each slice.
        data.sameGroupAs = firstToolName.empty() ? sdk::kNewToolGroup : ToolNumber(firstToolName);
        data.sameToolsetAs = toolsetName.empty() ? sdk::kNewToolset : ToolNumber(toolsetName);
        data.trailingFlag = kTrailingFlag;
        const int32_t options = tool.index == kTool3DRotate ? k3DRotateToolOptions : kToolOptions;
        if (const sdk::ErrorCode error =
                sTool->addTool(self, name.c_str(), &data, options, &gGlobals->toolHandles[tool.index])) {
          return error;
        }
        // The anchors are set only after a successful addTool, so a lookup never asks for a tool
        // that was not registered.
        if (firstToolName.empty()) firstToolName = name;
        if (toolsetName.empty()) toolsetName = name;
      }
      first += size;
    }
  } catch (const sdk::HostError& error) {
    return error.code();
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
