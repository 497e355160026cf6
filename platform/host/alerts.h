// The host's alerts and questions: the answers a script gives (a queue, then a default) and the log
// of everything shown, with its kind and exact text.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct AlertRecord {
  std::string kind;    // "error", "warning", "yes/no", "ok/cancel", "text input", "folder" or "colour picker"
  std::string text;    // UTF-8, exactly as shown
  std::string answer;  // a question's answer ("yes", "no", "ok", "cancel"), the text typed or the
                       // folder chosen ("cancel" when cancelled); empty for an alert
};

class Alerts {
 public:
  // What a queued answer does when the question it meets takes neither of its answers: told the
  // answer and the question's two ("yes", "no").
  using Misfit = std::function<void(const std::string& answer, const std::string& yes, const std::string& no)>;
  // Answers for the coming questions, in order; each question takes the first. One that fits the
  // question neither way answers it nothing (the asker gets an error) and calls `misfit`.
  void queueAnswers(const std::vector<std::string>& answers, const Misfit& misfit = {});
  // The answer once the queue is empty; empty means the question's default button.
  void setDefaultAnswer(std::string answer) { defaultAnswer_ = std::move(answer); }

  // Called with each alert and question as it is shown (a question with its answer), as the user
  // sees it come up; a command-line host prints them.
  using Shown = std::function<void(const AlertRecord&)>;
  void setShown(Shown shown) { shown_ = std::move(shown); }

  void showAlert(std::string kind, std::string text);
  // Logs the question and answers it: true for `yes` ("yes" or "ok"), false for `no`, nothing for
  // a scripted answer that is neither (logged as given).
  std::optional<bool> askQuestion(std::string kind, std::string text, const std::string& yes, const std::string& no,
                   bool yesIsDefault);

  // A question with a "don't show again" box: an answer remembered under `key` is given without
  // asking; a scripted answer with a trailing "!" ("ok!") ticks the box and is remembered.
  std::optional<bool> askRemembered(std::string kind, std::string text, const std::string& key, const std::string& yes,
                                    const std::string& no, bool yesIsDefault);
  // The answers kept under their keys (the host's "DontShowWarningAgain" preferences).
  void rememberAnswer(const std::string& key, bool answer) { remembered_[key] = answer; }
  const std::map<std::string, bool>& rememberedAnswers() const { return remembered_; }

  // What the user types into the coming text-input dialogs and which folders the coming folder
  // choosers get, in order; nothing stands for Cancel.
  void queueTextAnswer(std::optional<std::string> text) { texts_.push_back(std::move(text)); }
  void queueFolderAnswer(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }
  // Answers the queued text as the dialog's field takes it (`field` makes typed bytes the field's
  // text); with none queued the user takes the proposed text. Logs the dialog (its message and the
  // proposed text) and the answer.
  std::optional<std::string> askText(const std::string& message, const std::string& proposed,
                                     const std::function<std::string(const std::string&)>& field);
  // Logs the folder chooser and answers the queued folder; with none queued the user cancels.
  std::optional<std::string> askFolder(const std::string& prompt);

  // The colours the coming colour pickers get, as channel values 0..1 (one for gray, three for
  // RGB, four for CMYK); nothing stands for Cancel.
  void queueColorAnswer(std::optional<std::vector<double>> channels) { colors_.push_back(std::move(channels)); }
  // Logs the picker ("colour picker", its model and starting channels) and answers the queued
  // channels when there are as many as the model has; otherwise, or with none queued, the user cancels.
  std::optional<std::vector<double>> askColor(const std::string& model, const std::vector<double>& start);

  const std::vector<AlertRecord>& log() const { return log_; }

 private:
  std::deque<std::optional<std::string>> texts_;
  std::deque<std::optional<std::string>> folders_;
  std::deque<std::optional<std::vector<double>>> colors_;
  struct QueuedAnswer {
    std::string text;
    Misfit misfit;
  };
  std::deque<QueuedAnswer> answers_;
  std::string defaultAnswer_;
  std::vector<AlertRecord> log_;
  Shown shown_;
  std::map<std::string, bool> remembered_;
};

}  // namespace host
