// Runs the built kaleidon-host as a user runs it: a scenario script in a fresh folder of the
// test's own, with the exit status and what the run wrote to stdout and stderr.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kaleidon::testing {

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// `text` in single quotes, as the shell and the host's scripts read it.
inline std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The line kaleidon-host prints on the standard error as the plug-in shows an alert or asks a
// question (`answer`: the answer it got).
inline std::string AlertLine(const std::string& kind, const std::string& text, const std::string& answer = "") {
  return "alert (" + kind + (answer.empty() ? "" : ", answered " + answer) + "): " + text + "\n";
}

struct HostOutcome {
  int status = -1;
  std::string output;
  std::string errors;
};

// Each test gets an empty folder, removed after it, to run kaleidon-host in.
class HostScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaleidon-host-script-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Saves `script` in the folder as `scriptName` and runs kaleidon-host there with `options` on it;
  // the name "-" hands the script over on standard input. The captured streams leave no file behind.
  HostOutcome run(const std::string& script, const std::string& options = "",
                  const std::string& scriptName = "script.kal") const {
    static const std::filesystem::path host = std::filesystem::path(KALEIDON_BUILD_BIN) / "kaleidon-host";
    WriteText(dir_ / scriptName, script);
    const std::string input = scriptName == "-" ? "- < " + ShellQuoted((dir_ / "-").string()) : ShellQuoted(scriptName);
    const std::string command = "cd " + ShellQuoted(dir_.string()) + " && " + launcher_ + ShellQuoted(host.string()) + " " +
                                options + " " + input + " > output.txt 2> errors.txt";
    const int raw = std::system(command.c_str());
    HostOutcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("output.txt"), read("errors.txt")};
    std::filesystem::remove(dir_ / "output.txt");
    std::filesystem::remove(dir_ / "errors.txt");
    return outcome;
  }

  // A file in the folder (or anywhere, given a full path).
  std::string read(const std::filesystem::path& file) const { return ReadText(dir_ / file); }
  void write(const std::filesystem::path& file, const std::string& text) const { WriteText(dir_ / file, text); }
  const std::filesystem::path& dir() const { return dir_; }

  // Shell commands run before kaleidon-host in the same shell, ending with "; " (limits: "ulimit -v
  // 300000; ").
  std::string launcher_;

 private:
  std::filesystem::path dir_;
};

}  // namespace kaleidon::testing
