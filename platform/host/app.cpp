#include "platform/host/app.h"

#include "platform/host/doc/document.h"

namespace host {

HostApp::HostApp(HostOptions options) : options_(std::move(options)) {}
HostApp::~HostApp() = default;

void HostApp::setDocument(std::unique_ptr<doc::Document> document) { document_ = std::move(document); }

}  // namespace host
