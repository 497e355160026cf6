// Host suites that the plug-in acquires at start-up, because it requires them, but never calls.
// Only their names and versions matter.
#pragma once

#include <cstdint>

namespace sdk {

// A suite known only by its exact name and version, the two values BasicSuite::acquireSuite looks
// it up by; no function table goes with it, so nothing here can be called once it is acquired.
struct SuiteName {
  // Every entry in this file points to a string literal, so the name stays valid for the whole
  // run. The lookup matches the name exactly, so its spelling and capitals must be the host's.
  const char* name;
  // This is paired with the name in the lookup. A version the host does not offer fails the
  // acquisition even when the name exists.
  int32_t version;
};

// Each suite has its own named constant so it can be used alone and also gathered into
// kAcquiredOnlySuites. Being inline constexpr, every file that includes this header shares the one
// definition.
inline constexpr SuiteName kFixedMathSuite{"AI Fixed Math Suite", 4};
inline constexpr SuiteName kPlacedSuite{"AI Placed Suite", 11};
inline constexpr SuiteName kRasterSuite{"AI Raster Suite", 11};
inline constexpr SuiteName kDocumentListSuite{"AI Document List Suite", 12};
inline constexpr SuiteName kArtStyleSuite{"AI Art Style Suite", 8};
inline constexpr SuiteName kArtStyleParserSuite{"AI Art Style Parser Suite", 9};
inline constexpr SuiteName kPatternSuite{"AI Pattern Suite", 10};
inline constexpr SuiteName kTimerSuite{"AI Timer Suite", 6};
// The name prefixes differ ("SP" here, "AI" above) and must stay as written, since the host
// matches the whole string.
inline constexpr SuiteName kInterfaceSuite{"SP Interface Suite", 2};
inline constexpr SuiteName kFilesSuite{"SP Files Suite", 4};
inline constexpr SuiteName kTextFrameSuite{"AI Text Frame Suite", 4};
inline constexpr SuiteName kFontSuite{"AI Font Suite", 6};
inline constexpr SuiteName kDataFilterSuite{"AI Data Filter Suite", 11};
inline constexpr SuiteName kDrawArtSuite{"AI Draw Art Suite", 11};
inline constexpr SuiteName kLimitsSuite{"AI Limits Suite", 2};
// This is the last of the sixteen constants, and kAcquiredOnlySuites lists all sixteen. A constant
// added here is not part of that list until it is also written into the array.
inline constexpr SuiteName kAssertionSuite{"AI Assertion Suite", 1};

// The text engine's suites, in the order the plug-in acquires them.
inline constexpr SuiteName kTextEngineSuites[] = {
    {"ATE ApplicationPaint Suite", 1},
    {"ATE CompFont Suite", 1},
    {"ATE CompFontClass Suite", 1},
    {"ATE CompFontClassSet Suite", 1},
    {"ATE CompFontComponent Suite", 1},
    {"ATE CompFontSet Suite", 1},
    {"ATE GlyphRun Suite", 2},
    {"ATE GlyphRunsIterator Suite", 1},
    {"ATE ComplexScriptShaper Suite", 1},
    {"ATE ListStyle Suite", 1},
    {"ATE ListStyleSet Suite", 1},
    {"ATE MojiKumi Suite", 2},
    {"ATE MojiKumiSet Suite", 1},
    {"ATE TextFrame Suite", 102},
    {"ATE TextFramesIterator Suite", 1},
    {"ATE TextLine Suite", 2},
    {"ATE TextLinesIterator Suite", 1},
    {"ATE TextResources Suite", 1},
    {"ATE ApplicationTextResources Suite", 2},
    {"ATE DocumentTextResources Suite", 103},
    {"ATE VersionInfo Suite", 1},
    {"ATE ArrayApplicationPaintRef Suite", 1},
    {"ATE ArrayReal Suite", 1},
    {"ATE ArrayBool Suite", 1},
    {"ATE ArrayInteger Suite", 1},
    {"ATE ArrayLineCapType Suite", 1},
    {"ATE ArrayFigureStyle Suite", 1},
    {"ATE ArrayLineJoinType Suite", 1},
    {"ATE ArrayWariChuJustification Suite", 1},
    {"ATE ArrayStyleRunAlignment Suite", 1},
    {"ATE ArrayAutoKernType Suite", 1},
    {"ATE ArrayBaselineDirection Suite", 1},
    {"ATE ArrayLanguage Suite", 1},
    {"ATE ArrayFontCapsOption Suite", 1},
    {"ATE ArrayFontBaselineOption Suite", 1},
    {"ATE ArrayFontOpenTypePositionOption Suite", 1},
    {"ATE ArrayUnderlinePosition Suite", 1},
    {"ATE ArrayStrikethroughPosition Suite", 1},
    {"ATE ArrayParagraphJustification Suite", 1},
    {"ATE ArrayArrayReal Suite", 1},
    {"ATE ArrayBurasagariType Suite", 1},
    {"ATE ArrayPreferredKinsokuOrder Suite", 1},
    {"ATE ArrayKinsokuRef Suite", 1},
    {"ATE ArrayListStyleRef Suite", 1},
    {"ATE ArrayListStyleSetRef Suite", 1},
    {"ATE ArrayMojiKumiRef Suite", 1},
    {"ATE ArrayMojiKumiSetRef Suite", 1},
    {"ATE ArrayTabStopsRef Suite", 1},
    {"ATE ArrayLeadingType Suite", 1},
    {"ATE ArrayFontRef Suite", 1},
    {"ATE ArrayGlyphID Suite", 1},
    {"ATE ArrayRealPoint Suite", 1},
    {"ATE ArrayRealMatrix Suite", 1},
    {"ATE ArrayParagraphDirection Suite", 1},
    {"ATE ArrayJustificationMethod Suite", 1},
    {"ATE ArrayKashidaWidth Suite", 1},
    {"ATE ArrayKashidas Suite", 1},
    {"ATE ArrayDirOverride Suite", 1},
    {"ATE ArrayDigitSet Suite", 1},
    {"ATE ArrayDiacVPos Suite", 1},
    {"ATE CharFeatures Suite", 103},
    {"ATE CharInspector Suite", 103},
    {"ATE CharStyle Suite", 1},
    {"ATE CharStyles Suite", 1},
    {"ATE CharStylesIterator Suite", 1},
    {"ATE Find Suite", 101},
    {"ATE Font Suite", 1},
    {"ATE Glyph Suite", 1},
    {"ATE Glyphs Suite", 1},
    {"ATE GlyphsIterator Suite", 1},
    {"ATE Kinsoku Suite", 1},
    {"ATE KinsokuSet Suite", 1},
    {"ATE ParaFeatures Suite", 103},
    {"ATE Paragraph Suite", 1},
    {"ATE ParagraphsIterator Suite", 1},
    {"ATE ParaInspector Suite", 103},
    {"ATE ParaStyle Suite", 1},
    {"ATE ParaStyles Suite", 1},
    {"ATE ParaStylesIterator Suite", 1},
    {"ATE Spell Suite", 102},
    {"ATE Stories Suite", 1},
    {"ATE Story Suite", 1},
    {"ATE TabStop Suite", 1},
    {"ATE TabStops Suite", 1},
    {"ATE TabStopsIterator Suite", 1},
    {"ATE TextRange Suite", 2},
    {"ATE TextRanges Suite", 2},
    {"ATE TextRangesIterator Suite", 1},
    {"ATE TextRunsIterator Suite", 1},
    {"ATE WordsIterator Suite", 1},
    {"ATE ArrayLine Suite", 1},
    {"ATE ArrayComposerEngine Suite", 1},
};
// sizeof the whole array divided by sizeof one SuiteName gives the entry count. Adding or removing
// a text engine suite without changing 92 stops the build, so the count written here always
// matches the list.
static_assert(sizeof(kTextEngineSuites) / sizeof(kTextEngineSuites[0]) == 92);

// The other acquired-only suites.
inline constexpr SuiteName kAcquiredOnlySuites[] = {
    kFixedMathSuite, kPlacedSuite,   kRasterSuite,     kDocumentListSuite, kArtStyleSuite, kArtStyleParserSuite,
    kPatternSuite,   kTimerSuite,    kInterfaceSuite,  kFilesSuite,        kTextFrameSuite, kFontSuite,
    kDataFilterSuite, kDrawArtSuite, kLimitsSuite,     kAssertionSuite,
};

}  // namespace sdk
