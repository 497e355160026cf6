// The host application object: one at a time, reachable by the suites, and its deferred work.
#include "platform/host/app.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HostApp, OneRunsAtATime) {
  EXPECT_EQ(host::HostApp::current(), nullptr);
  {
    host::HostApp app{host::HostOptions{}};
    EXPECT_EQ(host::HostApp::current(), &app);
    EXPECT_THROW(host::HostApp{host::HostOptions{}}, std::logic_error);
    EXPECT_EQ(host::HostApp::current(), &app);
  }
  EXPECT_EQ(host::HostApp::current(), nullptr);
}

TEST(HostApp, WithoutAPluginWorkIsNotDeferredAndMessagesAreRefused) {
  host::HostApp app{host::HostOptions{}};
  int runs = 0;
  app.deferUntilPluginReturns([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  sdk::MessageHeader header;
  EXPECT_THROW(app.sendMessage("AI Menu", "AI Go", header), std::logic_error);
  EXPECT_THROW(app.startup(), std::logic_error);
}

}  // namespace
