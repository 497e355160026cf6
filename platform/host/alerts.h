// The host's alerts and questions: the answers a script gives (a queue, then a default) and the log
// of everything shown, with its kind and exact text.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct AlertRecord {
  std::string kind;    // "error", "warning", "yes/no" or "ok/cancel"
  std::string text;    // UTF-8, exactly as shown
  std::string answer;  // a question's answer ("yes", "no", "ok", "cancel"); empty for an alert
};

class Alerts {
 public:
  // Answers for the coming questions, in order; each question takes the first.
  void queueAnswers(const std::vector<std::string>& answers);
  // The answer once the queue is empty; empty means the question's default button.
  void setDefaultAnswer(std::string answer) { defaultAnswer_ = std::move(answer); }

  void showAlert(std::string kind, std::string text);
  // Logs the question and answers it: true for `yes` ("yes" or "ok"), false for `no`, nothing for
  // a scripted answer that is neither (logged as given).
  std::optional<bool> askQuestion(std::string kind, std::string text, const std::string& yes, const std::string& no,
                   bool yesIsDefault);

  const std::vector<AlertRecord>& log() const { return log_; }

 private:
  std::deque<std::string> answers_;
  std::string defaultAnswer_;
  std::vector<AlertRecord> log_;
};

}  // namespace host
