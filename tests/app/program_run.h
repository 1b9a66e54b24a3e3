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

#include "png_file.h"

// Places on the screen (the main window's client y + 26 for the navigation bar).
namespace place {
inline constexpr const char* kFirstRow = "60 225";
inline constexpr const char* kSecondRow = "60 240";
inline constexpr const char* kThirdRow = "60 255";
inline constexpr const char* kSearchButton = "198 180";
inline constexpr const char* kEdictLink = "170 197";
inline constexpr const char* kPrevious = "198 148";
inline constexpr const char* kNext = "216 148";
// The Previous and Next buttons' rectangles: left, top, right, bottom.
inline constexpr int kPreviousRect[4] = {189, 141, 207, 156};
inline constexpr int kNextRect[4] = {207, 141, 225, 156};
}  // namespace place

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
    for (const char* name : {"res", "help"})
      std::filesystem::create_directory_symlink(install / name, folder / name);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The command line of a run: the script goes to NAME.txt, standard output and error to
  // NAME.out and NAME.err; options go before the script (--screen, --without-font ...).
  std::string commandFor(const std::string& script, const std::string& options,
                         const std::string& name) const {
    std::ofstream(folder / (name + ".txt")) << script;
    return std::string(QVDICT_PROGRAM) + " --headless --install-dir " + folder.string() + " " +
           options + " --script " + (folder / (name + ".txt")).string() + " > " +
           (folder / (name + ".out")).string() + " 2> " + (folder / (name + ".err")).string();
  }

  ProgramRun run(const std::string& script, const std::string& options = "",
                 const std::string& name = "run") const {
    const int status = std::system(commandFor(script, options, name).c_str());
    return resultOf(status, name);
  }

  ProgramRun resultOf(int status, const std::string& name) const {
    ProgramRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(folder / (name + ".out"));
    result.err = readText(folder / (name + ".err"));
    return result;
  }

  // A run in the background: its process, to be finished with finish().
  pid_t start(const std::string& script, const std::string& name) const {
    const std::string command = commandFor(script, "", name);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }
  ProgramRun finish(pid_t pid, const std::string& name) const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return resultOf(status, name);
  }

  // Whether a background run has printed `text`, waiting up to 10 s for it.
  bool printed(const std::string& name, const std::string& text) const {
    for (int i = 0; i < 1000; ++i) {
      if (readText(folder / (name + ".out")).find(text) != std::string::npos) return true;
      ::usleep(10000);
    }
    return false;
  }

  // The pixels (0xRRGGBB, row by row) of the rectangle left, top to right, bottom (exclusive) of a
  // screenshot; empty when the file cannot be read.
  static std::vector<std::uint32_t> shotPixels(const std::filesystem::path& png, int left, int top,
                                               int right, int bottom) {
    PngPixels image;
    if (!readPng(png, image)) return {};
    std::vector<std::uint32_t> pixels;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) pixels.push_back(image.at(x, y));
    }
    return pixels;
  }

  static std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A script line that writes a screenshot into this test's folder.
  std::string shot(const std::string& name) const {
    return "shot " + (folder / name).string() + "\n";
  }
  std::vector<std::uint32_t> shotPixels(const std::string& name, const int (&rect)[4]) const {
    return shotPixels(folder / name, rect[0], rect[1], rect[2], rect[3]);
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
