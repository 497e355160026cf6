#include "platform/host/annotators.h"

#include <nlohmann/json.hpp>

namespace host {

std::vector<sdk::AnnotatorHandle> Annotators::active() const {
  std::vector<sdk::AnnotatorHandle> handles;
  for (const AnnotatorRecord& record : records_)
    if (record.active) handles.push_back(records_.handleOf(record));
  return handles;
}

nlohmann::json Annotators::toJson() const {
  nlohmann::json annotators = nlohmann::json::array();
  for (const AnnotatorRecord& record : records_) annotators.push_back({{"name", record.name}, {"active", record.active}});
  return annotators;
}

}  // namespace host
