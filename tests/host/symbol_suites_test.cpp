// The host's symbols as the plug-in reaches them: the document's symbols and new instances, copies
// of a symbol's art, the Symbols panel's selection, and symbol entries in the dictionary art keeps
// (undone with the document).
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/dictionary.h"
#include "platform/host/suites/symbol.h"

namespace {

namespace doc = host::doc;

// Each test gets a host app holding a fresh empty document, and holds the three symbol-related
// suite tables.
class SymbolSuites : public ::testing::Test {
 protected:
  SymbolSuites() { app.setDocument(std::make_unique<doc::Document>()); }
  doc::Document& document() { return *app.document(); }

  host::HostApp app{host::HostOptions{}};
  const sdk::SymbolSuite& symbols = host::symbolSuiteTable();
  const sdk::SymbolPaletteSuite& palette = host::symbolPaletteSuiteTable();
  const sdk::DictionarySuite& dictionaries = host::dictionarySuiteTable();
};

TEST_F(SymbolSuites, SymbolsInstancesAndCopiesOfTheirArt) {
  const sdk::SymbolHandle first = document().newSymbol("first"), second = document().newSymbol("second");
  // Only the second symbol gets art: one path in its symbol art.
  document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document().symbolArt(second));
  int32_t count = 0;
  ASSERT_EQ(symbols.countSymbols(&count), sdk::kNoError);
  EXPECT_EQ(count, 2);
  sdk::SymbolHandle nth = nullptr;
  // Symbols are counted from 0 in the order they were made, so index 2 is past the end of two
  // symbols.
  ASSERT_EQ(symbols.getNthSymbol(1, &nth), sdk::kNoError);
  EXPECT_EQ(nth, second);
  EXPECT_EQ(symbols.getNthSymbol(2, &nth), sdk::kBadParameter);
  EXPECT_TRUE(symbols.validateSymbol(first));

  // The placement scales by 2 and moves by (5, 6). The instance keeps this matrix, as its tx
  // shows.
  const sdk::RealMatrix placement{2, 0, 0, 2, 5, 6};
  sdk::ArtHandle instance = nullptr;
  ASSERT_EQ(symbols.newInstanceWithTransform(second, &placement, sdk::kPlaceInsideOnTop, nullptr, &instance),
            sdk::kNoError);
  EXPECT_EQ(document().instanceMatrix(instance).tx, 5);
  sdk::SymbolHandle shown = nullptr;
  ASSERT_EQ(symbols.getSymbolOfInstance(instance, &shown), sdk::kNoError);
  EXPECT_EQ(shown, second);
  const sdk::RealMatrix bad{std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0};
  // A NaN in the matrix is refused with some error. A placement of 0 is a bad parameter.
  EXPECT_NE(symbols.newInstanceWithTransform(second, &bad, sdk::kPlaceInsideOnTop, nullptr, &instance), sdk::kNoError);
  EXPECT_EQ(symbols.newInstanceWithTransform(second, &placement, 0, nullptr, &instance), sdk::kBadParameter);

  sdk::ArtHandle copy = nullptr;
  // The copy is a group holding a copy of the symbol's one path, and the symbol keeps its own.
  ASSERT_EQ(symbols.copySymbolArt(second, sdk::kPlaceInsideOnTop, nullptr, &copy), sdk::kNoError);
  EXPECT_EQ(document().type(copy), doc::ArtType::kGroup);
  EXPECT_EQ(document().children(copy).size(), 1u);
  EXPECT_EQ(document().children(document().symbolArt(second)).size(), 1u) << "the symbol keeps its art";
}

TEST_F(SymbolSuites, ThePanelsSelectionCountsOnlySymbolsOfTheDocument) {
  const sdk::SymbolHandle a = document().newSymbol("a"), b = document().newSymbol("b");
  // The selection is assigned on the app directly, as the panel would set it.
  app.symbolSelection() = {b};
  int32_t count = 0;
  bool selected = true;
  ASSERT_EQ(palette.countSelectedSymbols(&count), sdk::kNoError);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(palette.isSymbolSelected(a, &selected), sdk::kNoError);
  EXPECT_FALSE(selected);
  // Another document: the panel shows its symbols, none selected.
  app.setDocument(std::make_unique<doc::Document>());
  ASSERT_EQ(palette.countSelectedSymbols(&count), sdk::kNoError);
  EXPECT_EQ(count, 0);
  // With no document, the panel reports kNoDocument.
  app.setDocument(nullptr);
  EXPECT_EQ(palette.countSelectedSymbols(&count), sdk::kNoDocument);
}

TEST_F(SymbolSuites, SymbolEntriesInArtsDictionaryAreUndoneWithTheDocument) {
  const sdk::SymbolHandle symbol = document().newSymbol("s");
  const sdk::ArtHandle art = document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  sdk::DictionaryHandle dictionary = nullptr;
  // Each call for the same art returns the same dictionary handle.
  ASSERT_EQ(dictionaries.getArtDictionary(art, &dictionary), sdk::kNoError);
  sdk::DictionaryHandle again = nullptr;
  ASSERT_EQ(dictionaries.getArtDictionary(art, &again), sdk::kNoError);
  EXPECT_EQ(again, dictionary);

  // The symbol entry and the integer are set in one transaction, so the integer must remain after
  // the later undo.
  document().beginTransaction();
  ASSERT_EQ(dictionaries.setSymbolEntry(dictionary, "entry", symbol), sdk::kNoError);
  ASSERT_EQ(dictionaries.setInteger(dictionary, "count", 1), sdk::kNoError);
  document().endTransaction();
  sdk::SymbolHandle read = nullptr;
  ASSERT_EQ(dictionaries.getSymbolEntry(dictionary, "entry", &read), sdk::kNoError);
  EXPECT_EQ(read, symbol);
  int32_t number = 0;
  // Entries are typed both ways: an integer is not a symbol and a symbol is not an integer.
  EXPECT_EQ(dictionaries.getSymbolEntry(dictionary, "count", &read), sdk::kBadParameter) << "not a symbol";
  EXPECT_EQ(dictionaries.getInteger(dictionary, "entry", &number), sdk::kBadParameter);
  // An address that is no symbol of the document is refused.
  EXPECT_EQ(dictionaries.setSymbolEntry(dictionary, "other", reinterpret_cast<sdk::SymbolHandle>(0x1234)),
            sdk::kBadParameter);

  // The delete has its own transaction, so undo restores just the entry. A second delete inside it
  // finds nothing.
  document().beginTransaction();
  ASSERT_EQ(dictionaries.deleteEntry(dictionary, "entry"), sdk::kNoError);
  EXPECT_EQ(dictionaries.deleteEntry(dictionary, "entry"), sdk::kNotFound);
  document().endTransaction();
  bool known = true;
  ASSERT_EQ(dictionaries.isKnown(dictionary, "entry", &known), sdk::kNoError);
  EXPECT_FALSE(known);
  document().undo();
  ASSERT_EQ(dictionaries.getSymbolEntry(dictionary, "entry", &read), sdk::kNoError);
  EXPECT_EQ(document().dictionaryEntry(art, "count"), doc::DictionaryValue(int32_t{1}));

  // An address that is no art of the document is a bad handle.
  EXPECT_EQ(dictionaries.getArtDictionary(reinterpret_cast<sdk::ArtHandle>(0x99), &dictionary), sdk::kBadHandle);
}

}  // namespace
