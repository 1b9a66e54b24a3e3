// The program's start on the device: options, set-up, WinMain, and the end of the run.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"
#include "platform/device/script_runner.h"
#include "platform/device/sdl_backend.h"
#include "platform/device/sdl_shell_hooks.h"
#include "platform/machine/machine_state.h"
#include "platform/shell/shell.h"
#include "platform/system/modules.h"
#include "platform/system/process.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

void registerBuiltInScriptCommands();

namespace {

struct DeviceOptions {
  bool headless = false;
  std::optional<std::string> script;
  int width = 240;
  int height = 320;
  std::vector<std::string> hiddenFonts;
  std::optional<std::string> installDirectory;
  int scale = 0;  // 0: fitted to the desktop
  std::optional<std::string> eventsFile;
};

bool parsePositive(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

bool parseSize(const std::string& text, int& width, int& height) {
  std::size_t x = text.find('x');
  return x != std::string::npos && parsePositive(std::string_view(text).substr(0, x), width) &&
         parsePositive(std::string_view(text).substr(x + 1), height);
}

// Fills `options`; an empty result means success, otherwise the complaint.
std::string parseOptions(int argc, char** argv, DeviceOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (option == "--headless") {
      options.headless = true;
      continue;
    }
    std::optional<std::string> argument = value();
    if (option != "--script" && option != "--screen" && option != "--without-font" &&
        option != "--install-dir" && option != "--scale" && option != "--events") {
      return "unknown option " + option;
    }
    if (!argument) return option + " needs a value";
    if (option == "--script") {
      options.script = *argument;
    } else if (option == "--screen") {
      if (!parseSize(*argument, options.width, options.height))
        return "--screen wants WIDTHxHEIGHT, not " + *argument;
    } else if (option == "--without-font") {
      options.hiddenFonts.push_back(*argument);
    } else if (option == "--install-dir") {
      options.installDirectory = *argument;
    } else if (option == "--events") {
      options.eventsFile = *argument;
    } else if (!parsePositive(*argument, options.scale)) {
      return "--scale wants a positive whole number, not " + *argument;
    }
  }
  if (options.script && !options.headless) return "--script needs --headless";
  return {};
}

constexpr const char* kUsage =
    "options: --headless [--script FILE|-] [--screen WxH] [--without-font NAME] [--install-dir "
    "DIR] [--scale N]\n"
    "         [--events FILE]\n";

}  // namespace

int deviceMain(int argc, char** argv) {
  DeviceOptions options;
  if (std::string complaint = parseOptions(argc, argv, options); !complaint.empty()) {
    std::cerr << complaint << "\n" << kUsage;
    return 2;
  }
  std::vector<std::string> lines;
  if (options.script && !loadScript(*options.script, lines)) {
    std::cerr << "cannot read the script " << *options.script << "\n";
    return 2;
  }
  if (options.eventsFile && !deviceMirrorShellEvents(*options.eventsFile)) {
    std::cerr << "cannot write the events file " << *options.eventsFile << "\n";
    return 2;
  }

  std::unique_ptr<SdlBackend> desktop;
  if (!options.headless) {
    std::string problem;
    desktop = openSdlBackend(options.width, options.height, options.scale, &problem);
    if (!desktop) {
      std::cerr << "qvdict: no display found (" << problem << ").\n"
                << "To run without a window, give it a script: qvdict --headless --script FILE "
                   "(see README).\n";
      return 1;
    }
  }

  deviceSetUp(DeviceSetup{options.width, options.height});
  if (desktop) {
    options.scale = desktop->scale;  // as fitted to the desktop
    deviceUseBackend(std::move(desktop));
    installDesktopShellHooks();
  }
  Machine& m = machine();
  m.running = true;
  // However the run ends (end of script, WinMain returning, the program's process exit), the
  // backend is released first.
  deviceAtExit(releaseBackend);
  m.scale = options.scale;
  if (options.script) {
    HeadlessBackend* headless = device().headless;
    headless->script = std::make_unique<ScriptRunner>();
    headless->script->lines = std::move(lines);
  }
  registerBuiltInScriptCommands();
  registerDeviceScriptCommands();
  for (const std::string& face : options.hiddenFonts) deviceHideFont(fromUtf8(face).c_str());
  if (options.installDirectory) deviceSetInstallDirectory(*options.installDirectory);

  static WCHAR commandLine[] = u"";
  int code = WinMain(deviceProgramInstance(), nullptr, commandLine, SW_SHOW);
  deviceEndRun(code);
}
