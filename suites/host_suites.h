// The plug-in's module-level pointers to the host suites it uses. They are filled at start-up
// (and cleared at shut-down) by the suite acquisition; a null optional suite is simply absent.
#pragma once

#include "platform/sdk/messages.h"
#include "platform/sdk/suites/access.h"
#include "platform/sdk/suites/action_manager.h"
#include "platform/sdk/suites/annotator.h"
#include "platform/sdk/suites/annotator_drawer.h"
#include "platform/sdk/suites/art.h"
#include "platform/sdk/suites/art_converter.h"
#include "platform/sdk/suites/beautiful_strokes.h"
#include "platform/sdk/suites/blend_style.h"
#include "platform/sdk/suites/blocks.h"
#include "platform/sdk/suites/character_encoding.h"
#include "platform/sdk/suites/color_conversion.h"
#include "platform/sdk/suites/color_space.h"
#include "platform/sdk/suites/command_manager.h"
#include "platform/sdk/suites/context.h"
#include "platform/sdk/suites/custom_color.h"
#include "platform/sdk/suites/dictionary.h"
#include "platform/sdk/suites/document.h"
#include "platform/sdk/suites/document_view.h"
#include "platform/sdk/suites/entry.h"
#include "platform/sdk/suites/expand.h"
#include "platform/sdk/suites/file_path.h"
#include "platform/sdk/suites/filter.h"
#include "platform/sdk/suites/folders.h"
#include "platform/sdk/suites/gradient.h"
#include "platform/sdk/suites/group.h"
#include "platform/sdk/suites/hit_test.h"
#include "platform/sdk/suites/layer.h"
#include "platform/sdk/suites/live_effect.h"
#include "platform/sdk/suites/matching_art.h"
#include "platform/sdk/suites/memory.h"
#include "platform/sdk/suites/menu.h"
#include "platform/sdk/suites/notifier.h"
#include "platform/sdk/suites/paint_style.h"
#include "platform/sdk/suites/panel.h"
#include "platform/sdk/suites/panel_flyout_menu.h"
#include "platform/sdk/suites/path.h"
#include "platform/sdk/suites/path_style.h"
#include "platform/sdk/suites/pathfinder.h"
#include "platform/sdk/suites/plugin.h"
#include "platform/sdk/suites/plugin_group.h"
#include "platform/sdk/suites/plugins.h"
#include "platform/sdk/suites/preference.h"
#include "platform/sdk/suites/random.h"
#include "platform/sdk/suites/real_bezier.h"
#include "platform/sdk/suites/real_math.h"
#include "platform/sdk/suites/runtime.h"
#include "platform/sdk/suites/string_format_utils.h"
#include "platform/sdk/suites/symbol.h"
#include "platform/sdk/suites/symbol_palette.h"
#include "platform/sdk/suites/tag.h"
#include "platform/sdk/suites/tool.h"
#include "platform/sdk/suites/transform_art.h"
#include "platform/sdk/suites/undo.h"
#include "platform/sdk/suites/unicode_string.h"
#include "platform/sdk/suites/url.h"
#include "platform/sdk/suites/user.h"

namespace kaleidon {

// The basic suite of the message being handled: PluginMain stores it before anything else.
extern const sdk::BasicSuite* sBasic;

// These declarations must match the definitions in host_suites.cpp in type and constness, or
// linking fails. The pointers are to const suite tables, so callers may call through them but
// cannot change the tables. Code shown here that uses a suite tests the pointer for null first and
// falls back rather than calling through it.
extern const sdk::AccessSuite* sAccess;
extern const sdk::ActionManagerSuite* sActionManager;
extern const sdk::AnnotatorSuite* sAnnotator;
extern const sdk::AnnotatorDrawerSuite* sAnnotatorDrawer;
extern const sdk::ArtSuite* sArt;
extern const sdk::ArtConverterSuite* sArtConverter;
extern const sdk::BeautifulStrokesSuite* sBeautifulStrokes;
extern const sdk::BlendStyleSuite* sBlendStyle;
extern const sdk::BlocksSuite* sBlocks;
// When this is null, ConvertUtf8ToPlatform and both ConvertPlatformToUtf8 overloads clear their
// output and return false before any conversion is tried.
extern const sdk::CharacterEncodingSuite* sCharacterEncoding;
extern const sdk::ColorConversionSuite* sColorConversion;
extern const sdk::ColorSpaceSuite* sColorSpace;
extern const sdk::CommandManagerSuite* sCommandManager;
extern const sdk::ContextSuite* sContext;
extern const sdk::CustomColorSuite* sCustomColor;
extern const sdk::DictionarySuite* sDictionary;
// If this is null or lacks getDocumentColorModel, the trail defaults and the trail read leave
// their target colours untouched instead of setting white.
extern const sdk::DocumentSuite* sDocument;
extern const sdk::DocumentViewSuite* sDocumentView;
extern const sdk::EntrySuite* sEntry;
extern const sdk::ExpandSuite* sExpand;
extern const sdk::FilePathSuite* sFilePath;
extern const sdk::FilterSuite* sFilter;
extern const sdk::FoldersSuite* sFolders;
extern const sdk::GradientSuite* sGradient;
extern const sdk::GroupSuite* sGroup;
extern const sdk::HitTestSuite* sHitTest;
extern const sdk::LayerSuite* sLayer;
extern const sdk::LiveEffectSuite* sLiveEffect;
extern const sdk::MatchingArtSuite* sMatchingArt;
extern const sdk::MemorySuite* sMemory;
extern const sdk::MenuSuite* sMenu;
extern const sdk::NotifierSuite* sNotifier;
extern const sdk::PaintStyleSuite* sPaintStyle;
extern const sdk::PanelSuite* sPanel;
extern const sdk::PanelFlyoutMenuSuite* sPanelFlyoutMenu;
extern const sdk::PathSuite* sPath;
extern const sdk::PathStyleSuite* sPathStyle;
extern const sdk::PathfinderSuite* sPathfinder;
extern const sdk::PluginSuite* sPlugin;
extern const sdk::PluginGroupSuite* sPluginGroup;
extern const sdk::PluginsSuite* sPlugins;
extern const sdk::PreferenceSuite* sPreference;
extern const sdk::RandomSuite* sRandom;
extern const sdk::RealBezierSuite* sRealBezier;
extern const sdk::RealMathSuite* sRealMath;
extern const sdk::RuntimeSuite* sRuntime;
extern const sdk::StringFormatUtilsSuite* sStringFormatUtils;
extern const sdk::SymbolSuite* sSymbol;
extern const sdk::SymbolPaletteSuite* sSymbolPalette;
extern const sdk::TagSuite* sTag;
extern const sdk::ToolSuite* sTool;
extern const sdk::TransformArtSuite* sTransformArt;
extern const sdk::UndoSuite* sUndo;
extern const sdk::UnicodeStringSuite* sUnicodeString;
extern const sdk::UrlSuite* sUrl;
extern const sdk::UserSuite* sUser;

}  // namespace kaleidon
