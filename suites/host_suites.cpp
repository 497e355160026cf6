/*
 * Defines the host suite pointers declared in the header, one per suite. They are namespace-scope
 * pointers constant-initialised to null, so any read before acquisition sees null rather than
 * garbage. Each points to const, which means the suite's function table cannot be written through
 * it, though the pointer itself can be reassigned.
 */
#include "suites/host_suites.h"

namespace kaleidon {

// Like the others, this starts null and stays so until it is stored.
const sdk::BasicSuite* sBasic = nullptr;
const sdk::AccessSuite* sAccess = nullptr;
const sdk::ActionManagerSuite* sActionManager = nullptr;
const sdk::AnnotatorSuite* sAnnotator = nullptr;
const sdk::AnnotatorDrawerSuite* sAnnotatorDrawer = nullptr;
const sdk::ArtSuite* sArt = nullptr;
const sdk::ArtConverterSuite* sArtConverter = nullptr;
const sdk::BeautifulStrokesSuite* sBeautifulStrokes = nullptr;
const sdk::BlendStyleSuite* sBlendStyle = nullptr;
const sdk::BlocksSuite* sBlocks = nullptr;
// Every conversion function in the text-encoding code tests this for null before converting and
// returns false without it.
const sdk::CharacterEncodingSuite* sCharacterEncoding = nullptr;
const sdk::ColorConversionSuite* sColorConversion = nullptr;
const sdk::ColorSpaceSuite* sColorSpace = nullptr;
const sdk::CommandManagerSuite* sCommandManager = nullptr;
const sdk::ContextSuite* sContext = nullptr;
const sdk::CustomColorSuite* sCustomColor = nullptr;
const sdk::DictionarySuite* sDictionary = nullptr;
// The trail colour lookup tests both this pointer and its getDocumentColorModel member before
// calling through them.
const sdk::DocumentSuite* sDocument = nullptr;
const sdk::DocumentViewSuite* sDocumentView = nullptr;
const sdk::EntrySuite* sEntry = nullptr;
const sdk::ExpandSuite* sExpand = nullptr;
const sdk::FilePathSuite* sFilePath = nullptr;
const sdk::FilterSuite* sFilter = nullptr;
const sdk::FoldersSuite* sFolders = nullptr;
const sdk::GradientSuite* sGradient = nullptr;
const sdk::GroupSuite* sGroup = nullptr;
const sdk::HitTestSuite* sHitTest = nullptr;
const sdk::LayerSuite* sLayer = nullptr;
const sdk::LiveEffectSuite* sLiveEffect = nullptr;
const sdk::MatchingArtSuite* sMatchingArt = nullptr;
const sdk::MemorySuite* sMemory = nullptr;
const sdk::MenuSuite* sMenu = nullptr;
const sdk::NotifierSuite* sNotifier = nullptr;
const sdk::PaintStyleSuite* sPaintStyle = nullptr;
const sdk::PanelSuite* sPanel = nullptr;
const sdk::PanelFlyoutMenuSuite* sPanelFlyoutMenu = nullptr;
const sdk::PathSuite* sPath = nullptr;
const sdk::PathStyleSuite* sPathStyle = nullptr;
const sdk::PathfinderSuite* sPathfinder = nullptr;
const sdk::PluginSuite* sPlugin = nullptr;
const sdk::PluginGroupSuite* sPluginGroup = nullptr;
const sdk::PluginsSuite* sPlugins = nullptr;
const sdk::PreferenceSuite* sPreference = nullptr;
const sdk::RandomSuite* sRandom = nullptr;
const sdk::RealBezierSuite* sRealBezier = nullptr;
const sdk::RealMathSuite* sRealMath = nullptr;
const sdk::RuntimeSuite* sRuntime = nullptr;
const sdk::StringFormatUtilsSuite* sStringFormatUtils = nullptr;
const sdk::SymbolSuite* sSymbol = nullptr;
const sdk::SymbolPaletteSuite* sSymbolPalette = nullptr;
const sdk::TagSuite* sTag = nullptr;
const sdk::ToolSuite* sTool = nullptr;
const sdk::TransformArtSuite* sTransformArt = nullptr;
const sdk::UndoSuite* sUndo = nullptr;
const sdk::UnicodeStringSuite* sUnicodeString = nullptr;
const sdk::UrlSuite* sUrl = nullptr;
const sdk::UserSuite* sUser = nullptr;

}  // namespace kaleidon
