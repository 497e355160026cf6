// The document model: selection order, paint orders, undo with dead handles, exact bounds,
// plug-in art and the regeneration observer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <tuple>

#include "platform/host/doc/art_record.h"
#include "platform/host/doc/document.h"
#include "platform/host/doc/geometry.h"
#include "platform/host/doc/id_map.h"
#include "platform/host/io/svg_writer.h"

namespace host::doc {
namespace {

// A straight closed path through the given corners.
ArtHandle addPolygon(Document& d, ArtHandle container, std::initializer_list<sdk::RealPoint> corners,
                     const std::string& name, PaintOrder order = PaintOrder::kInsideOnBottom) {
  ArtHandle path = d.newArt(ArtType::kPath, order, container);
  std::vector<sdk::PathSegment> segments;
  for (sdk::RealPoint p : corners) segments.push_back({p, p, p, true});
  d.setSegments(path, segments);
  d.setClosed(path, true);
  d.setName(path, name);
  return path;
}

ArtHandle addGroup(Document& d, ArtHandle container, const std::string& name) {
  ArtHandle group = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, container);
  d.setName(group, name);
  return group;
}

std::vector<std::string> names(const Document& d, const std::vector<ArtHandle>& art) {
  std::vector<std::string> result;
  for (ArtHandle a : art) result.push_back(d.isLayerGroup(a) ? "<" + d.layerInfo(a).name + ">" : d.name(a));
  return result;
}

void select(Document& d, ArtHandle art, bool on = true) { d.setAttributes(art, kArtSelected, on ? uint32_t{kArtSelected} : 0u); }

// Layer 1: G {a, b}, c, K {k1, k2}; Layer 2 (above): e.
struct SampleDocument {
  Document d;
  ArtHandle layer1 = d.layers().front();
  ArtHandle g = addGroup(d, layer1, "G");
  ArtHandle a = addPolygon(d, g, {{0, 0}, {10, 0}, {10, 10}}, "a");
  ArtHandle b = addPolygon(d, g, {{20, 0}, {30, 0}, {30, 10}}, "b");
  ArtHandle c = addPolygon(d, layer1, {{40, 0}, {50, 0}, {50, 10}}, "c");
  ArtHandle k = [&] {
    ArtHandle compound = d.newArt(ArtType::kCompoundPath, PaintOrder::kInsideOnBottom, layer1);
    d.setName(compound, "K");
    return compound;
  }();
  ArtHandle k1 = addPolygon(d, k, {{0, 20}, {10, 20}, {10, 30}}, "k1");
  ArtHandle k2 = addPolygon(d, k, {{2, 22}, {8, 22}, {8, 28}}, "k2");
  ArtHandle layer2 = d.newLayer(LayerInfo{"Layer 2"});
  ArtHandle e = addPolygon(d, layer2, {{0, 50}, {10, 50}, {10, 60}}, "e");
};

TEST(SelectedArt, LayerGroupFirstThenSelectionInDocumentOrder) {
  struct Case {
    const char* what;
    std::vector<ArtHandle SampleDocument::*> selected;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one path", {&SampleDocument::c}, {"<Layer 1>", "c"}},
      {"a group brings its contents after it", {&SampleDocument::g}, {"<Layer 1>", "G", "a", "b"}},
      {"a compound path brings its paths", {&SampleDocument::k}, {"<Layer 1>", "K", "k1", "k2"}},
      // A group that is not selected whole comes before its selected members: selected, not fully.
      {"a member alone", {&SampleDocument::b}, {"<Layer 1>", "G", "b"}},
      {"document order, not selection order", {&SampleDocument::c, &SampleDocument::a}, {"<Layer 1>", "G", "a", "c"}},
      {"every member one by one", {&SampleDocument::b, &SampleDocument::a}, {"<Layer 1>", "G", "a", "b"}},
      {"each layer heads its own art",
       {&SampleDocument::c, &SampleDocument::e},
       {"<Layer 2>", "e", "<Layer 1>", "c"}},
  };
  for (const Case& c : cases) {
    SampleDocument s;
    for (auto member : c.selected) select(s.d, s.*member);
    EXPECT_EQ(names(s.d, s.d.selectedArt()), c.expected) << c.what;
  }
}

TEST(SelectedArt, DeselectingAMemberLeavesTheGroupPartlySelected) {
  SampleDocument s;
  select(s.d, s.g);
  EXPECT_FALSE(s.d.partlySelected(s.g));
  select(s.d, s.a, false);
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "G", "b"}));
  EXPECT_FALSE(s.d.attributes(s.g) & kArtSelected);
  EXPECT_TRUE(s.d.partlySelected(s.g));
  EXPECT_TRUE(s.d.partlySelected(s.layer1));
  for (const ArtHandle art : {s.a, s.b, s.k, s.layer2}) EXPECT_FALSE(s.d.partlySelected(art));
  select(s.d, s.b, false);
  EXPECT_FALSE(s.d.partlySelected(s.g));
}

TEST(SelectedArt, SelectAllSkipsLockedAndHiddenArt) {
  SampleDocument s;
  s.d.setAttributes(s.c, kArtLocked, kArtLocked);
  s.d.setAttributes(s.e, kArtHidden, kArtHidden);
  s.d.selectAll();
  EXPECT_EQ(names(s.d, s.d.selectedArt()),
            (std::vector<std::string>{"<Layer 1>", "G", "a", "b", "K", "k1", "k2"}));
  s.d.deselectAll();
  EXPECT_TRUE(s.d.selectedArt().empty());
}

// Selecting a group, by itself or with everything, leaves out its locked and hidden members and
// what they hold, in the selected art and in the attributes the matching-art suite reads; art in a
// locked or hidden layer, locked or hidden art itself, and art in a live result are not selected.
TEST(SelectedArt, LockedAndHiddenMembersAndLiveResultsAreNeverSelected) {
  SampleDocument s;
  s.d.setAttributes(s.a, kArtLocked, kArtLocked);
  const ArtHandle h = addGroup(s.d, s.g, "H");
  const ArtHandle inside = addPolygon(s.d, h, {{0, 0}, {1, 1}}, "inside H");
  s.d.setAttributes(h, kArtHidden, kArtHidden);
  s.d.setAttributes(s.k1, kArtHidden, kArtHidden);
  for (const bool all : {false, true}) {
    s.d.deselectAll();
    if (all) s.d.selectAll();
    else select(s.d, s.g);
    // The group and the compound path, which hold art that cannot be selected, are not selected
    // as a whole: they come partly selected before their selected members.
    const std::vector<std::string> group{"<Layer 1>", "G", "b"};
    const std::vector<std::string> everything{"<Layer 2>", "e", "<Layer 1>", "G", "b", "c", "K", "k2"};
    EXPECT_EQ(names(s.d, s.d.selectedArt()), all ? everything : group) << all;
    for (const ArtHandle art : {s.a, h, inside, s.k1, s.g, s.k}) EXPECT_FALSE(s.d.attributes(art) & kArtSelected) << all;
    EXPECT_TRUE(s.d.partlySelected(s.g)) << all;
    EXPECT_EQ(s.d.partlySelected(s.k), all) << all;
    EXPECT_FALSE(s.d.partlySelected(h)) << all;
  }
  // Such art alone, or art in such a group or layer, is not selected at all.
  s.d.deselectAll();
  for (const ArtHandle art : {s.a, h, inside}) select(s.d, art);
  EXPECT_TRUE(s.d.selectedArt().empty());
  const ArtHandle layer2 = s.d.layers().front();
  for (const bool locked : {true, false}) {
    s.d.setLayerInfo(layer2, LayerInfo{"Layer 2", {}, /*visible=*/locked, locked});
    select(s.d, s.e);
    select(s.d, layer2);
    EXPECT_TRUE(s.d.selectedArt().empty()) << locked;
  }
  // A live result shows the effects' work: its art is never selected, whatever asks.
  s.d.setEffects(s.c, {EffectInstance{"warp", {}}});
  select(s.d, s.c);
  const ArtHandle look = s.d.renewLiveResult(s.c);
  select(s.d, look);
  select(s.d, s.d.liveResult(s.c));
  EXPECT_FALSE(s.d.attributes(look) & kArtSelected);
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "c"}));
}

// What a file marks selected where no user could select it opens unselected: art in a group locked
// after its contents were read, a group selected whole that holds locked art (its other members
// stay), art in a hidden layer.
TEST(SelectedArt, WhatNoUserCouldSelectIsDeselected) {
  SampleDocument s;
  const ArtHandle h = addGroup(s.d, s.layer1, "H");
  const ArtHandle inside = addPolygon(s.d, h, {{0, 0}, {1, 1}}, "inside H");
  for (const ArtHandle art : {inside, s.g, s.e, s.c}) select(s.d, art);
  s.d.setAttributes(h, kArtLocked, kArtLocked);
  s.d.setAttributes(s.b, kArtLocked, kArtLocked);
  s.d.setLayerInfo(s.layer2, LayerInfo{"Layer 2", {}, /*visible=*/false, false});
  ASSERT_TRUE(s.d.attributes(inside) & kArtSelected);
  ASSERT_TRUE(s.d.attributes(s.g) & kArtSelected);
  s.d.deselectUnselectable();
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "G", "a", "c"}));
  for (const ArtHandle art : {inside, s.g, s.b, s.e}) EXPECT_FALSE(s.d.attributes(art) & kArtSelected);
}

// The document keeps a table of its selected art, so that a click is found without a walk; what
// it answers must be what the walk answers.
TEST(SelectedArt, TheTableOfSelectedArtAgreesWithTheDocument) {
  SampleDocument s;
  // A selected group answers what is put in it later.
  const ArtHandle h = addGroup(s.d, s.layer1, "H");
  select(s.d, h);
  addPolygon(s.d, h, {{0, 0}, {1, 1}}, "inside H");
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "H", "inside H"}));
  // A copy keeps its selection.
  s.d.duplicate(h, PaintOrder::kAbove, s.c);
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "H", "inside H", "H", "inside H"}));
  // Undo gives back the selection; deleted art leaves it.
  s.d.deselectAll();
  select(s.d, s.c);
  s.d.beginTransaction();
  s.d.deselectAll();
  select(s.d, s.e);
  s.d.endTransaction();
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 2>", "e"}));
  s.d.undo();
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "c"}));
  s.d.dispose(s.c);
  EXPECT_TRUE(s.d.selectedArt().empty());
  // Art inside a plug-in art's edit group is in no layer's tree: it is not answered, and
  // deselecting all leaves it as it is.
  const ArtHandle live = s.d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, s.layer1);
  const ArtHandle source = addPolygon(s.d, s.d.editGroup(live), {{0, 0}, {1, 1}}, "source");
  select(s.d, source);
  EXPECT_TRUE(s.d.selectedArt().empty());
  select(s.d, s.a);
  EXPECT_EQ(names(s.d, s.d.selectedArt()), (std::vector<std::string>{"<Layer 1>", "G", "a"}));
  s.d.deselectAll();
  EXPECT_TRUE(s.d.selectedArt().empty());
  EXPECT_TRUE(s.d.attributes(source) & kArtSelected);
}

// What a walk of the layers finds selected: each layer's group, then, top first, each selected
// art that no selected container holds, with everything inside it, and each container that holds
// selected art without being selected before what it holds.
void addTree(const Document& d, ArtHandle art, std::vector<ArtHandle>& out) {
  out.push_back(art);
  for (ArtHandle child = d.firstChild(art); child; child = d.nextSibling(child)) addTree(d, child, out);
}
void collectSelectedByWalk(const Document& d, ArtHandle container, std::vector<ArtHandle>& out) {
  for (ArtHandle child = d.firstChild(container); child; child = d.nextSibling(child)) {
    if (d.attributes(child) & kArtSelected) {
      addTree(d, child, out);
    } else {
      const std::size_t before = out.size();
      collectSelectedByWalk(d, child, out);
      if (out.size() != before) out.insert(out.begin() + static_cast<std::ptrdiff_t>(before), child);
    }
  }
}
std::vector<ArtHandle> selectedByWalk(const Document& d) {
  std::vector<ArtHandle> result;
  for (ArtHandle layer : d.layers()) {
    std::vector<ArtHandle> found;
    collectSelectedByWalk(d, layer, found);
    if (found.empty()) continue;
    result.push_back(layer);
    result.insert(result.end(), found.begin(), found.end());
  }
  return result;
}

// A few selected arts of a larger document are put in order without a walk: they must come as the
// walk finds them however the arts were placed, moved, copied, deleted and brought back by undo,
// also where many arts went to the same place one after the other.
TEST(SelectedArt, AFewSelectedArtsComeInTheOrderOfAWalk) {
  Document d;
  const ArtHandle layer1 = d.layers().front();
  const ArtHandle layer2 = d.newLayer(LayerInfo{"Layer 2"});
  std::vector<ArtHandle> arts;
  const ArtHandle anchor = addPolygon(d, layer1, {{0, 0}, {1, 1}}, "anchor");
  arts.push_back(anchor);
  for (int i = 0; i < 100; ++i) arts.push_back(addPolygon(d, anchor, {{0, 0}, {1, 1}}, "dense", PaintOrder::kAbove));
  for (int i = 0; i < 40; ++i) arts.push_back(addPolygon(d, layer2, {{0, 0}, {1, 1}}, "top", PaintOrder::kInsideOnTop));
  std::mt19937 random(7);
  auto any = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  auto someArt = [&] {
    ArtHandle art;
    do art = arts[any(arts.size())];
    while (!d.isValid(art));
    return art;
  };
  const PaintOrder beside[] = {PaintOrder::kAbove, PaintOrder::kBelow};
  for (int step = 0; step < 1500; ++step) {
    if (step % 40 == 0) d.beginTransaction();
    const ArtHandle art = someArt(), other = someArt();
    try {
      switch (any(8)) {
        case 0:
        case 1: arts.push_back(addPolygon(d, art, {{0, 0}, {1, 1}}, "new", beside[any(2)])); break;
        case 2: {
          const ArtHandle group = d.newArt(ArtType::kGroup, beside[any(2)], art);
          arts.push_back(group);
          arts.push_back(addPolygon(d, group, {{0, 0}, {1, 1}}, "inside"));
          break;
        }
        case 3: arts.push_back(d.duplicate(art, beside[any(2)], other)); break;
        case 4: d.reorder(art, beside[any(2)], other); break;
        case 5:
          if (d.type(other) == ArtType::kGroup) d.reorder(art, any(2) ? PaintOrder::kInsideOnTop : PaintOrder::kInsideOnBottom, other);
          break;
        case 6:
          if (any(4) == 0) d.dispose(art);
          break;
        case 7: arts.push_back(d.duplicate(art, PaintOrder::kAbove, art)); break;
      }
    } catch (const DocError&) {
      // a move into itself: refused, and nothing changed
    }
    if (step % 40 == 39) {
      d.endTransaction();
      if (any(3) == 0) d.undo();
      if (any(4) == 0 && d.canRedo()) d.redo();
    }
    if (step % 20 == 0) {
      d.deselectAll();
      for (int i = 0; i < 3; ++i) select(d, someArt());
      ASSERT_EQ(d.selectedArt(), selectedByWalk(d)) << "step " << step;
    }
    // A selection of much of the document is answered by a walk: it must come the same.
    if (step % 100 == 50) {
      d.deselectAll();
      for (const ArtHandle art : arts)
        if (d.isValid(art) && any(2) == 0) select(d, art);
      ASSERT_EQ(d.selectedArt(), selectedByWalk(d)) << "step " << step;
    }
  }
}

// Art placed again and again just above the last child, as a filter places its copies above the
// group it fills, keeps the room for the next one without rewriting the copies before it: past the
// halvings that room would allow, a few selected arts must still come as a walk finds them, also
// when the last child changes between runs or undo takes a run away.
TEST(SelectedArt, ArtPlacedAgainAndAgainAboveTheLastChildComesInWalkOrder) {
  struct Case {
    const char* name;
    bool newLastChildBetweenRuns;
    bool undoSecondRun;
  };
  const Case cases[] = {
      {"runs above one last child", false, false},
      {"runs above a new last child each", true, false},
      {"the second run undone", false, true},
  };
  for (const Case& c : cases) {
    Document d;
    const ArtHandle layer = d.layers().front();
    const ArtHandle first = addPolygon(d, layer, {{0, 0}, {1, 1}}, "first");
    ArtHandle last = addGroup(d, layer, "last");
    const ArtHandle inside = addPolygon(d, last, {{0, 0}, {1, 1}}, "inside");
    std::vector<ArtHandle> copies;
    for (int run = 0; run < 3; ++run) {
      d.beginTransaction();
      std::vector<ArtHandle> made;
      for (int i = 0; i < 200; ++i) made.push_back(addPolygon(d, last, {{0, 0}, {1, 1}}, "copy", PaintOrder::kAbove));
      d.endTransaction();
      if (c.undoSecondRun && run == 1) d.undo();
      else copies.insert(copies.end(), made.begin(), made.end());
      if (c.newLastChildBetweenRuns) last = addGroup(d, layer, "new last");
    }
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{150}, copies.size() / 2, copies.size() - 1})
      select(d, copies[i]);
    select(d, first);
    select(d, inside);
    select(d, last);
    EXPECT_EQ(d.selectedArt(), selectedByWalk(d)) << c.name;
  }
}

TEST(PaintOrder, PlacesNewDuplicatedAndMovedArt) {
  struct Case {
    PaintOrder order;
    bool insideGroup;  // the reference is the group G, otherwise its member b
    std::vector<std::string> expected;  // G's children, top first
  };
  const Case cases[] = {
      {PaintOrder::kAbove, false, {"a", "new", "b"}},
      {PaintOrder::kBelow, false, {"a", "b", "new"}},
      {PaintOrder::kInsideOnTop, true, {"new", "a", "b"}},
      {PaintOrder::kInsideOnBottom, true, {"a", "b", "new"}},
  };
  for (const Case& c : cases) {
    for (int how = 0; how < 3; ++how) {
      SampleDocument s;
      ArtHandle reference = c.insideGroup ? s.g : s.b;
      ArtHandle art = how == 0   ? s.d.newArt(ArtType::kPath, c.order, reference)
                      : how == 1 ? s.d.duplicate(s.c, c.order, reference)
                                 : (s.d.reorder(s.c, c.order, reference), s.c);
      s.d.setName(art, "new");
      EXPECT_EQ(names(s.d, s.d.children(s.g)), c.expected) << static_cast<int>(c.order) << " way " << how;
      EXPECT_EQ(s.d.parent(art), s.g);
    }
  }
}

TEST(PaintOrder, NavigationFollowsTopFirstOrder) {
  SampleDocument s;
  EXPECT_EQ(s.d.firstChild(s.g), s.a);
  EXPECT_EQ(s.d.nextSibling(s.a), s.b);
  EXPECT_EQ(s.d.nextSibling(s.b), nullptr);
  EXPECT_EQ(s.d.previousSibling(s.b), s.a);
  EXPECT_EQ(s.d.lastChild(s.layer1), s.k);
  EXPECT_EQ(s.d.parent(s.g), s.layer1);
  EXPECT_EQ(s.d.parent(s.layer1), nullptr);
  EXPECT_EQ(s.d.layerOf(s.k2), s.layer1);
  EXPECT_EQ(s.d.layers(), (std::vector<ArtHandle>{s.layer2, s.layer1}));
}

TEST(PaintOrder, DuplicateKeepsAttributesAndContents) {
  SampleDocument s;
  select(s.d, s.g);
  ArtHandle copy = s.d.duplicate(s.g, PaintOrder::kAbove, s.g);
  EXPECT_TRUE(s.d.attributes(copy) & kArtSelected);
  auto members = s.d.children(copy);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_NE(members[0], s.a);
  EXPECT_EQ(s.d.segments(members[0]).size(), 3u);
  EXPECT_EQ(s.d.name(members[1]), "b");
}

// A copy of nested art mirrors its source: every container's children in order, plug-in art with
// its edit and result groups and what they hold, each copy's parent its container's copy; and the
// copies are made in document order (a container, its children, then its plug-in parts), so their
// handles grow in that order.
TEST(PaintOrder, DuplicateCopiesNestedArtAndPluginPartsInDocumentOrder) {
  Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle top = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, layer);
  addPolygon(d, top, {{0, 0}, {1, 1}}, "first");
  const ArtHandle inner = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, top);
  addPolygon(d, inner, {{2, 2}, {3, 3}}, "inner");
  const ArtHandle live = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnBottom, inner);
  addPolygon(d, d.editGroup(live), {{4, 4}, {5, 5}}, "edited");
  addPolygon(d, d.resultGroup(live), {{6, 6}, {7, 7}}, "made");
  d.newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, top);  // empty
  addPolygon(d, top, {{8, 8}, {9, 9}}, "last");

  const ArtHandle copy = d.duplicate(top, PaintOrder::kAbove, top);
  // The tree as names and types in document order, with the plug-in parts after the children.
  std::vector<ArtHandle> order;
  const auto describe = [&](ArtHandle root) {
    std::string text;
    std::vector<std::pair<ArtHandle, int>> pending{{root, 0}};
    order.clear();
    while (!pending.empty()) {
      const auto [art, depth] = pending.back();
      pending.pop_back();
      order.push_back(art);
      text += std::string(depth, ' ') + artTypeName(d.type(art)) + ":" + d.name(art) + "\n";
      if (d.type(art) == ArtType::kPluginArt) {
        EXPECT_EQ(d.parent(d.editGroup(art)), art);
        EXPECT_EQ(d.parent(d.resultGroup(art)), art);
        pending.push_back({d.resultGroup(art), depth + 1});
        pending.push_back({d.editGroup(art), depth + 1});
      }
      const std::vector<ArtHandle> children = d.children(art);
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        EXPECT_EQ(d.parent(*child), art);
        pending.push_back({*child, depth + 1});
      }
    }
    return text;
  };
  const std::string source = describe(top);
  EXPECT_EQ(describe(copy), source);
  EXPECT_EQ(order.size(), 11u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](ArtHandle a, ArtHandle b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  }));
  EXPECT_EQ(d.segments(d.firstChild(d.resultGroup(order[4])))[0].p.h, 6);
}

TEST(PaintOrder, RefusesImpossiblePlacements) {
  SampleDocument s;
  auto code = [](auto&& call) {
    try {
      call();
    } catch (const DocError& e) {
      return e.code();
    }
    return sdk::kNoError;
  };
  EXPECT_EQ(code([&] { s.d.reorder(s.g, PaintOrder::kInsideOnTop, s.a); }), sdk::kBadParameter);  // into a path
  EXPECT_EQ(code([&] { s.d.reorder(s.g, PaintOrder::kInsideOnTop, s.g); }), sdk::kBadParameter);  // into itself
  EXPECT_EQ(code([&] { s.d.newArt(ArtType::kPath, PaintOrder::kAbove, s.layer1); }), sdk::kBadParameter);
  EXPECT_EQ(code([&] { s.d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, s.k); }), sdk::kBadParameter);
  EXPECT_EQ(code([&] { s.d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, s.k); }), sdk::kNoError);
}

// Art made on other threads (one document at a time, each more art than a thread takes ids for at
// once) never gets the id of other art, so a handle kept from one document reaches nothing in another.
TEST(PaintOrder, ArtMadeOnAnyThreadHasAnIdOfItsOwn) {
  std::vector<ArtHandle> made;
  const auto makeArt = [&] {
    Document d;
    for (int i = 0; i < 5000; ++i) made.push_back(d.newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, nullptr));
  };
  makeArt();
  std::thread(makeArt).join();
  std::thread(makeArt).join();
  makeArt();
  std::sort(made.begin(), made.end());
  EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end());
  EXPECT_EQ(made.size(), 20000u);
}

TEST(Undo, UndoingTheTransactionRestoresCreatedAndDeletedArt) {
  SampleDocument s;
  std::vector<sdk::PathSegment> original = s.d.segments(s.a);
  s.d.beginTransaction();
  ArtHandle created = s.d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, s.layer1);
  ArtHandle inside = addPolygon(s.d, created, {{1, 1}, {2, 2}}, "inside");
  s.d.dispose(s.g);  // takes a and b with it
  s.d.transform(s.c, sdk::RealMatrix{1, 0, 0, 1, 5, 5});
  s.d.setName(s.k1, "renamed");
  EXPECT_FALSE(s.d.isValid(s.a));

  s.d.undoCurrentTransaction();
  for (ArtHandle dead : {created, inside}) {
    EXPECT_FALSE(s.d.isValid(dead));
    try {
      s.d.segments(dead);
      ADD_FAILURE() << "a dead handle answered";
    } catch (const DocError& e) {
      EXPECT_EQ(e.code(), sdk::kBadHandle);
    }
    EXPECT_THROW(s.d.setName(dead, "x"), DocError);
    EXPECT_THROW(s.d.nextSibling(dead), DocError);
    EXPECT_THROW(s.d.dispose(dead), DocError);
    EXPECT_THROW(s.d.setAttributes(dead, kArtSelected, kArtSelected), DocError);
  }
  EXPECT_TRUE(s.d.isValid(s.a));
  EXPECT_EQ(s.d.segments(s.a).size(), original.size());
  EXPECT_EQ(s.d.segments(s.c).front().p.h, 40);
  EXPECT_EQ(s.d.name(s.k1), "k1");
  EXPECT_EQ(names(s.d, s.d.children(s.layer1)), (std::vector<std::string>{"G", "c", "K"}));

  // The transaction goes on after undoing its changes.
  s.d.setName(s.c, "changed");
  s.d.endTransaction();
  EXPECT_TRUE(s.d.canUndo());
  s.d.undo();
  EXPECT_EQ(s.d.name(s.c), "c");
  s.d.redo();
  EXPECT_EQ(s.d.name(s.c), "changed");
}

TEST(Undo, StepsUndoAndRedoWithTheirTextsAndRevivedHandles) {
  SampleDocument s;
  s.d.beginTransaction();
  s.d.setTransactionTexts("Undo Make", "Redo Make");
  ArtHandle made = addPolygon(s.d, s.layer1, {{0, 0}, {1, 1}}, "made");
  s.d.endTransaction();
  s.d.beginTransaction();  // an empty transaction makes no step
  s.d.endTransaction();
  EXPECT_EQ(s.d.undoText(), "Undo Make");
  s.d.undo();
  EXPECT_FALSE(s.d.isValid(made));
  EXPECT_FALSE(s.d.canUndo());
  EXPECT_EQ(s.d.redoText(), "Redo Make");
  s.d.redo();
  EXPECT_TRUE(s.d.isValid(made));
  EXPECT_EQ(s.d.name(made), "made");
}

// Symbols are found by a table of their places, which undo and redo must not mislead: a symbol
// undone is gone, one made after it in its place is found, and redo gives back the first.
TEST(Undo, SymbolsUndoneAndMadeAgainAreFoundByTheirHandles) {
  Document d;
  const SymbolHandle kept = d.newSymbol("kept");
  d.beginTransaction();
  const SymbolHandle undone = d.newSymbol("undone");
  d.endTransaction();
  d.undo();
  EXPECT_FALSE(d.isValidSymbol(undone));
  const SymbolHandle made = d.newSymbol("made");  // in the place the undone one had
  EXPECT_TRUE(d.isValidSymbol(kept));
  EXPECT_TRUE(d.isValidSymbol(made));
  EXPECT_EQ(d.symbolName(made), "made");
  EXPECT_THROW(d.symbolName(undone), DocError);
  std::vector<SymbolHandle> many;
  for (int i = 0; i < 1000; ++i) many.push_back(d.newSymbol("s" + std::to_string(i)));
  for (int i = 0; i < 1000; i += 111) EXPECT_EQ(d.symbolName(many[static_cast<std::size_t>(i)]), "s" + std::to_string(i));
  d.beginTransaction();
  const SymbolHandle redone = d.newSymbol("redone");
  d.endTransaction();
  d.undo();
  EXPECT_FALSE(d.isValidSymbol(redone));
  d.redo();
  EXPECT_EQ(d.symbolName(redone), "redone");
  EXPECT_EQ(d.symbolName(kept), "kept");
}

TEST(Undo, NestedTransactionsFormOneStep) {
  SampleDocument s;
  s.d.beginTransaction();
  s.d.setName(s.a, "outer");
  s.d.beginTransaction();
  s.d.setName(s.b, "inner");
  s.d.endTransaction();
  s.d.undoCurrentTransaction();  // back to where the outer one began
  EXPECT_EQ(s.d.name(s.a), "a");
  EXPECT_EQ(s.d.name(s.b), "b");
  s.d.endTransaction();
  EXPECT_FALSE(s.d.canUndo());
}

TEST(Bounds, ComeFromTheCurveExtremaWithoutStroke) {
  Document d;
  ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, nullptr);
  // An arch: the control points reach y = 100, the curve only 75; x stays within 0..100.
  d.setSegments(path, {{{0, 0}, {0, 0}, {0, 100}, true}, {{100, 0}, {100, 100}, {100, 0}, true}});
  PathStyle style = d.pathStyle(path);
  style.stroke.width = 20;
  d.setPathStyle(path, style);
  auto bounds = d.bounds(path);
  ASSERT_TRUE(bounds);
  EXPECT_DOUBLE_EQ(bounds->left, 0);
  EXPECT_DOUBLE_EQ(bounds->right, 100);
  EXPECT_DOUBLE_EQ(bounds->bottom, 0);
  EXPECT_DOUBLE_EQ(bounds->top, 75);

  // A curve whose x overshoots its end: x(t) = 3t(1-t)^2*60 + 3t^2(1-t)*80 + t^3*40.
  d.setSegments(path, {{{0, 0}, {0, 0}, {60, 10}, true}, {{40, 30}, {80, 20}, {40, 30}, true}});
  bounds = d.bounds(path);
  BoundsBuilder sampled;
  for (int i = 0; i <= 100000; ++i) {
    double t = i / 100000.0, u = 1 - t;
    sampled.addPoint({3 * t * u * u * 60 + 3 * t * t * u * 80 + t * t * t * 40,
                      3 * t * u * u * 10 + 3 * t * t * u * 20 + t * t * t * 30});
  }
  EXPECT_NEAR(bounds->right, sampled.rect()->right, 1e-6);
  EXPECT_NEAR(bounds->left, sampled.rect()->left, 1e-6);
  EXPECT_GT(bounds->right, 40);

  // Transformed bounds: the matrix applies to the curve, not to the box.
  sdk::RealMatrix rotate{0, 1, -1, 0, 0, 0};  // a quarter turn
  d.setSegments(path, {{{0, 0}, {0, 0}, {0, 100}, true}, {{100, 0}, {100, 100}, {100, 0}, true}});
  auto turned = d.bounds(path, &rotate);
  EXPECT_DOUBLE_EQ(turned->left, -75);
  EXPECT_DOUBLE_EQ(turned->right, 0);
  EXPECT_DOUBLE_EQ(turned->top, 100);
}

// What a stroke paints, caps and joins as they paint: butt caps end with the path, projecting caps
// reach half the width on, round caps and joins a disc; a miter's tip within the limit.
TEST(Bounds, WithTheStrokeTheyHoldWhatItsCapsAndJoinsPaint) {
  struct Case {
    const char* what;
    std::vector<sdk::RealPoint> points;
    bool closed;
    LineCap cap;
    LineJoin join;
    sdk::RealRect expected;  // left, top, right, bottom
  };
  const double h = 2 / std::sqrt(2.0);
  const Case cases[] = {
      {"butt", {{0, 0}, {10, 0}}, false, LineCap::kButt, LineJoin::kMiter, {0, 2, 10, -2}},
      {"round", {{0, 0}, {10, 0}}, false, LineCap::kRound, LineJoin::kMiter, {-2, 2, 12, -2}},
      {"projecting", {{0, 0}, {10, 0}}, false, LineCap::kProjecting, LineJoin::kMiter, {-2, 2, 12, -2}},
      {"butt, slanted", {{0, 0}, {10, 10}}, false, LineCap::kButt, LineJoin::kMiter, {-h, 10 + h, 10 + h, -h}},
      {"miter corner", {{0, 0}, {10, 0}, {10, 10}}, false, LineCap::kButt, LineJoin::kMiter, {0, 10, 12, -2}},
      {"bevel corner", {{0, 0}, {10, 0}, {10, 10}}, false, LineCap::kButt, LineJoin::kBevel, {0, 10, 12, -2}},
      {"round corner", {{0, 0}, {10, 0}, {10, 10}}, false, LineCap::kButt, LineJoin::kRound, {0, 10, 12, -2}},
      {"sharp miter past its limit", {{0, 0}, {10, 1}, {0, 2}}, false, LineCap::kButt, LineJoin::kMiter,
       {-2 / std::hypot(10.0, 1.0), 2 + 2 * 10 / std::hypot(10.0, 1.0), 10 + 2 / std::hypot(10.0, 1.0), -2 * 10 / std::hypot(10.0, 1.0)}},
      {"closed, round joins", {{0, 0}, {10, 0}, {10, 10}}, true, LineCap::kButt, LineJoin::kRound, {-2, 12, 12, -2}},
      {"a dot, butt", {{5, 5}}, false, LineCap::kButt, LineJoin::kMiter, {5, 5, 5, 5}},
      {"a dot, round", {{5, 5}, {5, 5}}, false, LineCap::kRound, LineJoin::kMiter, {3, 7, 7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document d;
    ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, nullptr);
    std::vector<sdk::PathSegment> segments;
    for (sdk::RealPoint p : c.points) segments.push_back({p, p, p, true});
    d.setSegments(path, segments);
    d.setClosed(path, c.closed);
    PathStyle style = d.pathStyle(path);
    style.strokePaint = true;
    style.stroke.width = 4;
    style.stroke.cap = c.cap;
    style.stroke.join = c.join;
    d.setPathStyle(path, style);
    const auto bounds = d.bounds(path, nullptr, true);
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->left, c.expected.left, 1e-9);
    EXPECT_NEAR(bounds->top, c.expected.top, 1e-9);
    EXPECT_NEAR(bounds->right, c.expected.right, 1e-9);
    EXPECT_NEAR(bounds->bottom, c.expected.bottom, 1e-9);
    // A quarter turn turns the box.
    const sdk::RealMatrix turn{0, 1, -1, 0, 0, 0};
    const auto turned = d.bounds(path, &turn, true);
    EXPECT_NEAR(turned->left, -c.expected.top, 1e-9);
    EXPECT_NEAR(turned->right, -c.expected.bottom, 1e-9);
    EXPECT_NEAR(turned->bottom, c.expected.left, 1e-9);
    EXPECT_NEAR(turned->top, c.expected.right, 1e-9);
  }

  // A butt-capped curve against the pen's ends sampled densely along it; a curve that bends tighter
  // than the pen is wide still holds all the pen paints.
  for (const double width : {6.0, 60.0}) {
    SCOPED_TRACE(width);
    Document d;
    ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, nullptr);
    const sdk::RealPoint p0{0, 0}, p1{30, 40}, p2{70, 50}, p3{100, 0};
    d.setSegments(path, {{p0, p0, p1, false}, {p3, p2, p3, false}});
    PathStyle style = d.pathStyle(path);
    style.strokePaint = true;
    style.stroke.width = width;
    d.setPathStyle(path, style);
    const auto bounds = d.bounds(path, nullptr, true);
    BoundsBuilder sampled;
    for (int i = 0; i <= 20000; ++i) {
      const double t = i / 20000.0, u = 1 - t;
      const sdk::RealPoint c{u * u * u * p0.h + 3 * u * u * t * p1.h + 3 * u * t * t * p2.h + t * t * t * p3.h,
                             u * u * u * p0.v + 3 * u * u * t * p1.v + 3 * u * t * t * p2.v + t * t * t * p3.v};
      const sdk::RealPoint v{u * u * (p1.h - p0.h) + 2 * u * t * (p2.h - p1.h) + t * t * (p3.h - p2.h),
                             u * u * (p1.v - p0.v) + 2 * u * t * (p2.v - p1.v) + t * t * (p3.v - p2.v)};
      const double speed = std::hypot(v.h, v.v), r = width / 2;
      sampled.addPoint({c.h - r * v.v / speed, c.v + r * v.h / speed});
      sampled.addPoint({c.h + r * v.v / speed, c.v - r * v.h / speed});
    }
    const sdk::RealRect want = *sampled.rect();
    if (width == 6.0) {
      EXPECT_NEAR(bounds->left, want.left, 1e-6);
      EXPECT_NEAR(bounds->right, want.right, 1e-6);
      EXPECT_NEAR(bounds->top, want.top, 1e-6);
      EXPECT_NEAR(bounds->bottom, want.bottom, 1e-6);
    } else {
      EXPECT_LE(bounds->left, want.left);
      EXPECT_GE(bounds->right, want.right);
      EXPECT_GE(bounds->top, want.top);
      EXPECT_LE(bounds->bottom, want.bottom);
    }
  }
}

TEST(Bounds, GroupsUniteClipGroupsTakeTheirClipAndEmptyArtHasNone) {
  SampleDocument s;
  EXPECT_EQ(s.d.bounds(s.g)->right, 30);
  ArtHandle clip = s.d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, s.layer1);
  s.d.setClipGroup(clip, true);
  addPolygon(s.d, clip, {{0, 0}, {100, 0}, {100, 100}}, "big");
  ArtHandle mask = addPolygon(s.d, clip, {{10, 10}, {20, 10}, {20, 20}}, "mask");
  PathStyle style = s.d.pathStyle(mask);
  style.clip = true;
  s.d.setPathStyle(mask, style);
  auto bounds = s.d.bounds(clip);
  EXPECT_EQ(bounds->left, 10);
  EXPECT_EQ(bounds->right, 20);
  EXPECT_FALSE(s.d.bounds(s.d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, s.layer1)));
}

TEST(Transform, MatricesConcatenateInTheOrderTheyCome) {
  sdk::RealMatrix scale{2, 0, 0, 2, 0, 0}, move{1, 0, 0, 1, 10, 0};
  sdk::RealPoint p = transformPoint(concatMatrices(scale, move), {1, 1});
  EXPECT_EQ(p.h, 12);  // scaled first, then moved
  EXPECT_EQ(p.v, 2);

  Document d;
  ArtHandle path = addPolygon(d, d.layers().front(), {{1, 1}, {2, 1}}, "p");
  d.transform(path, scale);
  d.transform(path, move);
  EXPECT_EQ(d.segments(path)[0].p.h, 12);

  SymbolHandle symbol = d.newSymbol("dot");
  addPolygon(d, d.symbolArt(symbol), {{0, 0}, {1, 0}, {1, 1}}, "in symbol");
  ArtHandle instance = d.newSymbolInstance(symbol, scale, PaintOrder::kInsideOnTop, nullptr);
  d.transform(instance, move);
  sdk::RealMatrix m = d.instanceMatrix(instance);
  EXPECT_EQ(m.a, 2);
  EXPECT_EQ(m.tx, 10);
  EXPECT_EQ(d.bounds(instance)->right, 12);
}

// Copies share their source's points and keep their moves as matrices until read or written; what
// any reader sees must be the points moved one matrix after the other, to the last bit, however
// many moves came (more than a copy keeps as matrices included), and the source must not move.
TEST(Transform, MovedCopiesReadExactlyAsPointsMovedInPlace) {
  // Turns, even scales and shifts among them (kept in fewer numbers), signed zeros included.
  const std::vector<sdk::RealMatrix> moves{{0.995, 0.0998, -0.0998, 0.995, 0.3, -0.7}, {1.5, 0, 0, 0.25, 10, 3},
                                           {0.3, -1.1, 0.7, 0.2, -4, 8},          {1, 0, 0, 1, 1e-7, 0},
                                           {-1, 0, 0, 1, 5, 5},                   {0.1, 0.2, 0.3, 0.4, 0.5, 0.6},
                                           {2, -0.0, 0.0, 2, 0.25, -0.5},         {0.5, 0.3, 0.3, 0.5, 1, 2}};
  Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle source = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, layer);
  d.setSegments(source, {{{1.1, 2.2}, {0.3, 2.9}, {1.7, 1.3}, false}, {{5.5, 7.1}, {4.9, 7.7}, {6.1, 6.5}, true},
                         {{9.3, 0.7}, {9.9, 1.3}, {8.7, 0.1}, false}});
  const std::vector<sdk::PathSegment> original = d.segments(source);
  const auto same = [](const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const sdk::PathSegment& x, const sdk::PathSegment& y) {
      return x.p.h == y.p.h && x.p.v == y.p.v && x.in.h == y.in.h && x.in.v == y.in.v && x.out.h == y.out.h &&
             x.out.v == y.out.v && x.corner == y.corner;
    });
  };
  // Each kind of move comes first in one of the runs, and later after others.
  for (std::size_t first : {0, 3, 6}) {
    for (std::size_t count = 1; count <= moves.size(); ++count) {
      SCOPED_TRACE(testing::Message() << first << " " << count);
      std::vector<sdk::PathSegment> expected = original;
      d.beginTransaction();
      const ArtHandle copy = d.duplicate(source, PaintOrder::kAbove, source);
      for (std::size_t k = 0; k < count; ++k) {
        const sdk::RealMatrix& m = moves[(first + k) % moves.size()];
        d.transform(copy, m);
        for (auto& s : expected)
          s = {transformPoint(m, s.p), transformPoint(m, s.in), transformPoint(m, s.out), s.corner};
      }
      EXPECT_TRUE(same(d.segments(copy), expected));
      std::vector<sdk::PathSegment> tail(2);
      d.getSegments(copy, 1, tail);
      EXPECT_TRUE(same(tail, {expected[1], expected[2]}));
      BoundsBuilder bounds;
      addPathCurves(bounds, expected, false, sdk::RealMatrix{});
      EXPECT_EQ(d.bounds(copy)->left, bounds.rect()->left);
      EXPECT_EQ(d.bounds(copy)->top, bounds.rect()->top);
      // A write to a moved copy starts from its moved points.
      d.setSegments(copy, 3, std::vector<sdk::PathSegment>{original[0]});
      expected.push_back(original[0]);
      EXPECT_TRUE(same(d.segments(copy), expected));
      EXPECT_TRUE(same(d.segments(source), original));
      d.endTransaction();
    }
  }
  // Undo takes the copies away and leaves the source as it was; a moved source then takes its
  // copy's matrices no more than the copy takes its.
  while (d.canUndo()) d.undo();
  EXPECT_EQ(d.children(layer).size(), 1u);
  const ArtHandle copy = d.duplicate(source, PaintOrder::kAbove, source);
  d.transform(source, moves[1]);
  EXPECT_TRUE(same(d.segments(copy), original));
  EXPECT_EQ(d.segments(source)[0].p.h, transformPoint(moves[1], original[0].p).h);
}

// A move every path takes first (a tiling's first turn) stays shared however many moves each path
// takes once after it.
TEST(Transform, AMoveEveryPathTakesFirstIsHeldOnceBesideTheMovesAfterIt) {
  RecentMoves recent;
  const sdk::RealMatrix turn{0.6, 0.8, -0.8, 0.6, 1, 2};
  const Shared<const PendingMove> first = recent.after({}, turn);
  for (int i = 0; i < 20; ++i) {
    const Shared<const PendingMove> shared = recent.after({}, turn);
    EXPECT_EQ(shared.get(), first.get()) << i;
    const Shared<const PendingMove> then = recent.after(shared, {1, 0, 0, 1, static_cast<double>(i), 0});
    EXPECT_EQ(then->before(), first.get());
  }
}

// A transform moves every path inside the art once, however it nests (a container last among its
// siblings, an empty one, plug-in art with an empty edit group or last in its group), and nothing
// beside it; its bounds are the moved paths'.
TEST(Transform, MovesEveryPathInsideOnceAndNothingBeside) {
  Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle before = addPolygon(d, layer, {{-1, -1}}, "before");
  const ArtHandle top = addGroup(d, layer, "top");
  const ArtHandle after = addPolygon(d, layer, {{-2, -2}}, "after");
  std::vector<ArtHandle> inside{addPolygon(d, top, {{1, 0}}, "first")};
  const ArtHandle nested = addGroup(d, top, "nested");
  inside.push_back(addPolygon(d, nested, {{2, 0}}, "deep"));
  const ArtHandle deeper = addGroup(d, nested, "deeper");  // last in its group, as its group is not
  inside.push_back(addPolygon(d, deeper, {{3, 0}}, "deepest"));
  addGroup(d, top, "empty");
  const ArtHandle emptyEdit = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnBottom, top);
  inside.push_back(addPolygon(d, d.resultGroup(emptyEdit), {{4, 0}}, "made"));
  inside.push_back(addPolygon(d, top, {{5, 0}}, "middle"));
  const ArtHandle last = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnBottom, top);
  inside.push_back(addPolygon(d, d.editGroup(last), {{16, 0}}, "edited"));
  const ArtHandle edited = addGroup(d, d.editGroup(last), "edited group");
  inside.push_back(addPolygon(d, edited, {{17, 0}}, "edited deep"));
  inside.push_back(addPolygon(d, d.resultGroup(last), {{8, 0}}, "made last"));

  d.transform(top, {1, 0, 0, 1, 0, 10});
  for (ArtHandle path : inside) {
    SCOPED_TRACE(d.name(path));
    EXPECT_EQ(d.segments(path)[0].p.v, 10);
  }
  EXPECT_EQ(d.segments(before)[0].p.v, -1);
  EXPECT_EQ(d.segments(after)[0].p.v, -2);
  const auto bounds = d.bounds(top);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->left, 1);
  EXPECT_EQ(bounds->right, 8);  // plug-in art shows its result, not what it was made from
  EXPECT_EQ(bounds->top, 10);
}

// A transform moves gradient and pattern paint only when asked, leaves plain colour as it is, and
// makes no change (nor a revision) of paths whose paint no matrix moves.
TEST(Transform, PaintMovesOnlyWhereAskedAndPlainColourIsLeftAsItIs) {
  Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle group = addGroup(d, layer, "g");
  const ArtHandle plain = addPolygon(d, group, {{0, 0}, {1, 0}, {1, 1}}, "plain");
  const ArtHandle painted = addPolygon(d, group, {{0, 0}, {2, 0}, {2, 2}}, "painted");
  PathStyle style = d.pathStyle(painted);
  style.fill.color = GradientRef{7, {0, 0}, 0, 1, {1, 0, 0, 1, 0, 0}, 0, 0};
  style.stroke.color = PatternRef{9, {1, 0, 0, 1, 0, 0}};
  d.setPathStyle(painted, style);
  const PathStyle plainBefore = d.pathStyle(plain);
  const sdk::RealMatrix move{1, 0, 0, 1, 5, 6};

  const uint64_t revision = d.revision();
  d.transformPaint(group, move, {.fillPatterns = true});  // fill patterns only: none here
  EXPECT_EQ(d.revision(), revision);

  struct Case {
    bool gradients, strokePatterns;
    double gradientTx, patternTx;
  };
  for (const Case& c : {Case{true, false, 5, 0}, Case{false, true, 5, 5}, Case{true, true, 10, 10}}) {
    d.transformPaint(group, move, {.gradients = c.gradients, .strokePatterns = c.strokePatterns});
    EXPECT_EQ(std::get<GradientRef>(d.pathStyle(painted).fill.color).matrix.tx, c.gradientTx);
    EXPECT_EQ(std::get<PatternRef>(d.pathStyle(painted).stroke.color).matrix.tx, c.patternTx);
    EXPECT_TRUE(d.pathStyle(plain) == plainBefore);
  }
}

// Erasing drops the nodes left empty (a selection comes and goes over millions of ids); a copy
// taken before keeps every entry, and the emptied map takes entries again.
TEST(IdMap, ErasedEntriesLeaveTheMapAndItsCopiesWhole) {
  struct Entry : Counted {
    explicit Entry(int value) : value(value) {}
    int value;
  };
  IdMap<Entry> map;
  const std::vector<uint64_t> ids{0, 1, 63, 64, 4095, 4096, 262143, 262144, 1u << 30};
  for (uint64_t id : ids) map.insert(id, Shared<Entry>::make(static_cast<int>(id % 1000)));
  const IdMap<Entry> copy = map;
  for (uint64_t id : ids) map.erase(id);
  EXPECT_EQ(map.size(), 0u);
  for (uint64_t id : ids) {
    EXPECT_EQ(map.find(id), nullptr);
    ASSERT_NE(copy.find(id), nullptr);
    EXPECT_EQ(copy.find(id)->value, static_cast<int>(id % 1000));
  }
  std::vector<uint64_t> listed;
  copy.forEachId([&](uint64_t id) { listed.push_back(id); });
  EXPECT_EQ(listed, ids);
  map.insert(64, Shared<Entry>::make(7));
  map.erase(63);  // absent: nothing changes
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.find(64)->value, 7);
  EXPECT_EQ(copy.find(64)->value, 64);
}

// The difference between a map and a copy of it is what either wrote since, whatever the two
// heights: a record written, added or erased on either side, and nothing else.
TEST(IdMap, DifferencesAreWhatWasWrittenSinceTheCopy) {
  struct Entry : Counted {
    explicit Entry(int value) : value(value) {}
    int value;
  };
  using Change = std::tuple<uint64_t, int, int>;  // the id, its value before and after (-1: none)
  const auto differences = [](const IdMap<Entry>& now, const IdMap<Entry>& before) {
    std::vector<Change> found;
    now.forEachDifference(before, [&](uint64_t id, const Entry* was, const Entry* is) {
      found.emplace_back(id, was ? was->value : -1, is ? is->value : -1);
    });
    return found;
  };
  IdMap<Entry> map;
  EXPECT_TRUE(differences(map, IdMap<Entry>{}).empty());
  for (uint64_t id : {1, 2, 70}) map.insert(id, Shared<Entry>::make(static_cast<int>(id)));
  EXPECT_EQ(differences(map, IdMap<Entry>{}), (std::vector<Change>{{1, -1, 1}, {2, -1, 2}, {70, -1, 70}}));
  const IdMap<Entry> copy = map;
  EXPECT_TRUE(differences(map, copy).empty());
  map.slotForWrite(2) = Shared<Entry>::make(20);
  map.erase(70);
  map.insert(1u << 20, Shared<Entry>::make(5));  // the map grows two levels taller than its copy
  EXPECT_EQ(differences(map, copy), (std::vector<Change>{{2, 2, 20}, {70, 70, -1}, {1u << 20, -1, 5}}));
  EXPECT_EQ(differences(copy, map), (std::vector<Change>{{2, 20, 2}, {70, -1, 70}, {1u << 20, 5, -1}}));
}

// The map finds the leaves it wrote last without a walk; a copy, made or assigned, shares them
// again, so a write through either side must still copy the leaf before it changes what the other
// holds, and a moved map or one whose leaf was emptied must still find every entry.
TEST(IdMap, WritesAfterACopyLeaveTheOtherSideAlone) {
  struct Entry : Counted {
    explicit Entry(int value) : value(value) {}
    int value;
  };
  const auto entry = [](int value) { return Shared<Entry>::make(value); };
  IdMap<Entry> map;
  for (int id : {5, 6, 700}) map.insert(id, entry(id));
  const IdMap<Entry> copy = map;
  map.slotForWrite(5) = entry(-5);
  *map.findForWrite(700) = entry(-700);
  IdMap<Entry> assigned;
  assigned.insert(6, entry(60));
  assigned = map;
  map.slotForWrite(6) = entry(-6);
  assigned.slotForWrite(700) = entry(7000);
  for (const auto& [id, inMap, inCopy, inAssigned] :
       {std::tuple{5, -5, 5, -5}, std::tuple{6, -6, 6, 6}, std::tuple{700, -700, 700, 7000}}) {
    EXPECT_EQ(map.find(id)->value, inMap) << id;
    EXPECT_EQ(copy.find(id)->value, inCopy) << id;
    EXPECT_EQ(assigned.find(id)->value, inAssigned) << id;
  }
  IdMap<Entry> moved = std::move(map);
  moved.erase(700);  // empties its leaf
  moved.insert(701, entry(701));
  EXPECT_EQ(moved.findForWrite(700), nullptr);
  EXPECT_EQ(moved.find(701)->value, 701);
  EXPECT_EQ(moved.find(6)->value, -6);
  EXPECT_EQ(assigned.find(701), nullptr);
}

// Leaves the map remembered for reading (shared with a copy taken after, or taken over by a leaf of
// ids that come to the same place) never answer for a leaf that a write or an erase replaced.
TEST(IdMap, LeavesRememberedForReadingFollowWritesOnEitherSide) {
  struct Entry : Counted {
    explicit Entry(int value) : value(value) {}
    int value;
  };
  const auto entry = [](int value) { return Shared<Entry>::make(value); };
  IdMap<Entry> map;
  const std::vector<int> ids{5, 70, 100, 1029, 1030};  // 1029 is 5 sixteen leaves on
  for (int id : ids) map.insert(id, entry(id));
  for (int id : ids) EXPECT_EQ(map.find(id)->value, id);
  IdMap<Entry> copy = map;
  for (int id : ids) EXPECT_EQ(copy.find(id)->value, id);
  map.slotForWrite(5) = entry(-5);
  copy.slotForWrite(70) = entry(-70);
  map.erase(100);
  copy.find(1029);
  copy.erase(1030);
  for (const auto& [id, inMap, inCopy] : {std::tuple{5, -5, 5}, std::tuple{70, 70, -70}, std::tuple{100, 0, 100},
                                          std::tuple{1029, 1029, 1029}, std::tuple{1030, 1030, 0}}) {
    const Entry* found = map.find(id);
    EXPECT_EQ(found ? found->value : 0, inMap) << id;
    found = copy.find(id);
    EXPECT_EQ(found ? found->value : 0, inCopy) << id;
  }
  map.insert(100, entry(-100));
  EXPECT_EQ(map.find(100)->value, -100);
  EXPECT_EQ(copy.find(100)->value, 100);
}

// A set of ids keeps a bit for each, in blocks of neighbouring ids: ids on either side of a block's
// and a word's edge, far apart or repeated, come back in order; a copy taken before keeps every
// id, and a block emptied takes ids again.
// A record holds any id in its links, those that take more than 32 bits in its extras, which its
// copies share until one of them is written.
TEST(Records, LinksHoldEveryIdAndCopiesKeepTheirOwn) {
  const Id kTop = std::numeric_limits<uint32_t>::max();
  for (const Id id : {Id{1}, kTop - 5, kTop - 2, kTop, Id{1} << 40, std::numeric_limits<Id>::max() - 4}) {
    SCOPED_TRACE(id);
    ArtRecord group(ArtType::kGroup);
    group.extras.forWrite().name = "shared";
    group.setParent(id);
    group.setPrev(id + 1);
    group.setNext(id + 2);
    group.setFirstChild(id + 3);
    group.setLastChild(id + 4);
    ArtRecord copy(group);
    copy.setParent(id + 4);
    copy.setNext(0);
    copy.setLastChild(7);
    EXPECT_EQ(std::vector<Id>({group.parent(), group.prev(), group.next(), group.firstChild(), group.lastChild()}),
              std::vector<Id>({id, id + 1, id + 2, id + 3, id + 4}));
    EXPECT_EQ(std::vector<Id>({copy.parent(), copy.prev(), copy.next(), copy.firstChild(), copy.lastChild()}),
              std::vector<Id>({id + 4, id + 1, 0, id + 3, 7}));
    EXPECT_EQ(copy.name(), "shared");

    ArtRecord path(ArtType::kPath);
    path.style().set(Shared<const CountedStyle>::make(defaultPathStyle()));
    const std::vector<sdk::PathSegment> segments{{{1, 2}, {3, 4}, {5, 6}, true}};
    path.segments().assign(segments);
    path.setParent(id + 2);
    path.setPrev(id);
    path.setNext(id + 1);
    EXPECT_EQ(std::vector<Id>({path.parent(), path.prev(), path.next(), path.firstChild()}),
              std::vector<Id>({id + 2, id, id + 1, 0}));
    ASSERT_EQ(path.segments().size(), 1u);
    EXPECT_EQ(path.segments().at(0).out.v, 6);
    EXPECT_TRUE(path.style().get() == defaultPathStyle());
  }
}

TEST(IdSet, KeepsEachIdOnceAndCopiesStayWhole) {
  const std::vector<uint64_t> ids{0, 1, 63, 64, 4095, 4096, 4097, 262143, 262144, 1u << 30, (1ull << 40) + 5};
  IdSet set;
  for (uint64_t id : ids) set.insert(id);
  set.insert(64);  // already there
  EXPECT_EQ(set.size(), ids.size());
  const IdSet copy = set;
  for (uint64_t id : ids) set.erase(id);
  set.erase(65);  // absent: nothing changes
  EXPECT_EQ(set.size(), 0u);
  std::vector<uint64_t> listed;
  copy.forEachId([&](uint64_t id) { listed.push_back(id); });
  EXPECT_EQ(listed, ids);
  for (uint64_t id : ids) {
    EXPECT_FALSE(set.contains(id)) << id;
    EXPECT_TRUE(copy.contains(id)) << id;
  }
  EXPECT_FALSE(copy.contains(2));
  set.insert(4095);
  IdSet other = set;
  other.insert(4094);
  listed.clear();
  set.forEachId([&](uint64_t id) { listed.push_back(id); });
  EXPECT_EQ(listed, std::vector<uint64_t>{4095});
  EXPECT_EQ(other.size(), 2u);
}

// A pool gives out its lowest free block whatever order blocks come back in and whatever order its
// slabs came in, so that art made again after an erase lies in memory in the order it is made.
// (The tables and slabs are kept for the process's life, as a pool's are: the blocks are static.)
TEST(SlabBlocks, GiveOutTheLowestFreeBlockAcrossSlabsInAddressOrder) {
  constexpr std::size_t kSize = 24, kPerSlab = SlabBlocks::kPerSlab;
  static SlabBlocks blocks(kSize);
  EXPECT_EQ(blocks.take(), nullptr);  // no slab yet
  static std::byte* const memory = static_cast<std::byte*>(::operator new(3 * kSize * kPerSlab));
  std::byte* const low = memory;
  std::byte* const high = memory + 2 * kSize * kPerSlab;
  std::byte* const middle = memory + kSize * kPerSlab;
  blocks.addSlab(high);  // the higher slab comes first
  EXPECT_EQ(blocks.take(), high);
  EXPECT_EQ(blocks.take(), high + kSize);
  blocks.addSlab(low);
  EXPECT_EQ(blocks.take(), low);
  for (std::size_t i = 1; i < kPerSlab; ++i) ASSERT_EQ(blocks.take(), low + i * kSize) << i;
  EXPECT_EQ(blocks.take(), high + 2 * kSize);  // the lower slab is full: on in the higher one
  blocks.addSlab(middle);
  EXPECT_EQ(blocks.freeBlocks(), 2 * kPerSlab - 3);

  // Blocks given back in a scrambled order, across all three slabs, come out lowest first.
  std::vector<std::byte*> given{high + kSize, low + 700 * kSize, low + 3 * kSize, middle + 64 * kSize,
                                low + 64 * kSize, low + 63 * kSize, high};
  for (std::size_t i = 0; i < kPerSlab; ++i) ASSERT_EQ(blocks.take(), middle + i * kSize) << i;
  for (std::byte* block : given) blocks.give(block);
  std::sort(given.begin(), given.end());
  for (std::byte* expected : given) EXPECT_EQ(blocks.take(), expected);
  EXPECT_EQ(blocks.take(), high + 3 * kSize);  // then the never-taken ones
  EXPECT_EQ(blocks.freeBlocks(), kPerSlab - 4);
  // A block given back below the lowest free one is the next out.
  blocks.give(low + 5 * kSize);
  EXPECT_EQ(blocks.take(), low + 5 * kSize);
}

// Slabs that come in any address order (more than a table's first room) stay in address order,
// and every block is given out once before the pool runs out.
TEST(SlabBlocks, ManySlabsInAnyOrderGiveEachBlockOnce) {
  constexpr std::size_t kSize = 8, kPerSlab = SlabBlocks::kPerSlab, kSlabs = 150;
  static SlabBlocks blocks(kSize);
  static std::byte* const memory = static_cast<std::byte*>(::operator new(kSlabs * kSize * kPerSlab));
  std::vector<std::size_t> order(kSlabs);
  for (std::size_t i = 0; i < kSlabs; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (std::size_t slab : order) blocks.addSlab(memory + slab * kSize * kPerSlab);
  for (std::size_t i = 0; i < kSlabs * kPerSlab; ++i) ASSERT_EQ(blocks.take(), memory + i * kSize) << i;
  EXPECT_EQ(blocks.take(), nullptr);
  for (std::size_t i = kSlabs * kPerSlab; i-- > 0;)
    if (i % 3 == 0) blocks.give(memory + i * kSize);
  for (std::size_t i = 0; i < kSlabs * kPerSlab; i += 3) ASSERT_EQ(blocks.take(), memory + i * kSize) << i;
  EXPECT_EQ(blocks.take(), nullptr);
}

// Blocks taken in a run (a free word taken whole) and blocks given back in between, in any mix:
// every take is the lowest free block, as a list of the free blocks says, and the count of free
// blocks agrees, across slabs that come in any address order.
TEST(SlabBlocks, RunsOfTakenBlocksStillGiveOutTheLowestFreeOne) {
  constexpr std::size_t kSize = 16, kPerSlab = SlabBlocks::kPerSlab, kSlabs = 4;
  static SlabBlocks blocks(kSize);
  static std::byte* const memory = static_cast<std::byte*>(::operator new(kSlabs * kSize * kPerSlab));
  std::set<std::byte*> free;
  const auto addSlab = [&](std::size_t slab) {
    std::byte* const base = memory + slab * kSize * kPerSlab;
    blocks.addSlab(base);
    for (std::size_t i = 0; i < kPerSlab; ++i) free.insert(base + i * kSize);
  };
  addSlab(2);
  std::vector<std::byte*> taken;
  std::mt19937 random(11);
  for (int step = 0; step < 40000; ++step) {
    if (step == 5000) addSlab(0);  // below blocks already taken and a run under way
    if (step == 9000) addSlab(3);
    if (step == 20000) addSlab(1);
    // Mostly takes in a row, with gives now and then: a give ends a run in any place of its word.
    const bool give = !taken.empty() && (free.empty() || random() % (free.size() < 256 ? 2 : 8) == 0);
    if (give) {
      const std::size_t at = random() % taken.size();
      std::byte* const block = taken[at];
      taken[at] = taken.back();
      taken.pop_back();
      blocks.give(block);
      free.insert(block);
    } else {
      std::byte* const block = blocks.take();
      ASSERT_EQ(block, *free.begin()) << "step " << step;
      free.erase(free.begin());
      taken.push_back(block);
    }
    ASSERT_EQ(blocks.freeBlocks(), free.size()) << "step " << step;
  }
  while (!free.empty()) {
    ASSERT_EQ(blocks.take(), *free.begin());
    free.erase(free.begin());
  }
  EXPECT_EQ(blocks.take(), nullptr);
}

TEST(Paths, SegmentWritesGrowTheirPathUpToTheLimit) {
  Document d;
  ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, nullptr);
  std::vector<sdk::PathSegment> two(2);
  two[1].p = {5, 5};
  d.setSegments(path, 0, two);
  d.setSegments(path, 2, two);  // appends
  EXPECT_EQ(d.segmentCount(path), 4u);
  EXPECT_THROW(d.setSegments(path, 6, two), DocError);  // would leave a gap
  EXPECT_THROW(d.setSegmentCount(path, kMaxPathSegments + 1), DocError);
  std::vector<sdk::PathSegment> out(3);
  EXPECT_THROW(d.getSegments(path, 2, out), DocError);
  d.getSegments(path, 1, out);
  EXPECT_EQ(out[0].p.h, 5);
}

// A path's points and their corner flags are kept apart in one block; every way of writing a path
// (on its own points or on those a copy shares with its source) must keep each segment whole, grow
// with copies of the last segment and leave the source alone.
TEST(Paths, WritesKeepEverySegmentWithItsCornerAndLeaveTheSourceAlone) {
  const std::vector<sdk::PathSegment> original{{{1, 2}, {0, 3}, {2, 1}, true},
                                               {{5, 7}, {4, 8}, {6, 6}, false},
                                               {{9, 1}, {9.5, 1.5}, {8.5, 0.5}, true}};
  const sdk::PathSegment written{{-3, 4}, {-2, 5}, {-4, 3}, true};
  struct Case {
    const char* what;
    std::function<void(Document&, ArtHandle)> write;
    std::vector<sdk::PathSegment> expected;
  };
  const std::vector<Case> cases{
      {"grown", [](Document& d, ArtHandle p) { d.setSegmentCount(p, 5); },
       {original[0], original[1], original[2], original[2], original[2]}},
      {"shrunk", [](Document& d, ArtHandle p) { d.setSegmentCount(p, 1); }, {original[0]}},
      {"emptied and grown", [](Document& d, ArtHandle p) { d.setSegmentCount(p, 0), d.setSegmentCount(p, 2); },
       {sdk::PathSegment{}, sdk::PathSegment{}}},
      {"written inside", [&](Document& d, ArtHandle p) { d.setSegments(p, 1, std::span(&written, 1)); },
       {original[0], written, original[2]}},
      {"written past the end", [&](Document& d, ArtHandle p) { d.setSegments(p, 2, std::vector{written, written}); },
       {original[0], original[1], written, written}},
      {"replaced", [&](Document& d, ArtHandle p) { d.setSegments(p, std::vector{written}); }, {written}},
  };
  const auto same = [](const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const sdk::PathSegment& x, const sdk::PathSegment& y) {
      return x.p.h == y.p.h && x.p.v == y.p.v && x.in.h == y.in.h && x.in.v == y.in.v && x.out.h == y.out.h &&
             x.out.v == y.out.v && x.corner == y.corner;
    });
  };
  for (const Case& c : cases) {
    for (const bool onCopy : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (onCopy ? " on a copy" : " on its own points"));
      Document d;
      const ArtHandle source = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, nullptr);
      d.setSegments(source, original);
      const ArtHandle path = onCopy ? d.duplicate(source, PaintOrder::kAbove, source) : source;
      c.write(d, path);
      EXPECT_TRUE(same(d.segments(path), c.expected));
      if (onCopy) {
        EXPECT_TRUE(same(d.segments(source), original));
      }
    }
  }
}

// A path made in one call is the path the four calls make; one it refuses is not made at all.
TEST(Paths, APathMadeInOneCallIsThePathOfFourCalls) {
  const std::vector<sdk::PathSegment> segments{{{1, 2}, {0, 3}, {2, 1}, true}, {{5, 7}, {4, 8}, {6, 6}, false}};
  PathStyle style;
  style.fillPaint = true;
  style.fill.color = ThreeColor{1, 0.5, 0};
  Document d;
  const ArtHandle layer = d.currentLayer();
  const ArtHandle bottom = d.newArt(ArtType::kPath, PaintOrder::kInsideOnTop, layer);
  d.setSegments(bottom, segments);
  d.setClosed(bottom, true);
  d.setPathStyle(bottom, style);
  const ArtHandle top = d.newPath(PaintOrder::kInsideOnTop, layer, segments, true, style);
  EXPECT_EQ(d.firstChild(layer), top);
  EXPECT_EQ(d.nextSibling(top), bottom);
  EXPECT_EQ(d.segments(top).size(), segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const sdk::PathSegment a = d.segments(top)[i], b = d.segments(bottom)[i];
    EXPECT_TRUE(a.p.h == b.p.h && a.p.v == b.p.v && a.in.h == b.in.h && a.in.v == b.in.v && a.out.h == b.out.h &&
                a.out.v == b.out.v && a.corner == b.corner) << i;
  }
  EXPECT_TRUE(d.closed(top));
  EXPECT_EQ(d.pathStyle(top), d.pathStyle(bottom));

  std::vector<sdk::PathSegment> infinite = segments;
  infinite[1].out.h = std::numeric_limits<double>::infinity();
  PathStyle nan = style;
  nan.stroke.width = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(d.newPath(PaintOrder::kInsideOnTop, layer, infinite, false, style), DocError);
  EXPECT_THROW(d.newPath(PaintOrder::kInsideOnTop, layer, std::vector<sdk::PathSegment>(kMaxPathSegments + 1), false, style),
               DocError);
  EXPECT_THROW(d.newPath(PaintOrder::kInsideOnTop, layer, segments, false, nan), DocError);
  EXPECT_THROW(d.newPath(PaintOrder::kInsideOnTop, top, segments, false, style), DocError);  // not a group
  EXPECT_EQ(d.children(layer).size(), 2u);
}

// The one sum that checks a path's coordinates: any coordinate of any segment that is infinite or
// NaN is found, and the largest, smallest and signed-zero finite ones pass.
TEST(Paths, EveryCoordinateOfEverySegmentIsCheckedFinite) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<sdk::PathSegment> finite = {
      {{std::numeric_limits<double>::max(), -0.0}, {std::numeric_limits<double>::lowest(), 1}, {2, 3}, true},
      {{std::numeric_limits<double>::denorm_min(), 0}, {-1e308, 1e308}, {4, 5}, false},
      {{6, 7}, {8, 9}, {10, 11}, true}};
  EXPECT_TRUE(areFinite(finite));
  EXPECT_TRUE(areFinite({}));
  for (double bad : {kInf, -kInf, std::numeric_limits<double>::quiet_NaN()})
    for (std::size_t segment = 0; segment < finite.size(); ++segment)
      for (int coordinate = 0; coordinate < 6; ++coordinate) {
        std::vector<sdk::PathSegment> segments = finite;
        sdk::PathSegment& s = segments[segment];
        double* const coordinates[] = {&s.p.h, &s.p.v, &s.in.h, &s.in.v, &s.out.h, &s.out.v};
        *coordinates[coordinate] = bad;
        EXPECT_FALSE(areFinite(segments)) << bad << " in segment " << segment << ", coordinate " << coordinate;
      }
}

// Styles are equal when every field compares equal as a number (0 and -0 alike) and their colours
// are of one kind with equal values; paths made with equal styles share one.
TEST(Paths, StylesAreEqualFieldByFieldAndEqualOnesAreShared) {
  PathStyle base;
  base.fillPaint = true;
  base.fill.color = ThreeColor{1, 0.5, 0};
  base.strokePaint = true;
  base.stroke.color = GrayColor{0.25};
  base.stroke.dash = {2, 1};
  GradientRef gradient;
  gradient.id = 7;
  gradient.matrix = {1, 0, 0, 1, 3, 4};
  const struct Case {
    const char* what;
    std::function<void(PathStyle&)> change;
    bool equal;
  } cases[] = {
      {"the same", [](PathStyle&) {}, true},
      {"a negative zero", [](PathStyle& s) { s.fill.color = ThreeColor{1, 0.5, -0.0}; }, true},
      {"a zero dash offset made negative", [](PathStyle& s) { s.stroke.dashOffset = -0.0; }, true},
      {"another red", [](PathStyle& s) { s.fill.color = ThreeColor{0.9, 0.5, 0}; }, false},
      {"another kind of colour", [](PathStyle& s) { s.fill.color = GrayColor{1}; }, false},
      {"no stroke colour", [](PathStyle& s) { s.stroke.color = NoColor{}; }, false},
      {"a four-colour stroke", [](PathStyle& s) { s.stroke.color = FourColor{0.25, 0, 0, 0}; }, false},
      {"a custom colour's tint", [](PathStyle& s) { s.stroke.color = CustomColorRef{3, 0.5}; }, false},
      {"a pattern", [](PathStyle& s) { s.fill.color = PatternRef{9, {1, 0, 0, 1, 0, 0}}; }, false},
      {"a gradient", [&](PathStyle& s) { s.fill.color = gradient; }, false},
      {"no fill paint", [](PathStyle& s) { s.fillPaint = false; }, false},
      {"no stroke paint", [](PathStyle& s) { s.strokePaint = false; }, false},
      {"clipping", [](PathStyle& s) { s.clip = true; }, false},
      {"even-odd", [](PathStyle& s) { s.evenOdd = true; }, false},
      {"fill overprint", [](PathStyle& s) { s.fill.overprint = true; }, false},
      {"fill opacity", [](PathStyle& s) { s.fill.opacity = 0.5; }, false},
      {"stroke overprint", [](PathStyle& s) { s.stroke.overprint = true; }, false},
      {"stroke width", [](PathStyle& s) { s.stroke.width = 2; }, false},
      {"a dash more", [](PathStyle& s) { s.stroke.dash.push_back(3); }, false},
      {"another dash", [](PathStyle& s) { s.stroke.dash[1] = 4; }, false},
      {"dash offset", [](PathStyle& s) { s.stroke.dashOffset = 1; }, false},
      {"cap", [](PathStyle& s) { s.stroke.cap = LineCap::kRound; }, false},
      {"join", [](PathStyle& s) { s.stroke.join = LineJoin::kBevel; }, false},
      {"miter limit", [](PathStyle& s) { s.stroke.miterLimit = 10; }, false},
      {"stroke opacity", [](PathStyle& s) { s.stroke.opacity = 0; }, false},
  };
  const std::vector<sdk::PathSegment> segments{{{1, 2}, {1, 2}, {1, 2}, true}};
  for (const Case& c : cases) {
    PathStyle other = base;
    c.change(other);
    EXPECT_EQ(other == base, c.equal) << c.what;
    EXPECT_EQ(base == other, c.equal) << c.what;
    Document d;
    const ArtHandle first = d.newPath(PaintOrder::kInsideOnBottom, nullptr, segments, false, base);
    const ArtHandle second = d.newPath(PaintOrder::kInsideOnBottom, nullptr, segments, false, other);
    EXPECT_EQ(&d.pathStyle(first) == &d.pathStyle(second), c.equal) << c.what;
  }
  // Gradients and patterns compare by every number they carry.
  PathStyle a = base, b = base;
  a.fill.color = gradient;
  gradient.highlightLength = 0.5;
  b.fill.color = gradient;
  EXPECT_FALSE(a == b);
  gradient.highlightLength = -0.0;
  b.fill.color = gradient;
  EXPECT_TRUE(a == b);
}

TEST(Paths, CompoundPathStyleIsItsPathsStyle) {
  SampleDocument s;
  PathStyle style;
  style.fillPaint = true;
  style.fill.color = ThreeColor{1, 0, 0};
  style.evenOdd = true;
  s.d.setPathStyle(s.k, style);
  EXPECT_EQ(s.d.pathStyle(s.k1), style);
  EXPECT_EQ(s.d.pathStyle(s.k2), style);
  EXPECT_EQ(s.d.pathStyle(s.k), style);
  EXPECT_THROW(s.d.pathStyle(s.g), DocError);
}

TEST(PluginArt, HoldsEditAndResultGroupsAndData) {
  Document d;
  std::vector<ArtHandle> notified;
  d.setPluginArtObserver([&](ArtHandle art) { notified.push_back(art); });
  ArtHandle live = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, nullptr);
  EXPECT_EQ(notified, std::vector<ArtHandle>{live});
  ArtHandle editGroup = d.editGroup(live), result = d.resultGroup(live);
  EXPECT_EQ(d.parent(editGroup), live);
  EXPECT_EQ(d.firstChild(live), nullptr);  // walks do not enter plug-in art
  EXPECT_THROW(d.dispose(editGroup), DocError);

  notified.clear();
  d.setPluginData(live, PluginData{1, 0, {'a', 0, 'b'}});
  ArtHandle source = addPolygon(d, editGroup, {{0, 0}, {1, 1}}, "source");
  d.transform(source, sdk::RealMatrix{1, 0, 0, 1, 1, 1});
  EXPECT_GE(notified.size(), 3u);
  EXPECT_EQ(std::count(notified.begin(), notified.end(), live), static_cast<std::ptrdiff_t>(notified.size()));
  notified.clear();
  addPolygon(d, result, {{0, 0}, {4, 4}}, "generated");  // the plug-in's own output
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(d.bounds(live)->right, 4);

  ArtHandle copy = d.duplicate(live, PaintOrder::kAbove, live);
  EXPECT_EQ(d.pluginData(copy).bytes, (Binary{'a', 0, 'b'}));
  EXPECT_NE(d.editGroup(copy), editGroup);
  EXPECT_EQ(d.name(d.firstChild(d.editGroup(copy))), "source");
}


// The art with live effects is found, in document order, through copies, live results, moves, undo
// and deletion.
TEST(LiveEffects, ArtWithEffectsFollowsEveryEdit) {
  Document d;
  ArtHandle layer = d.layers().front();
  ArtHandle a = addPolygon(d, layer, {{0, 0}, {1, 1}}, "a");
  EXPECT_TRUE(d.artWithEffects().empty());
  d.beginTransaction();
  d.setEffects(a, {EffectInstance{"warp", {}}});
  ArtHandle b = d.duplicate(a, PaintOrder::kAbove, a);
  d.renewLiveResult(a);  // its copy inside the live result carries no effects
  d.endTransaction();
  EXPECT_EQ(d.artWithEffects().size(), 2u);
  d.beginTransaction();
  d.dispose(b);
  d.setEffects(a, {});
  d.endTransaction();
  EXPECT_TRUE(d.artWithEffects().empty());
  d.undo();
  EXPECT_EQ(d.artWithEffects().size(), 2u);
  d.undo();
  EXPECT_TRUE(d.artWithEffects().empty());
  d.redo();
  const ArtHandle top = d.firstChild(layer), below = d.nextSibling(top);
  EXPECT_EQ(d.artWithEffects(), (std::vector<ArtHandle>{top, below}));
  d.reorder(below, PaintOrder::kAbove, top);  // the order follows a move
  EXPECT_EQ(d.artWithEffects(), (std::vector<ArtHandle>{below, top}));
}
// Art with effects inside plug-in art counts, its edit group's before its result group's; a look
// starts unselected; and whatever changes how the art looks (its name, opacity, visibility, lock,
// children) asks for its look again, while the plug-in art around it is asked only for edits of
// its source, not for the look made inside it.
TEST(LiveEffects, LooksReachInsidePluginArtAndFollowTheArt) {
  Document d;
  ArtHandle layer = d.layers().front();
  ArtHandle live = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, nullptr);
  ArtHandle generated = addPolygon(d, d.resultGroup(live), {{0, 0}, {2, 2}}, "generated");
  ArtHandle source = addPolygon(d, d.editGroup(live), {{0, 0}, {1, 1}}, "source");
  ArtHandle group = addGroup(d, layer, "group");
  ArtHandle member = addPolygon(d, group, {{5, 5}, {6, 6}}, "member");
  ArtHandle other = addPolygon(d, group, {{7, 7}, {8, 8}}, "other");
  for (ArtHandle art : {generated, source, group}) d.setEffects(art, {EffectInstance{"warp", {}}});
  EXPECT_EQ(d.artWithEffects(), (std::vector<ArtHandle>{source, generated, group}));

  select(d, group);
  ArtHandle look = d.renewLiveResult(group);
  EXPECT_EQ(d.attributes(look) & kArtSelected, 0u);
  EXPECT_EQ(d.attributes(d.firstChild(look)) & kArtSelected, 0u);
  EXPECT_EQ(d.attributes(group) & kArtSelected, uint32_t{kArtSelected});

  std::vector<ArtHandle> stale, updated;
  d.setEffectArtObserver([&](ArtHandle art) { stale.push_back(art); });
  d.setPluginArtObserver([&](ArtHandle art) { updated.push_back(art); });
  const auto changes = [&](const char* what, const std::function<void()>& change, std::vector<ArtHandle> expected) {
    stale.clear();
    change();
    EXPECT_EQ(stale, expected) << what;
  };
  changes("rename", [&] { d.setName(group, "renamed"); }, {group});
  changes("same name", [&] { d.setName(group, "renamed"); }, {});
  changes("opacity", [&] { d.setOpacity(group, 0.5); }, {group});
  changes("hide", [&] { d.setAttributes(group, kArtHidden, kArtHidden); }, {group});
  changes("lock a member", [&] { d.setAttributes(member, kArtLocked, kArtLocked); }, {group});
  changes("select", [&] { select(d, member, false); }, {});
  changes("move a member out", [&] { d.reorder(other, PaintOrder::kAbove, group); }, {group});
  changes("remove a member", [&] { d.dispose(member); }, {group});

  updated.clear();
  ArtHandle sourceLook = d.renewLiveResult(source);
  d.setSegments(sourceLook, {{{0, 0}, {0, 0}, {0, 0}, true}, {{3, 3}, {3, 3}, {3, 3}, true}});
  EXPECT_TRUE(updated.empty());
  d.setEffects(source, {EffectInstance{"wave", {}}});
  EXPECT_EQ(updated, std::vector<ArtHandle>{live});
}

// A look copies its art as it is shown: a member with a live result as that result's look,
// without effects (the result of plug-in art inside too), a plug-in art's edit group as it is.
TEST(LiveEffects, ALookShowsItsMembersAsTheyAreShown) {
  Document d;
  ArtHandle group = addGroup(d, d.layers().front(), "group");
  ArtHandle member = addPolygon(d, group, {{0, 0}, {1, 1}}, "member");
  ArtHandle live = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnBottom, group);
  ArtHandle source = addPolygon(d, d.editGroup(live), {{0, 0}, {1, 1}}, "source");
  ArtHandle generated = addPolygon(d, d.resultGroup(live), {{0, 0}, {1, 1}}, "generated");
  for (ArtHandle art : {member, source, generated, group}) d.setEffects(art, {EffectInstance{"warp", {}}});
  for (ArtHandle art : {member, source, generated})
    d.setSegments(d.renewLiveResult(art), {{{0, 0}, {0, 0}, {0, 0}, true}, {{3, 3}, {3, 3}, {3, 3}, true}});
  const auto bent = [&](ArtHandle path) { return d.segments(path).at(1).p.h == 3; };
  const ArtHandle look = d.renewLiveResult(group);
  EXPECT_TRUE(d.effects(look).empty());
  const ArtHandle memberLook = d.firstChild(look);
  EXPECT_EQ(d.name(memberLook), "member");
  EXPECT_TRUE(bent(memberLook));
  EXPECT_TRUE(d.effects(memberLook).empty());
  const ArtHandle liveLook = d.nextSibling(memberLook);
  EXPECT_TRUE(bent(d.firstChild(d.resultGroup(liveLook))));
  EXPECT_TRUE(d.effects(d.firstChild(d.resultGroup(liveLook))).empty());
  const ArtHandle sourceCopy = d.firstChild(d.editGroup(liveLook));
  EXPECT_FALSE(bent(sourceCopy));
  EXPECT_EQ(d.effects(sourceCopy).size(), 1u);
  // What is inside a look is none of the art with effects.
  EXPECT_EQ(d.artWithEffects(), (std::vector<ArtHandle>{group, member, source, generated}));
}

TEST(Dictionary, KeepsTypedEntriesAndTags) {
  Document d;
  ArtHandle art = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, nullptr);
  d.setDictionaryEntry(art, "count", int32_t{3});
  d.setDictionaryEntry(art, "density", 0.5);
  EXPECT_EQ(d.dictionary(art).get<int32_t>("count"), 3);
  EXPECT_FALSE(d.dictionary(art).get<double>("count"));
  EXPECT_TRUE(d.eraseDictionaryEntry(art, "count"));
  EXPECT_FALSE(d.eraseDictionaryEntry(art, "count"));
  d.setTag(art, "ZvBT_KALEIDON4_TagName", Tag{"string", "ZvBT_KALEIDON4_PG_WGr"});
  EXPECT_EQ(d.tag(art, "ZvBT_KALEIDON4_TagName")->value, "ZvBT_KALEIDON4_PG_WGr");
  EXPECT_FALSE(d.tag(art, "other"));
}

TEST(Layers, TheLastLayerStays) {
  Document d;
  ArtHandle only = d.layers().front();
  EXPECT_THROW(d.dispose(only), DocError);
  ArtHandle second = d.newLayer(LayerInfo{"Second"}, PaintOrder::kBelow, only);
  EXPECT_EQ(d.layers().back(), second);
  d.dispose(only);
  EXPECT_EQ(d.currentLayer(), second);
  EXPECT_FALSE(d.isValid(only));
}



// A chain of `depth` groups, each inside the one before, with a path at the bottom.
ArtHandle nestGroups(Document& d, int depth) {
  ArtHandle top = addGroup(d, d.layers().front(), "top");
  ArtHandle inner = top;
  for (int i = 1; i < depth; ++i) inner = d.newArt(ArtType::kGroup, PaintOrder::kInsideOnBottom, inner);
  addPolygon(d, inner, {{0, 0}, {5, 0}, {5, 5}}, "bottom");
  return top;
}

TEST(Scale, DeepNestingIsWalkedCopiedAndRemovedWithoutRecursion) {
  Document d;
  const ArtHandle top = nestGroups(d, 100000);
  d.beginTransaction();
  const ArtHandle copy = d.duplicate(top, PaintOrder::kBelow, top);
  select(d, copy);
  EXPECT_EQ(d.selectedArt().size(), 1u + 100000 + 1);  // the layer, the groups and the path
  EXPECT_EQ(d.findArtByName("bottom").size(), 2u);
  const sdk::RealMatrix shift{1, 0, 0, 1, 10, 0};
  d.transform(copy, shift, 1);
  auto bounds = d.bounds(copy);
  ASSERT_TRUE(bounds);
  EXPECT_DOUBLE_EQ(bounds->left, 10);
  d.dispose(copy);
  d.endTransaction();
  d.undo();
  EXPECT_EQ(d.findArtByName("bottom").size(), 1u);
}

// Art is found by its name as a walk of the layers finds it, in document order, through renames,
// copies, deletion, undo and redo; a symbol's art, plug-in art's groups and live results are no
// layer's art and are not found.
TEST(Names, ArtIsFoundByItsNameThroughEditsUndoAndRedo) {
  SampleDocument s;
  Document& d = s.d;
  const auto found = [&](const std::string& name) { return names(d, d.findArtByName(name)); };
  const auto foundCount = [&](const std::string& name) { return d.findArtByName(name).size(); };
  EXPECT_EQ(found("a"), std::vector<std::string>{"a"});
  EXPECT_EQ(found("e"), std::vector<std::string>{"e"});
  EXPECT_TRUE(found("nothing").empty());

  d.beginTransaction();
  d.setName(s.c, "a");  // now two: the group's a, then c, in document order
  const ArtHandle copy = d.duplicate(s.g, PaintOrder::kAbove, s.g);  // above the group: first
  d.endTransaction();
  const std::vector<ArtHandle> as = d.findArtByName("a");
  ASSERT_EQ(as.size(), 3u);
  EXPECT_EQ(d.parent(as[0]), copy);
  EXPECT_EQ(as[1], s.a);
  EXPECT_EQ(as[2], s.c);
  EXPECT_TRUE(found("c").empty());

  d.beginTransaction();
  d.dispose(s.g);
  d.setName(s.e, "renamed");
  d.endTransaction();
  EXPECT_EQ(foundCount("a"), 2u);
  EXPECT_EQ(foundCount("b"), 1u);  // the copy's
  EXPECT_TRUE(found("e").empty());
  EXPECT_EQ(found("renamed"), std::vector<std::string>{"renamed"});

  d.undo();
  EXPECT_EQ(foundCount("a"), 3u);
  EXPECT_EQ(foundCount("b"), 2u);
  EXPECT_EQ(found("e"), std::vector<std::string>{"e"});
  EXPECT_TRUE(found("renamed").empty());
  d.undo();
  EXPECT_EQ(d.findArtByName("a"), std::vector<ArtHandle>{s.a});
  EXPECT_EQ(found("c"), std::vector<std::string>{"c"});
  d.redo();
  d.redo();
  EXPECT_EQ(foundCount("a"), 2u);
  EXPECT_EQ(found("renamed"), std::vector<std::string>{"renamed"});

  // Many renames and deletions between lookups leave nothing behind that a lookup finds.
  std::vector<ArtHandle> many;
  for (int i = 0; i < 300; ++i) many.push_back(addPolygon(d, s.layer1, {{0, 0}, {1, 1}}, "n" + std::to_string(i % 3)));
  EXPECT_EQ(foundCount("n0"), 100u);
  for (int i = 0; i < 300; ++i) {
    if (i % 2) d.setName(many[static_cast<std::size_t>(i)], "odd");
    else d.dispose(many[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(foundCount("odd"), 150u);
  EXPECT_TRUE(found("n0").empty() && found("n1").empty() && found("n2").empty());

  const SymbolHandle symbol = d.newSymbol("shape");
  addPolygon(d, d.symbolArt(symbol), {{0, 0}, {1, 1}}, "in-symbol");
  const ArtHandle live = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnTop, s.layer1);
  addPolygon(d, d.editGroup(live), {{0, 0}, {1, 1}}, "in-plugin-art");
  EXPECT_TRUE(found("in-symbol").empty());
  EXPECT_TRUE(found("in-plugin-art").empty());
}

// Disposing a tree takes everything inside it (plain and named art, nested groups, plug-in art with
// its groups, art with effects and its live result, selected art) out of the document and out of
// its tables of selected art and art with effects; undoing gives back each of them in place.
TEST(Scale, DisposingATreeTakesAllInsideItAndUndoGivesItBack) {
  Document d;
  const ArtHandle layer = d.layers().front();
  const ArtHandle tree = addGroup(d, layer, "tree");
  std::vector<ArtHandle> inside;
  const auto plain = [&](ArtHandle container, double x) {
    const ArtHandle path = d.newArt(ArtType::kPath, PaintOrder::kInsideOnBottom, container);
    d.setSegments(path, {{{x, 0}, {x, 0}, {x, 0}, true}, {{x + 1, 1}, {x + 1, 1}, {x + 1, 1}, true}});
    inside.push_back(path);
    return path;
  };
  for (int i = 0; i < 3; ++i) plain(tree, i);
  inside.push_back(addPolygon(d, tree, {{0, 0}, {1, 1}}, "named"));
  const ArtHandle nested = addGroup(d, tree, "nested");
  inside.push_back(nested);
  select(d, plain(nested, 5));
  plain(nested, 6);
  const ArtHandle live = d.newArt(ArtType::kPluginArt, PaintOrder::kInsideOnBottom, tree);
  inside.push_back(live);
  plain(d.editGroup(live), 7);
  plain(d.resultGroup(live), 8);
  const ArtHandle styled = plain(tree, 9);
  d.setEffects(styled, {EffectInstance{"warp", {}}});
  inside.push_back(d.renewLiveResult(styled));
  plain(tree, 10);
  const ArtHandle outside = plain(layer, 11);
  inside.pop_back();
  const std::vector<ArtHandle> selectedBefore = d.selectedArt();
  ASSERT_EQ(selectedBefore.size(), 4u);  // the layer, the tree, the nested group and the path
  ASSERT_EQ(d.artWithEffects(), std::vector<ArtHandle>{styled});
  const std::string before = io::writeSvg(d);

  d.beginTransaction();
  d.dispose(tree);
  EXPECT_FALSE(d.isValid(tree));
  for (ArtHandle art : inside) EXPECT_FALSE(d.isValid(art));
  EXPECT_TRUE(d.selectedArt().empty());
  EXPECT_TRUE(d.artWithEffects().empty());
  EXPECT_EQ(d.children(layer), std::vector<ArtHandle>{outside});
  d.undoCurrentTransaction();
  for (ArtHandle art : inside) EXPECT_TRUE(d.isValid(art));
  EXPECT_EQ(d.selectedArt(), selectedBefore);
  EXPECT_EQ(d.artWithEffects(), std::vector<ArtHandle>{styled});
  EXPECT_TRUE(io::writeSvg(d) == before);
  d.endTransaction();
}

TEST(Scale, UndoAndRedoOfAnActionOnAHundredThousandPathsGiveBackEachState) {
  Document d;
  const ArtHandle layer = d.layers().front();
  std::vector<ArtHandle> paths;
  for (int i = 0; i < 100000; ++i)
    paths.push_back(addPolygon(d, layer, {{double(i), 0}, {double(i) + 1, 0}, {double(i), 1}}, "p" + std::to_string(i)));
  const std::string before = io::writeSvg(d);

  // Moves, stroke widths scaled with a move (paths share equal styles: each must keep its own),
  // a new fill on some, deletions and copies.
  d.beginTransaction();
  for (int i = 0; i < 100000; i += 3) d.transform(paths[i], sdk::RealMatrix{1, 0, 0, 1, 0, 5}, i % 2 ? 1 : 2);
  for (int i = 1; i < 100000; i += 3) d.dispose(paths[i]);
  PathStyle red = d.pathStyle(paths[2]);
  red.fill.color = ThreeColor{1, 0, 0};
  for (int i = 2; i < 100000; i += 30) d.setPathStyle(paths[i], red);
  for (int i = 2; i < 100000; i += 300) d.duplicate(paths[i], PaintOrder::kAbove, paths[i]);
  d.endTransaction();
  const std::string after = io::writeSvg(d);
  ASSERT_NE(after, before);

  d.undo();
  EXPECT_TRUE(io::writeSvg(d) == before);
  d.redo();
  EXPECT_TRUE(io::writeSvg(d) == after);
}

}  // namespace
}  // namespace host::doc
