// A running host without a plug-in, whose suite tables the core's code reaches directly through
// its module-level suite pointers.
#pragma once

#include <gtest/gtest.h>

#include "suites/host_suites.h"
#include "platform/host/app.h"
#include "platform/host/suites/basic.h"
#include "platform/host/suites/blocks.h"
#include "platform/host/suites/runtime.h"
#include "platform/host/suites/undo.h"
#include "platform/host/suites/unicode_string.h"
#include "platform/host/suites/user.h"

namespace kaleidon::testing {

class HostSuitesTest : public ::testing::Test {
 protected:
  HostSuitesTest() {
    sBasic = &host::basicSuiteTable();
    sBlocks = &host::blocksSuiteTable();
    sRuntime = &host::runtimeSuiteTable();
    sUndo = &host::undoSuiteTable();
    sUnicodeString = &host::unicodeStringSuiteTable();
    sUser = &host::userSuiteTable();
  }
  ~HostSuitesTest() override {
    sBasic = nullptr;
    sBlocks = nullptr;
    sRuntime = nullptr;
    sUndo = nullptr;
    sUnicodeString = nullptr;
    sUser = nullptr;
  }

  host::HostApp app{host::HostOptions{}};
};

}  // namespace kaleidon::testing
