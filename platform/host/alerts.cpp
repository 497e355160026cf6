#include "platform/host/alerts.h"

namespace host {

void Alerts::queueAnswers(const std::vector<std::string>& answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void Alerts::showAlert(std::string kind, std::string text) {
  log_.push_back({std::move(kind), std::move(text), {}});
}

std::optional<bool> Alerts::askQuestion(std::string kind, std::string text, const std::string& yes,
                                        const std::string& no, bool yesIsDefault) {
  std::string answer = defaultAnswer_;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  if (answer.empty()) answer = yesIsDefault ? yes : no;
  log_.push_back({std::move(kind), std::move(text), answer});
  if (answer != yes && answer != no) return std::nullopt;
  return answer == yes;
}

}  // namespace host
