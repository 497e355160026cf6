// A host with an empty document of its own, and art made in it through the art suite as the
// plug-in makes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/art.h"

class HostDocumentTest : public ::testing::Test {
 protected:
  HostDocumentTest() { app.setDocument(std::make_unique<host::doc::Document>()); }

  host::doc::Document& document() { return *app.document(); }
  sdk::ArtHandle newArt(int16_t type, int16_t order = sdk::kPlaceInsideOnTop, sdk::ArtHandle reference = nullptr) {
    sdk::ArtHandle out = nullptr;
    EXPECT_EQ(art.newArt(type, order, reference, &out), sdk::kNoError);
    return out;
  }

  host::HostApp app{host::HostOptions{}};
  const sdk::ArtSuite& art = host::artSuiteTable();
};
