#include "platform/host/annotators.h"

namespace host {

nlohmann::json Annotators::toJson() const {
  nlohmann::json annotators = nlohmann::json::array();
  for (const AnnotatorRecord& record : records_) annotators.push_back({{"name", record.name}, {"active", record.active}});
  return annotators;
}

}  // namespace host
