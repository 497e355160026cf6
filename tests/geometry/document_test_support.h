// A host application with an open document whose art the geometry reaches through the host's own
// suite tables, and builders for the paths the tests put into it. Work blocks come from the
// geometry tests' failing-on-request block table, so every test also checks that nothing stays
// allocated.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "suites/host_suites.h"
#include "geometry_test_support.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/custom_color.h"
#include "platform/host/suites/document.h"
#include "platform/host/suites/path.h"
#include "platform/host/suites/path_style.h"

namespace kaleidon::testing {

namespace doc = host::doc;

class DocumentTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    app.setDocument(std::make_unique<doc::Document>());
    sArt = &host::artSuiteTable();
    sPath = &host::pathSuiteTable();
    sPathStyle = &host::pathStyleSuiteTable();
    sCustomColor = &host::customColorSuiteTable();
    sDocument = &host::documentSuiteTable();
  }
  void TearDown() override {
    GeometryTest::TearDown();
    sArt = nullptr;
    sPath = nullptr;
    sPathStyle = nullptr;
    sCustomColor = nullptr;
    sDocument = nullptr;
  }

  doc::Document& document() { return *app.document(); }
  sdk::ArtHandle layer() { return document().currentLayer(); }

  sdk::ArtHandle group(sdk::ArtHandle parent = nullptr) {
    return document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnBottom, parent);
  }
  sdk::ArtHandle compound(sdk::ArtHandle parent) {
    return document().newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnBottom, parent);
  }
  // A path below the parent's other children.
  sdk::ArtHandle path(sdk::ArtHandle parent, std::vector<sdk::PathSegment> segments, bool closed = false) {
    const sdk::ArtHandle art = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnBottom, parent);
    document().setSegments(art, std::move(segments));
    document().setClosed(art, closed);
    return art;
  }
  // A closed axis-aligned rectangle, counter-clockwise from its bottom-left corner.
  sdk::ArtHandle rectangle(sdk::ArtHandle parent, double left, double bottom, double right, double top) {
    return path(parent, {Corner(left, bottom), Corner(right, bottom), Corner(right, top), Corner(left, top)}, true);
  }

  host::HostApp app{host::HostOptions{}};
};

}  // namespace kaleidon::testing
