// The JSON form of a document: everything the document holds reads back the same, and bad input
// says where it went wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/document_json.h"
#include "tests/support/json_text.h"

namespace host::io {
namespace {

using doc::ArtHandle;
using doc::ArtType;
using doc::PaintOrder;

// A document that uses every kind of art, paint, attribute and entry.
std::unique_ptr<doc::Document> everything() {
  auto d = std::make_unique<doc::Document>();
  d->setArtboard({-10, 20.5, 300, -400});
  d->setColorModel(doc::ColorModel::kFour);
  uint64_t spot = d->addCustomColor({"Spot orange", doc::FourColor{0, 0.5, 1, 0}});
  d->addCustomColor({"Screen blue", doc::ThreeColor{0, 0, 1}});
  doc::LayerInfo back{"Back", {1, 2, 3}, false, true};
  ArtHandle backLayer = d->newLayer(back, PaintOrder::kBelow, d->layers().front());
  d->setCurrentLayer(backLayer);

  doc::SymbolHandle star = d->newSymbol("star");
  ArtHandle starPath = d->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d->symbolArt(star));
  d->setSegments(starPath, {{{0, 0}, {0, 0}, {1, 1}, false}, {{2, 0}, {1.5, 1}, {2, 0}, true}});

  ArtHandle layer = d->layers().front();
  ArtHandle group = d->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, layer);
  d->setName(group, "グループ");
  d->setOpacity(group, 0.375);
  d->setAttributes(group, doc::kArtLocked, doc::kArtLocked);
  ArtHandle path = d->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, group);
  d->setSegments(path, {{{0.1, -0.0}, {0.1, 0}, {3, 4}, false}, {{1e-300, 1e300}, {5, 6}, {7, 8}, true}});
  d->setClosed(path, true);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill = {doc::CustomColorRef{spot, 0.25}, true};
  style.strokePaint = true;
  style.stroke = {doc::GrayColor{0.6}, false, 2.5, {1, 2}, 0.5, doc::LineCap::kRound, doc::LineJoin::kBevel, 9};
  style.fill.opacity = 0.5;
  style.stroke.opacity = 0.125;
  style.evenOdd = true;
  d->setPathStyle(path, style);
  d->setAttributes(path, doc::kArtHidden, doc::kArtHidden);  // in a locked group: never selected
  d->setDictionaryEntry(path, "b", true);
  d->setDictionaryEntry(path, "i", int32_t{-7});
  d->setDictionaryEntry(path, "r", 0.1);
  d->setDictionaryEntry(path, "s", std::string("text \"quoted\""));
  d->setDictionaryEntry(path, "x", doc::Binary{0, 255, 10});
  d->setDictionaryEntry(path, "MbrPG_SymbolEntry_0",
                        doc::SymbolEntry{static_cast<uint64_t>(reinterpret_cast<uintptr_t>(star))});
  d->setTag(path, "ZvBT_KALEIDON4_TagName", {"string", "ZvBT_KALEIDON4_PG_WGr"});

  ArtHandle clip = d->newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, layer);
  d->setClipGroup(clip, true);
  ArtHandle compound = d->newArt(ArtType::kCompoundPath, PaintOrder::kInsideOnTop, clip);
  ArtHandle member = d->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, compound);  // a compound may hold a group
  d->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, member);
  doc::PathStyle clipping;
  clipping.clip = true;
  clipping.fill.color = doc::PatternRef{42};
  clipping.stroke.color = doc::GradientRef{7};
  d->setPathStyle(compound, clipping);
  d->newSymbolInstance(star, {2, 0, 0, 2, 10, -10}, PaintOrder::kInsideOnBottom, clip);

  ArtHandle live = d->newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, layer);
  d->setPluginGroup(live, "KALEIDON4 Border  ver5 ");
  d->setPluginData(live, {1, 0, doc::Binary{'K', '=', '1', '\r', '\n'}});
  d->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d->editGroup(live));
  d->setName(d->resultGroup(live), "result");
  ArtHandle binaryLive = d->newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, layer);
  d->setPluginData(binaryLive, {2, 3, doc::Binary{0xff, 0, 0x80}});
  return d;
}

TEST(JsonDocument, EverythingReadsBackTheSame) {
  auto first = everything();
  std::string text = writeJson(*first);
  auto second = parseJson(text, "everything.json");
  EXPECT_EQ(writeJson(*second), text);
  // A paint's opacity is written where it is not 1, so files from before paint opacity open the same.
  EXPECT_NE(text.find("\"overprint\":true,\"opacity\":0.5}"), std::string::npos);
  EXPECT_NE(text.find("\"overprint\":false,\"opacity\":0.125,"), std::string::npos);
  EXPECT_EQ(text.find("\"opacity\":1}"), std::string::npos);
  EXPECT_EQ(text, documentToJson(*first).dump() + "\n") << "laid out as the JSON library lays it out, without blanks";
  EXPECT_FALSE(std::regex_search(text, std::regex("-0(\\.0*)?[^.0-9]"))) << "no negative zero in the text";
  EXPECT_NE(text.find("\"text\":\"K=1\\r\\n\""), std::string::npos) << "plain data stays readable";
  EXPECT_NE(text.find("\"base64\":\"/wCA\""), std::string::npos);

  auto member = second->findArtByName("グループ");
  ASSERT_EQ(member.size(), 1u);
  ArtHandle path = second->firstChild(member.front());
  EXPECT_EQ(second->dictionary(path).get<doc::Binary>("x"), (doc::Binary{0, 255, 10}));
  EXPECT_EQ(second->attributes(path), uint32_t{doc::kArtHidden});
}

// Paths share equal styles in the document, and the file lists each style once and gives a path's
// by its index: here some differ in a join alone, a dash or a colour's kind, and some equal ones are
// held apart by the document. Read back, each path has its style.
TEST(JsonDocument, SharedStylesAreWrittenAndReadForEachPath) {
  doc::Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle group = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, layer);
  for (int i = 0; i < 60; ++i) {
    const ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, i % 2 ? layer : group);
    d.setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{double(i), 1}, {double(i), 1}, {double(i), 1}, true}});
    doc::PathStyle style;
    style.stroke.width = i < 40 ? 1 + (i / 2) % (i < 20 ? 2 : 3) : 2;
    if (i >= 40) style.stroke.join = (i / 2) % 2 ? doc::LineJoin::kRound : doc::LineJoin::kBevel;
    if (i % 7 == 0) style.stroke.dash = {1, 2};
    if (i % 11 == 0) style.fill.color = doc::GrayColor{0};
    d.setPathStyle(path, style);
  }
  const std::string text = writeJson(d);
  EXPECT_EQ(text, documentToJson(d).dump() + "\n");
  // Each path's style, in document order.
  auto styles = [](const doc::Document& document) {
    std::vector<doc::PathStyle> out;
    std::vector<ArtHandle> pending{document.layers().front()};
    while (!pending.empty()) {
      const ArtHandle art = pending.back();
      pending.pop_back();
      if (document.type(art) == ArtType::kPath) out.push_back(document.pathStyle(art));
      for (ArtHandle child : document.children(art)) pending.push_back(child);
    }
    return out;
  };
  EXPECT_EQ(styles(*parseJson(text, "styles.json")), styles(d));
  std::vector<doc::PathStyle> distinct;
  for (const doc::PathStyle& style : styles(d))
    if (std::find(distinct.begin(), distinct.end(), style) == distinct.end()) distinct.push_back(style);
  EXPECT_EQ(documentToJson(d)["styles"].size(), distinct.size());
}

// Files of the first version, indented and with each path's style and segments written out in it,
// open as they did: the same document as the file of today that says the same.
TEST(JsonDocument, FilesOfTheFirstVersionOpenTheSame) {
  const auto documents = {everything(), parseJson(writeJson(*everything()), "again.json")};
  for (const auto& d : documents) {
    const std::string text = writeJson(*d);
    const std::string first = kaleidon::testing::ExpandedDocument(documentToJson(*d)).dump(2);
    ASSERT_NE(first.find("\"anchor\": ["), std::string::npos);
    ASSERT_EQ(first.find("\"styles\""), std::string::npos);
    EXPECT_EQ(writeJson(*parseJson(first, "first.json")), text);
  }
}

// An opacity outside 0..1 opens as SVG holds it, at the nearest end, so that the file saves as SVG
// that opens and saves to the same bytes.
TEST(JsonDocument, OpacitiesOpenWithinZeroAndOne) {
  doc::Document d;
  const ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d.layers().front());
  d.setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 0}, {10, 0}, {10, 0}, true}});
  doc::PathStyle style;
  style.fill.opacity = 0.25;
  style.stroke.opacity = 0.75;
  d.setPathStyle(path, style);
  std::string text = writeJson(d);
  for (const auto& [from, to] : {std::pair{"0.25", "-0.5"}, std::pair{"0.75", "1.4"}}) {
    const std::size_t at = text.find(std::string("\"opacity\":") + from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at + 10, std::strlen(from), to);
  }
  const auto opened = parseJson(text, "opacities.json");
  const doc::PathStyle read = opened->pathStyle(opened->firstChild(opened->layers().front()));
  EXPECT_EQ(read.fill.opacity, 0);
  EXPECT_EQ(read.stroke.opacity, 1);
  const std::string svg = writeSvg(*opened);
  EXPECT_EQ(writeSvg(*parseSvg(svg, "saved.svg")), svg);
}

// Numbers read as the nearest double, whatever way they are written: whole ones with a zero
// fraction (read from their digits) the same as the rest, the sign of zero and 16 digits and more
// included.
TEST(JsonDocument, ReadsNumbersAsTheNearestDouble) {
  const char* const texts[] = {"7.000", "-0.0", "0.0", "999999999999999.0", "-123456789012345.00",
                               "9007199254740993.0", "12345678901234567890.0", "2.50", "1.0e2", "0.10"};
  doc::Document d;
  const ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d.layers().front());
  for (std::size_t i = 0; i < std::size(texts); ++i) d.setDictionaryEntry(path, "n" + std::to_string(i), 1.5);
  std::string text = writeJson(d);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const std::size_t entry = text.find("\"n" + std::to_string(i) + "\":{");
    const std::size_t value = text.find("1.5", entry);
    ASSERT_NE(value, std::string::npos);
    text.replace(value, 3, texts[i]);
  }
  const auto read = parseJson(text, "numbers.json");
  const ArtHandle readPath = read->firstChild(read->layers().front());
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    double expected = 0;
    std::from_chars(texts[i], texts[i] + std::strlen(texts[i]), expected);
    const std::optional<double> got = read->dictionary(readPath).get<double>("n" + std::to_string(i));
    ASSERT_TRUE(got) << texts[i];
    EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(expected)) << texts[i];
  }
}

TEST(JsonDocument, NumbersIgnoreTheLocale) {
  auto d = everything();
  std::string expected = writeJson(*d);
  std::string written, reread;
  {
    kaleidon::testing::DecimalCommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    written = writeJson(*d);
    reread = writeJson(*parseJson(written, "t.json"));
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(reread, expected);
}

TEST(JsonDocument, BadInputSaysWhere) {
  std::string good = writeJson(*everything());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  std::string manyChildren;
  for (int i = 0; i < 100000; ++i) manyChildren += ",\"children\":[]";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"{\n  \"format\": \n}", "bad.json:3: malformed JSON"},
      {"[]", "at /: an object expected"},
      {replaced("\"format\":\"KALEIDON document\"", "\"format\":\"other\""), "not a KALEIDON document"},
      {replaced("\"version\":2", "\"version\":3"), "/version: unknown version"},
      {replaced("\"type\":\"path\"", "\"type\":\"spline\""), "unknown art type"},
      {replaced("\"closed\":true", "\"closed\":1"), "/closed: true or false expected"},
      {replaced("\"customColor\":0", "\"customColor\":5"), "a value from 0 to 1 expected"},
      {replaced("\"base64\":\"/wCA\"", "\"base64\":\"/w*A\""), "base64 data expected"},
      {replaced("\"style\":0", "\"style\":99"), "/style: no such style in \"styles\""},
      {replaced("\"style\":0", "\"style\":-1"), "/style: no such style in \"styles\""},
      {replaced("\"segments\":[", "\"segments\":[1,"), "/segments: 7 numbers for each segment expected"},
      {replaced("\"segments\":[0,0,0,0,1,1,0", "\"segments\":[0,0,0,0,1,1,4"), "/segments/6: a value from 0 to 3 expected"},
      {replaced("\"segments\":[0,0,0,0,1,1,0", "\"segments\":[0,0,0,0,1,true,0"), "/segments/5: a number expected"},
      {replaced("\"segments\":[0,0,0,0,1,1,0", "\"segments\":[{},0,0,0,1,1,0"), "/segments/0: \"anchor\" is missing"},
      {replaced("\"version\":2", "\"version\":1e400"), "bad.json:1: malformed JSON: number overflow parsing '1e400'"},
      {replaced("\"version\":2", "\"version\":-1e400"), "bad.json:1: malformed JSON: number overflow"},
      {replaced("\"symbol\":0", "\"symbol\":5"), "/symbol: a value from 0 to 0 expected"},
      // A key given again and again, refused in time that grows with the text.
      {replaced("\"name\":\"グループ\"", "\"name\":\"グループ\"" + manyChildren), "\"children\" is given twice"},
      // What the document refuses to hold names the file and where in it.
      {replaced("\"art\":{", "\"art\":{ \"effects\": [{\"effect\": \"e\"}],"),
       "bad.json: at /symbols/0/art: a layer or symbol definition carries no effects"},
  };
  for (const Case& c : cases) {
    try {
      parseJson(c.text, "bad.json");
      ADD_FAILURE() << c.message;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A plain path's "attributes" left without its colon and value is refused, as the parser refuses
  // it, and not read as a path without attributes.
  auto plain = std::make_unique<doc::Document>();
  const ArtHandle path = plain->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, plain->layers().front());
  plain->setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 0}, {10, 0}, {10, 0}, true}});
  plain->setAttributes(path, doc::kArtHidden, doc::kArtHidden);
  std::string text = writeJson(*plain);
  const std::size_t from = text.find("\"attributes\":[");
  ASSERT_NE(from, std::string::npos) << text;
  text.erase(from + 12, text.find("\"opacity\"", from) - (from + 12));
  EXPECT_THROW(parseJson(text, "bad.json"), FileError) << text;
}

// Symbols of ten instances each, nested eight deep, show 10^8 paths: their bounds come at once, each
// symbol measured once for each way it is turned, and exactly. A file of them is refused where the
// instances pass the limit of what a file may draw through them.
TEST(JsonDocument, NestedSymbolsAreMeasuredOnceAndRefusedPastTheLimit) {
  doc::Document d;
  doc::SymbolHandle below = d.newSymbol("l0");
  ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d.symbolArt(below));
  d.setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{1, 2}, {1, 2}, {1, 2}, true}});
  for (int level = 1; level <= 8; ++level) {
    doc::SymbolHandle symbol = d.newSymbol("l" + std::to_string(level));
    for (int i = 0; i < 10; ++i)
      d.newSymbolInstance(below, {1, 0, 0, 1, static_cast<double>(i), 0}, PaintOrder::kInsideOnTop, d.symbolArt(symbol));
    below = symbol;
  }
  // Turned a quarter: (x, y) goes to (-y, x).
  ArtHandle turned = d.newSymbolInstance(below, {0, 1, -1, 0, 0, 0}, PaintOrder::kInsideOnTop, d.layers().front());
  const sdk::RealRect b = *d.bounds(turned);
  EXPECT_EQ(b.left, -2);
  EXPECT_EQ(b.right, 0);
  EXPECT_EQ(b.bottom, 0);
  EXPECT_EQ(b.top, 73);
  const sdk::RealMatrix half{0.5, 0, 0, 0.5, 0, 0};
  EXPECT_EQ(d.bounds(turned, &half)->top, 36.5);
  try {
    parseJson(writeJson(d), "bomb.json");
    ADD_FAILURE() << "opened";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("bomb.json: at /symbols/7/art/children/"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("the symbol instances draw more than 4000000 anchor points"), std::string::npos)
        << e.what();
  }
  // The host writes only what it reads: such a save is refused, says why and writes nothing.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kaleidon-bomb-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"bomb.json", "bomb.svg"}) {
    try {
      saveDocument(d, folder / name);
      ADD_FAILURE() << name << " saved";
    } catch (const FileError& e) {
      EXPECT_EQ(e.what(), (folder / name).string() +
                              ": cannot save: the symbol instances draw more than 4000000 anchor points, more than a "
                              "file may draw to be opened again");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / name));
  }
  std::filesystem::remove_all(folder);
}

// A symbol's art shows only the symbols listed before it: no symbol can show itself, directly or
// through another.
TEST(JsonDocument, SymbolsShowOnlyTheSymbolsBeforeThem) {
  auto d = std::make_unique<doc::Document>();
  doc::SymbolHandle first = d->newSymbol("first");
  d->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d->symbolArt(first));
  doc::SymbolHandle second = d->newSymbol("second");
  d->newSymbolInstance(first, {1, 0, 0, 1, 5, 5}, PaintOrder::kInsideOnTop, d->symbolArt(second));
  d->newSymbolInstance(second, {1, 0, 0, 1, 0, 0}, PaintOrder::kInsideOnTop, d->layers().front());
  std::string text = writeJson(*d);
  EXPECT_EQ(writeJson(*parseJson(text, "ok.json")), text);

  // The second symbol showing itself instead of the first.
  std::string loop = text;
  loop.replace(loop.find("\"symbol\":0"), 10, "\"symbol\":1");
  try {
    parseJson(loop, "loop.json");
    ADD_FAILURE() << "a symbol that shows itself opened";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("at /symbols/1/art/children/0/symbol: a symbol's art can show only the "
                                         "symbols listed before it"),
              std::string::npos)
        << e.what();
  }
  // Nor does such a document save.
  d->newSymbolInstance(second, {1, 0, 0, 1, 0, 0}, PaintOrder::kInsideOnTop, d->symbolArt(first));
  try {
    writeJson(*d);
    ADD_FAILURE() << "a symbol that shows itself through another saved";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot save the symbol-instance: a symbol's art can show only the symbols"),
              std::string::npos)
        << e.what();
  }
}

// Saving refuses what would not open again, naming what holds it: a number that is not finite, and
// art nested deeper than the reader takes. At the limit, it saves and opens again.
TEST(JsonDocument, SavingRefusesWhatWouldNotOpenAgain) {
  // The message the save gives; none where the document already refuses to hold the value.
  struct Case {
    const char* what;
    std::function<void(doc::Document&)> spoil;
    const char* message;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"a coordinate",
       [&](doc::Document& d) {
         ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d.layers().front());
         d.setName(path, "p");
         d.setSegments(path, {{{0, HUGE_VAL}, {0, 0}, {0, 0}, true}});
       },
       nullptr},
      {"a dictionary entry",
       [&](doc::Document& d) {
         ArtHandle group = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, d.layers().front());
         d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, group);
         d.setDictionaryEntry(group, "r", nan);
       },
       nullptr},
      {"the current style",
       [&](doc::Document& d) {
         doc::PathStyle style = d.currentPathStyle();
         style.stroke.miterLimit = nan;
         d.setCurrentPathStyle(style);
       },
       nullptr},
      {"a custom colour", [&](doc::Document& d) { d.addCustomColor({"Spot", doc::ThreeColor{0, nan, 0}}); },
       nullptr},
      {"a name that is no UTF-8",
       [&](doc::Document& d) {
         d.setName(d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, d.layers().front()), "caf\xe9");
       },
       "cannot save the text \"caf\xef\xbf\xbd\": it is not valid UTF-8"},
      {"the artboard", [&](doc::Document& d) { d.setArtboard({0, 0, -HUGE_VAL, 0}); },
       nullptr},
      {"deep art",
       [&](doc::Document& d) {
         ArtHandle container = d.layers().front();
         for (int level = 1; level <= kMaxNestingDepth + 1; ++level)
           container = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
       },
       "cannot save the group: art nested deeper than 1000 levels"},
  };
  for (const Case& c : cases) {
    doc::Document d;
    if (!c.message) {
      EXPECT_THROW(c.spoil(d), doc::DocError) << c.what;
      EXPECT_EQ(writeJson(*parseJson(writeJson(d), "d.json")), writeJson(d)) << c.what;
      continue;
    }
    c.spoil(d);
    try {
      writeJson(d);
      ADD_FAILURE() << c.what;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }

  doc::Document deep;
  ArtHandle container = deep.layers().front();
  for (int level = 1; level < kMaxNestingDepth; ++level)
    container = deep.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
  ArtHandle live = deep.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, container);  // at the limit
  EXPECT_THROW(writeJson(deep), FileError) << "its edit and result groups lie one level deeper";
  deep.dispose(live);
  deep.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, container);
  std::string text = writeJson(deep);
  EXPECT_EQ(writeJson(*parseJson(text, "deep.json")), text);
}

// Art side by side deep in the layers opens and saves the same, however much of it lies at the
// limit: the reader finds the way to each piece it takes as it comes from the way to the one before.
TEST(JsonDocument, ArtSideBySideAtTheLimitOpensTheSame) {
  doc::Document d;
  const auto path = [&](ArtHandle container, PaintOrder order, double x) {
    d.setSegments(d.newArt(ArtType::kPath, order, container), {{{x, 0}, {x, 1}, {x, 2}, true}});
  };
  // Each group of the chain holds a path before the next group and one after it.
  ArtHandle container = d.layers().front();
  for (int level = 1; level < kMaxNestingDepth - 1; ++level) {
    ArtHandle group = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
    path(container, PaintOrder::kInsideOnTop, level);
    path(container, PaintOrder::kInsideOnBottom, -level);
    container = group;
  }
  for (int i = 0; i < 2000; ++i) {
    path(d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container), PaintOrder::kInsideOnTop, i);  // at the limit
    path(container, PaintOrder::kInsideOnTop, -i);
  }
  path(d.newLayer({"Front", {1, 2, 3}, true, false}, PaintOrder::kAbove, d.layers().front()), PaintOrder::kInsideOnTop, 7);
  const std::string text = writeJson(d);
  EXPECT_EQ(writeJson(*parseJson(text, "wide.json")), text);
}

// The text is what the JSON library's dump() gives for the same values, for numbers and strings at
// its edges, but for whole numbers, written as integers. Text that is no UTF-8 is refused as the
// library refuses it.
TEST(JsonDocument, WritesNumbersAndStringsAsTheJsonLibraryDoes) {
  const double numbers[] = {1e-300, -0.0, 1e21, 0.1 + 0.2, 9007199254740992.0, 9007199254740991.0, -5e-324,
                            1.7976931348623157e308, 116.05656573862029, 123456789012345.6, 999999999999999.0, -999999999999999.0, 1e15, 1e16, 0.0001, 0.00001, -2.5, 100, 1.0 / 3};
  const std::string texts[] = {"", "\x01\x1f\b\t\n\f\r\"\\/\x7f", "日本語のテキスト", "\xf0\x9f\x8e\xa8\xf4\x8f\xbf\xbf"};
  doc::Document d;
  ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d.layers().front());
  for (std::size_t i = 0; i < std::size(numbers); ++i) d.setDictionaryEntry(path, "n" + std::to_string(i), numbers[i]);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    d.setDictionaryEntry(path, "t" + std::to_string(i), texts[i]);
    if (!texts[i].empty()) d.setTag(path, texts[i], {texts[i], texts[i]});
  }
  d.setDictionaryEntry(path, "i", int32_t{INT32_MIN});
  d.setName(path, texts[1] + texts[2]);
  doc::PathStyle style;
  style.fill.color = doc::PatternRef{uint64_t{1} << 53};
  style.stroke.color = doc::GradientRef{UINT64_MAX};
  d.setPathStyle(path, style);
  std::string text = writeJson(d);
  EXPECT_EQ(text, documentToJson(d).dump() + "\n");
  for (double n : numbers) {
    const bool whole = std::fabs(n) < 1e15 && n == std::trunc(n);
    const std::string shown = whole ? nlohmann::json(static_cast<int64_t>(n)).dump() : nlohmann::json(n).dump();
    EXPECT_NE(text.find("\"value\":" + shown + "}"), std::string::npos) << n;
  }
  for (const std::string& t : texts) {
    EXPECT_NE(text.find("\"value\":" + nlohmann::json(t).dump()), std::string::npos) << t;
    if (!t.empty()) {
      EXPECT_NE(text.find(nlohmann::json(t).dump() + ":{"), std::string::npos) << t;
    }
  }
  EXPECT_NE(text.find("\"id\":18446744073709551615"), std::string::npos);

  const char* notUtf8[] = {"caf\xe9", "\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe3\x81", "\xff"};
  for (const char* bad : notUtf8) {
    EXPECT_THROW(nlohmann::json(bad).dump(), nlohmann::json::type_error) << bad;
    d.setName(path, bad);
    try {
      writeJson(d);
      ADD_FAILURE() << bad;
    } catch (const FileError& e) {
      std::string shown = nlohmann::json(bad).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      EXPECT_EQ(e.message(), "cannot save the text " + shown + ": it is not valid UTF-8");
    }
  }
}

// Keys may come in any order: art whose "children" come before its type, and layers whose art
// comes before their name, wait until their object ends and open the same.
TEST(JsonDocument, KeysInAnotherOrderOpenTheSame) {
  auto d = everything();
  std::string text = writeJson(*d);
  nlohmann::json sorted = kaleidon::testing::ParseJson(text);  // its objects keep their keys sorted
  EXPECT_EQ(writeJson(*parseJson(sorted.dump(1), "sorted.json")), text);
}

// Paths laid out as the writer lays them out are read straight from the text: they open the same,
// bit for bit, as when every value of them is read (here their "type" key spelled with an escape),
// whatever their numbers, names, attributes and blanks.
TEST(JsonDocument, PathsOpenTheSameReadFromTheTextOrAsValues) {
  const char* const numbers[] = {"7.000", "-0.0", "0.0", "-0", "0", "999999999999999", "-123456789012345.00",
                                 "9007199254740993", "9007199254740993.0", "12345678901234567890",
                                 "-9223372036854775809", "2.50", "1.0e2", "1E-400", "0.10", "-5e-324"};
  doc::Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle compound = d.newArt(ArtType::kCompoundPath, PaintOrder::kInsideOnTop, layer);
  d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, compound);  // no segments
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    const ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, i % 5 ? layer : compound);
    d.setSegments(path, {{{1.5, 2}, {3, 4}, {5, 6}, i % 2 == 0}, {{7, 8}, {9, 10}, {11, 12}, true}});
    names.push_back((i % 7 == 6 ? "路 " : i % 7 == 4 ? "a \"quoted\" name " : "plain ") + std::to_string(i));
    d.setName(path, names.back());
    if (i % 4 == 1) d.setAttributes(path, doc::kArtSelected | doc::kArtLocked, doc::kArtSelected | doc::kArtLocked);
    d.setClosed(path, i % 2);
  }
  std::string text = writeJson(d);
  // Each path's first x written as its number.
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    const std::size_t at = text.find("1.5", text.find(nlohmann::json(names[i]).dump()));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 3, numbers[i]);
  }
  const auto replacedAll = [](std::string s, const std::string& from, const std::string& to) {
    for (std::size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size())) s.replace(i, from.size(), to);
    return s;
  };
  const auto plain = parseJson(text, "plain.json");
  const auto blanks =
      parseJson(replacedAll(replacedAll(text, ",", " ,\r\n\t"), ":", " : "), "blanks.json");
  const auto asValues = parseJson(replacedAll(text, "\"type\":\"path\"", "\"\\u0074ype\":\"path\""), "values.json");
  // Every coordinate of every path, in document order, as bits.
  const auto coordinates = [](const doc::Document& document) {
    std::vector<uint64_t> bits;
    std::vector<ArtHandle> pending{document.layers().front()};
    while (!pending.empty()) {
      const ArtHandle art = pending.back();
      pending.pop_back();
      if (document.type(art) == ArtType::kPath)
        for (const sdk::PathSegment& s : document.segments(art))
          for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}) bits.push_back(std::bit_cast<uint64_t>(v));
      for (ArtHandle child : document.children(art)) pending.push_back(child);
    }
    return bits;
  };
  EXPECT_EQ(writeJson(*plain), writeJson(*asValues));
  EXPECT_EQ(writeJson(*blanks), writeJson(*asValues));
  EXPECT_EQ(coordinates(*plain), coordinates(*asValues));
  EXPECT_EQ(coordinates(*blanks), coordinates(*asValues));
  // "-0" is the integer 0; "-0.0" keeps its sign.
  const auto xOf = [&](std::size_t i) { return plain->segments(plain->findArtByName(names[i]).at(0))[0].p.h; };
  EXPECT_FALSE(std::signbit(xOf(3)));
  EXPECT_TRUE(std::signbit(xOf(1)));
}

// A handle is written as its offset from the anchor only where adding that to the anchor gives it
// back exactly; either way every coordinate comes back bit for bit, read from the text or as values.
TEST(JsonDocument, HandlesComeBackExactly) {
  struct Case {
    sdk::PathSegment segment;
    bool offsets;  // whether the handles are written as offsets
  };
  const Case cases[] = {
      {{{12, -7}, {12, -10}, {15.5, -7}, false}, true},
      {{{100, 0}, {0.1, 0}, {100, 0}, true}, false},            // 0.1 - 100 + 100 is not 0.1
      {{{1e308, 0}, {-1e308, 0}, {1e308, 0}, false}, false},    // the offset overflows
      {{{1e-300, 1e300}, {5, 6}, {7, 8}, true}, false},         // 6 - 1e300 + 1e300 is 0
      {{{0.1, 0.3}, {0.3, 0.1}, {0.7, 0.1}, false}, true},
      {{{-0.0, 2}, {0, -0.0}, {-0.0, 2}, true}, true},
  };
  for (const Case& c : cases) {
    doc::Document d;
    const ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, d.layers().front());
    d.setSegments(path, {c.segment});
    const std::string text = writeJson(d);
    const auto numbers = documentToJson(d)["layers"][0]["art"]["children"][0]["segments"];
    ASSERT_EQ(numbers.size(), 7u);
    EXPECT_EQ(numbers[6].get<unsigned>(), (c.segment.corner ? 1u : 0u) | (c.offsets ? 0u : 2u)) << text;
    std::string asValues = text;
    asValues.replace(asValues.find("\"type\":\"path\""), 13, "\"\\u0074ype\":\"path\"");
    for (const std::string& read : {text, asValues}) {
      const auto back = parseJson(read, "handles.json");
      const sdk::PathSegment s = back->segments(back->firstChild(back->layers().front())).at(0);
      for (auto [got, wanted] : {std::pair(s.p, c.segment.p), std::pair(s.in, c.segment.in), std::pair(s.out, c.segment.out)}) {
        EXPECT_EQ(std::bit_cast<uint64_t>(got.h), std::bit_cast<uint64_t>(wanted.h + 0.0)) << read;
        EXPECT_EQ(std::bit_cast<uint64_t>(got.v), std::bit_cast<uint64_t>(wanted.v + 0.0)) << read;
      }
      EXPECT_EQ(s.corner, c.segment.corner);
    }
  }
}

// A file larger than the blocks it is read in opens the same, and a fault near its end is found on
// its line (here a path a line).
TEST(JsonDocument, LargeFilesReadInBlocks) {
  doc::Document d;
  for (int i = 0; i < 4000; ++i) {
    ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnBottom, d.layers().front());
    std::vector<sdk::PathSegment> segments;
    for (int k = 0; k < 16; ++k) {
      const double x = i * 0.1 + k / 3.0, y = k * 0.7;
      segments.push_back({{x, y}, {x / 7, y}, {x, y / 3}, k % 2 == 0});
    }
    d.setSegments(path, segments);
    d.setName(path, "path " + std::to_string(i));
  }
  const std::string text = writeJson(d);
  std::string lines;  // the text with a line break between every two objects, built in one pass
  std::size_t from = 0;
  for (std::size_t at = text.find("},{"); at != std::string::npos; from = at + 2, at = text.find("},{", from)) {
    lines.append(text, from, at + 2 - from).append("\n");
  }
  lines.append(text, from);
  ASSERT_GT(lines.size(), std::size_t{5} << 20);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kaleidon-json-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "large.json";
  writeFileAtomically(file, lines);
  EXPECT_EQ(writeJson(*readJson(file)), text);

  std::string broken = lines;
  const std::size_t at = broken.rfind("\"closed\":false");
  broken.replace(at, 15, "\"closed\":fals ");
  writeFileAtomically(file, broken);
  try {
    readJson(file);
    ADD_FAILURE() << "a broken literal opened";
  } catch (const FileError& e) {
    EXPECT_EQ(e.line(), lineOfOffset(broken, at)) << e.what();
  }
  std::filesystem::remove_all(folder);
}

// A file of several times the stretch that goes to the disk as it is written comes out whole, in
// place of the file it replaces.
TEST(SafeSave, ALargeFileIsWrittenWhole) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kaleidon-save-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "large.txt";
  writeFileAtomically(file, "the file before");
  std::string text;
  for (int line = 0; text.size() < (std::size_t{100} << 20) + 12345; ++line) text += "line " + std::to_string(line) + "\n";
  writeFileAtomically(file, [&](OutputBuffer& out) {
    for (std::size_t at = 0; at < text.size(); at += 4000) out.append(std::string_view(text).substr(at, 4000));
  });
  EXPECT_TRUE(readFile(file) == text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

// A digest of what a writer writes and its length, so that large saves compare without being kept.
std::pair<uint64_t, std::size_t> savedDigest(const std::function<void(OutputBuffer&)>& write) {
  uint64_t hash = 14695981039346656037u;
  std::size_t size = 0;
  OutputBuffer out([&](std::string_view block) {
    for (char c : block) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    size += block.size();
  });
  write(out);
  out.flush();
  return {hash, size};
}

TEST(Saves, OfAHundredThousandPathsComeBackAfterUndoAndRedo) {
  doc::Document d;
  std::vector<ArtHandle> paths;
  for (int i = 0; i < 100000; ++i) {
    ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnBottom, d.layers().front());
    const double x = i % 1000, y = i / 1000;
    d.setSegments(path, {{{x, y}, {x, y}, {x + 0.5, y}, false}, {{x + 1, y + 1}, {x + 1, y}, {x + 1, y + 1}, true}});
    d.setClosed(path, true);
    paths.push_back(path);
  }
  auto saves = [&] {
    return std::pair(savedDigest([&](OutputBuffer& out) { writeJson(d, out); }),
                     savedDigest([&](OutputBuffer& out) { writeSvg(d, out); }));
  };
  const auto before = saves();

  d.beginTransaction();
  for (int i = 0; i < 100000; i += 3) d.transform(paths[i], sdk::RealMatrix{1, 0, 0, 1, 0.25, 5}, 1);
  for (int i = 1; i < 100000; i += 3) d.dispose(paths[i]);
  for (int i = 2; i < 100000; i += 300) d.duplicate(paths[i], PaintOrder::kAbove, paths[i]);
  d.setName(paths[0], "moved");
  d.endTransaction();
  const auto after = saves();
  ASSERT_NE(after, before);

  d.undo();
  EXPECT_EQ(saves(), before);
  d.redo();
  EXPECT_EQ(saves(), after);
}

}  // namespace
}  // namespace host::io
