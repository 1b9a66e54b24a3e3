// The script command parser on arbitrary script text: every line is parsed with the device's and
// the shell's commands registered. A blank, comment or unknown line adds no steps, a command adds
// at least one, and one refused as malformed adds none. Steps are made, not run.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/device/device.h"
#include "platform/device/script.h"
#include "platform/device/script_runner.h"
#include "platform/shell/shell.h"

void registerBuiltInScriptCommands();

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  deviceSetUp();
  registerBuiltInScriptCommands();
  registerShellScriptCommands();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    ScriptSteps steps;
    const ScriptLine parsed = parseScriptLine(line, steps);
    fuzzCheck(parsed == ScriptLine::Command ? !steps.entries.empty() : steps.entries.empty(),
              "only a command adds steps, and a command adds at least one");
  }
  return 0;
}
