// Headless runs report their failures where a script's caller looks: on standard error and in
// the exit code, never as a run that passed.
#include "program_run.h"

using namespace place;

namespace {

// The dictionary's problem goes to standard error as well as into the message box, and a run
// whose script ends before the message was answered ends with 1, as an answered one does.
TEST_F(ProgramTest, ADictionaryProblemIsOnStandardErrorAndAnUnansweredMessageEndsWithOne) {
  const std::filesystem::path dictionary = folder / "edict.qvd";
  const struct {
    const char* name;
    std::string content;  // empty: no file
    std::string problem;
  } cases[] = {
      {"missing", "", "Cannot open the dictionary " + dictionary.string() + ": "},
      {"cut short",
       std::string("\xFF\xFE"
                   "a\0 \0[\0b\0]\0 \0/\0c\0/\0\r\0\n\0",
                   24),
       "The dictionary " + dictionary.string() + " is damaged: it "},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dictionary);
    if (!c.content.empty()) std::ofstream(dictionary, std::ios::binary) << c.content;
    for (const char* script : {"print-windows\n", "print-windows\nkey RETURN\n"}) {
      SCOPED_TRACE(std::string(c.name) + ", script " + script);
      const ProgramRun result = run(script);
      EXPECT_EQ(result.exitCode, 1) << result.err;
      EXPECT_NE(windowLine(result.out, "MyMessageBox"), "") << result.out;
      EXPECT_EQ(result.err.rfind("qvdict: " + c.problem, 0), 0u) << result.err;
    }
  }
}

// A script that cannot be read (a folder) and an events file that cannot be written (a full
// device) end the run with a message and 2; nothing passes for a run that did its work.
TEST_F(ProgramTest, AnUnreadableScriptOrAnUnwritableEventsFileFailsTheRun) {
  std::filesystem::create_directory(folder / "a-folder");
  const struct {
    const char* name;
    std::string command;
    std::string message;
  } cases[] = {
      {"a folder as the script",
       std::string(QVDICT_PROGRAM) + " --headless --install-dir " + folder.string() + " --script " +
           (folder / "a-folder").string(),
       "cannot read the script " + (folder / "a-folder").string()},
      {"a full device as the events file",
       // The EDICT link opens its help page: one event to write.
       std::string("printf 'tap ") + kEdictLink + "\\nprint-windows\\n' | " + QVDICT_PROGRAM +
           " --headless --install-dir " + folder.string() + " --events /dev/full --script -",
       "qvdict: cannot write the events file /dev/full: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = std::system(
        (c.command + " > " + (folder / "run.out").string() + " 2> " + (folder / "run.err").string())
            .c_str());
    const ProgramRun result = resultOf(status, "run");
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << "nothing ran after the failure";
  }
}

}  // namespace
