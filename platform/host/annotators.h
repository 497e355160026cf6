// The annotators plug-ins added: each draws over the document view while it is active.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

struct AnnotatorRecord {
  std::string name;
  bool active = true;
};

class Annotators {
 public:
  sdk::AnnotatorHandle add(std::string name) { return records_.add({std::move(name), true}); }
  AnnotatorRecord* find(sdk::AnnotatorHandle annotator) { return records_.find(annotator); }
  nlohmann::json toJson() const;

 private:
  HandleRecords<AnnotatorRecord, sdk::AnnotatorHandle> records_;
};

}  // namespace host
