/*
 * Implements the annotator suite: it adds a named annotator through the plug-in's host, switches a
 * known annotator on or off by handle, and passes an invalidated rectangle on to the host's
 * annotator store.
 */
#include "platform/host/suites/annotator.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode addAnnotator(sdk::PluginRef self, const char* name, sdk::AnnotatorHandle* annotator) {
  HostApp* app = hostOfPlugin(self);
  // A missing host, name or out handle is kBadParameter, and in those cases nothing is added.
  if (app == nullptr || name == nullptr || annotator == nullptr) return sdk::kBadParameter;
  *annotator = app->annotators().add(name);
  return sdk::kNoError;
}

sdk::ErrorCode setAnnotatorActive(sdk::AnnotatorHandle annotator, bool active) {
  HostApp* app = HostApp::current();
  AnnotatorRecord* record = app == nullptr ? nullptr : app->annotators().find(annotator);
  // No host and an unknown handle both give kBadHandle.
  if (record == nullptr) return sdk::kBadHandle;
  record->active = active;
  return sdk::kNoError;
}

sdk::ErrorCode invalidAnnotationRect(sdk::ViewHandle view, const sdk::IntRect* rect) {
  HostApp* app = HostApp::current();
  if (app == nullptr || rect == nullptr) return sdk::kBadParameter;
  app->annotators().invalidate(*rect);
  return sdk::kNoError;
}

constexpr sdk::AnnotatorSuite kAnnotatorSuite{addAnnotator, setAnnotatorActive, invalidAnnotationRect};

}  // namespace

const sdk::AnnotatorSuite& annotatorSuiteTable() { return kAnnotatorSuite; }

}  // namespace host
