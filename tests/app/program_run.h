// Runs the real program on the headless device from a script, in a fresh copy of the install
// folder, and reads what it printed, the files it left and its screenshots.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class ProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path folder;  // the install folder of this test's runs

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("qvdict-run-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path install = QVDICT_INSTALL_DIR;
    for (const char* name : {"edict.qvd", "ag.dll", "picmain.dll"}) {
      std::filesystem::create_symlink(install / name, folder / name);
    }
    for (const char* name : {"res", "help"}) std::filesystem::create_directory_symlink(install / name, folder / name);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The script is written to a file; options go before it (--screen, --without-font ...).
  ProgramRun run(const std::string& script, const std::string& options = "") const {
    std::ofstream(folder / "script.txt") << script;
    const std::string command = std::string(QVDICT_PROGRAM) + " --headless --install-dir " + folder.string() + " " +
                                options + " --script " + (folder / "script.txt").string() + " > " +
                                (folder / "out.txt").string() + " 2> " + (folder / "err.txt").string();
    const int status = std::system(command.c_str());
    ProgramRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(folder / "out.txt");
    result.err = readText(folder / "err.txt");
    return result;
  }

  static std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The print-windows line of the first window of that class, without its indentation.
  static std::string windowLine(const std::string& out, const std::string& className) {
    for (const std::string& line : linesOf(out)) {
      const std::size_t at = line.find("class=\"" + className + "\"");
      if (at != std::string::npos) return line.substr(at);
    }
    return {};
  }

  std::vector<std::int32_t> optionSlots() const {
    const std::string bytes = readText(folder / "qvdict.opt");
    std::vector<std::int32_t> slots(bytes.size() / 4);
    std::memcpy(slots.data(), bytes.data(), slots.size() * 4);
    return slots;
  }
};
