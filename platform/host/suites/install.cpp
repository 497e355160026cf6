/*
 * Fills a suite registry with every suite the host offers the plug-in. It first registers entries
 * that carry only a name and a version: for the acquired-only and text engine suite lists, and for
 * a few named suites. It then registers each implemented table with provide. The FilePath and
 * Folders suites go through both steps, with the empty entry registered first.
 */
#include "platform/host/suite_registry.h"

#include "platform/sdk/suites/acquired_only.h"
#include "platform/sdk/suites/beautiful_strokes.h"
#include "platform/sdk/suites/entry.h"
#include "platform/sdk/suites/file_path.h"
#include "platform/sdk/suites/folders.h"
#include "platform/sdk/suites/gradient.h"
#include "platform/sdk/suites/symbol.h"
#include "platform/sdk/suites/symbol_palette.h"
#include "platform/sdk/suites/url.h"
#include "platform/host/suites/access.h"
#include "platform/host/suites/action_manager.h"
#include "platform/host/suites/annotator.h"
#include "platform/host/suites/annotator_drawer.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/art_converter.h"
#include "platform/host/suites/blend_style.h"
#include "platform/host/suites/blocks.h"
#include "platform/host/suites/character_encoding.h"
#include "platform/host/suites/color_conversion.h"
#include "platform/host/suites/color_space.h"
#include "platform/host/suites/command_manager.h"
#include "platform/host/suites/context.h"
#include "platform/host/suites/custom_color.h"
#include "platform/host/suites/dictionary.h"
#include "platform/host/suites/document.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/expand.h"
#include "platform/host/suites/symbol.h"
#include "platform/host/suites/file_path.h"
#include "platform/host/suites/filter.h"
#include "platform/host/suites/folders.h"
#include "platform/host/suites/group.h"
#include "platform/host/suites/layer.h"
#include "platform/host/suites/live_effect.h"
#include "platform/host/suites/matching_art.h"
#include "platform/host/suites/memory.h"
#include "platform/host/suites/menu.h"
#include "platform/host/suites/notifier.h"
#include "platform/host/suites/panel.h"
#include "platform/host/suites/panel_flyout_menu.h"
#include "platform/host/suites/paint_style.h"
#include "platform/host/suites/path.h"
#include "platform/host/suites/path_style.h"
#include "platform/host/suites/pathfinder.h"
#include "platform/host/suites/plugin.h"
#include "platform/host/suites/plugin_group.h"
#include "platform/host/suites/plugins.h"
#include "platform/host/suites/random.h"
#include "platform/host/suites/preference.h"
#include "platform/host/suites/random.h"
#include "platform/host/suites/real_bezier.h"
#include "platform/host/suites/random.h"
#include "platform/host/suites/real_math.h"
#include "platform/host/suites/runtime.h"
#include "platform/host/suites/string_format_utils.h"
#include "platform/host/suites/tag.h"
#include "platform/host/suites/tool.h"
#include "platform/host/suites/transform_art.h"
#include "platform/host/suites/gradient.h"
#include "platform/host/suites/undo.h"
#include "platform/host/suites/unicode_string.h"
#include "platform/host/suites/url.h"
#include "platform/host/suites/user.h"
#include "platform/host/suites/hit_test.h"

namespace host {
namespace {

// Registers only Suite's name and version, so any suite type with kName and kVersion can be made
// acquirable without a table.
template <class Suite>
void provideEmpty(SuiteRegistry& registry) {
  registry.provideEmpty(Suite::kName, Suite::kVersion);
}

}  // namespace

void installStandardSuites(SuiteRegistry& registry) {
  // Each SuiteName gives a name and a version; every entry in both lists becomes a suite without
  // functions.
  for (const sdk::SuiteName& suite : sdk::kAcquiredOnlySuites) registry.provideEmpty(suite.name, suite.version);
  for (const sdk::SuiteName& suite : sdk::kTextEngineSuites) registry.provideEmpty(suite.name, suite.version);

  // Suites the plug-in calls whose host side is not written yet: acquirable, without functions.
  // A provide line below replaces the empty table.
  provideEmpty<sdk::BeautifulStrokesSuite>(registry);
  provideEmpty<sdk::EntrySuite>(registry);
  // filePathSuiteTable and foldersSuiteTable are provided further down, so these two lines must
  // stay ahead of them for the real tables to take the place of the empty ones.
  provideEmpty<sdk::FilePathSuite>(registry);
  provideEmpty<sdk::FoldersSuite>(registry);

  // Implemented suites, one line each.
  registry.provide(accessSuiteTable());
  registry.provide(actionManagerSuiteTable());
  registry.provide(annotatorSuiteTable());
  registry.provide(annotatorDrawerSuiteTable());
  registry.provide(artSuiteTable());
  registry.provide(artConverterSuiteTable());
  registry.provide(blendStyleSuiteTable());
  registry.provide(blocksSuiteTable());
  registry.provide(characterEncodingSuiteTable());
  registry.provide(colorConversionSuiteTable());
  registry.provide(colorSpaceSuiteTable());
  registry.provide(commandManagerSuiteTable());
  registry.provide(contextSuiteTable());
  registry.provide(customColorSuiteTable());
  registry.provide(dictionarySuiteTable());
  registry.provide(documentSuiteTable());
  registry.provide(documentViewSuiteTable());
  registry.provide(expandSuiteTable());
  // The file path table hands out handles tracked in one process-wide live set, so path objects
  // from any suite that calls newFilePath are checked by the same table.
  registry.provide(filePathSuiteTable());
  registry.provide(filterSuiteTable());
  // Folder lookups return new path objects that the file path suite's functions accept.
  registry.provide(foldersSuiteTable());
  registry.provide(groupSuiteTable());
  registry.provide(layerSuiteTable());
  registry.provide(liveEffectSuiteTable());
  registry.provide(matchingArtSuiteTable());
  registry.provide(memorySuiteTable());
  registry.provide(menuSuiteTable());
  registry.provide(notifierSuiteTable());
  registry.provide(panelSuiteTable());
  registry.provide(panelFlyoutMenuSuiteTable());
  registry.provide(paintStyleSuiteTable());
  registry.provide(pathSuiteTable());
  registry.provide(pathStyleSuiteTable());
  registry.provide(pathfinderSuiteTable());
  registry.provide(pluginSuiteTable());
  registry.provide(pluginGroupSuiteTable());
  registry.provide(pluginsSuiteTable());
  registry.provide(preferenceSuiteTable());
  registry.provide(randomSuiteTable());
  registry.provide(realBezierSuiteTable());
  registry.provide(realMathSuiteTable());
  registry.provide(runtimeSuiteTable());
  registry.provide(stringFormatUtilsSuiteTable());
  registry.provide(tagSuiteTable());
  registry.provide(toolSuiteTable());
  registry.provide(transformArtSuiteTable());
  registry.provide(undoSuiteTable());
  registry.provide(unicodeStringSuiteTable());
  registry.provide(urlSuiteTable());
  registry.provide(userSuiteTable());
  registry.provide(randomSuiteTable());
  registry.provide(symbolSuiteTable());
  registry.provide(symbolPaletteSuiteTable());
  // Gradient handles from this table carry document ids instead of pointers.
  registry.provide(gradientSuiteTable());
  // Hit testing reads the current document through withDocument, like the gradient, group and
  // layer tables.
  registry.provide(hitTestSuiteTable());
}

}  // namespace host
