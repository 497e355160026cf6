/*
 * Answers the host's dialogs from scripted queues and logs each dialog with its answer. A question
 * takes the first queued answer, then the default answer, then the question's default button.
 * Text, folder and colour dialogs each have their own queue, where an empty queue means the
 * proposed text or Cancel. askRemembered sits in front of askQuestion: it answers from the
 * remembered keys without asking, and decides whether the answer it gets is kept.
 */
#include "platform/host/alerts.h"

#include "platform/host/io/files.h"

namespace host {

// Each answer carries its own copy of `misfit`, so answers queued by different calls keep their
// own handlers.
void Alerts::queueAnswers(const std::vector<std::string>& answers, const Misfit& misfit) {
  for (const std::string& answer : answers) answers_.push_back({answer, misfit});
}

void Alerts::showAlert(std::string kind, std::string text) {
  log_.push_back({std::move(kind), std::move(text), {}});
  if (shown_) shown_(log_.back());
}

// A remembered answer returns at once: nothing is logged and no queued answer is used up.
std::optional<bool> Alerts::askRemembered(std::string kind, std::string text, const std::string& key,
                                          const std::string& yes, const std::string& no, bool yesIsDefault) {
  if (auto it = remembered_.find(key); it != remembered_.end()) return it->second;
  // A tick needs more than "!" alone: "ok!" is ticked and stripped to "ok", while "!" stays the
  // answer as it is; with an empty queue nothing is ticked.
  const bool ticked = !answers_.empty() && answers_.front().text.size() > 1 && answers_.front().text.back() == '!';
  if (ticked) answers_.front().text.pop_back();
  const std::optional<bool> answer = askQuestion(std::move(kind), std::move(text), yes, no, yesIsDefault);
  // Only an answer that fit the question is remembered; a misfit leaves the key unset.
  if (ticked && answer) remembered_[key] = *answer;
  return answer;
}

std::optional<bool> Alerts::askQuestion(std::string kind, std::string text, const std::string& yes,
                                        const std::string& no, bool yesIsDefault) {
  std::string answer = defaultAnswer_;
  Misfit misfit;
  if (!answers_.empty()) {
    answer = std::move(answers_.front().text);
    misfit = std::move(answers_.front().misfit);
    answers_.pop_front();
  }
  // For example, with an empty default answer and an empty queue, a question whose yesIsDefault is
  // true is answered `yes`.
  if (answer.empty()) answer = yesIsDefault ? yes : no;
  log_.push_back({std::move(kind), std::move(text), answer});
  // The callback sees the record before any misfit handler runs.
  if (shown_) shown_(log_.back());
  if (answer != yes && answer != no) {
    if (misfit) misfit(answer, yes, no);
    return std::nullopt;
  }
  return answer == yes;
}

std::optional<std::string> Alerts::askText(const std::string& message, const std::string& proposed,
                                           const std::function<std::string(const std::string&)>& field) {
  std::optional<std::string> text = proposed;
  if (!texts_.empty()) {
    text = std::move(texts_.front());
    texts_.pop_front();
  }
  // A queued nothing means Cancel and skips `field`; otherwise the queued text, or the proposed
  // one, passes through `field`.
  if (text) text = field(*text);
  log_.push_back({"text input", message + "\n" + proposed, text.value_or("cancel")});
  return text;
}

std::optional<std::string> Alerts::askFolder(const std::string& prompt) {
  std::optional<std::string> folder;
  if (!folders_.empty()) {
    folder = std::move(folders_.front());
    folders_.pop_front();
  }
  log_.push_back({"folder", prompt, folder.value_or("cancel")});
  return folder;
}

std::optional<std::vector<double>> Alerts::askColor(const std::string& model, const std::vector<double>& start) {
  std::optional<std::vector<double>> color;
  if (!colors_.empty()) {
    color = std::move(colors_.front());
    colors_.pop_front();
  }
  // A queued colour with another number of channels than `start`, such as three for a gray picker,
  // is logged and returned as Cancel.
  if (color && color->size() != start.size()) color.reset();
  auto text = [](const std::vector<double>& channels) {
    std::string out;
    for (double c : channels) {
      if (!out.empty()) out += ' ';
      out += io::formatNumber(c);
    }
    return out;
  };
  log_.push_back({"colour picker", model + " " + text(start), color ? text(*color) : "cancel"});
  return color;
}

}  // namespace host
