// The program's start on the device: options, set-up, WinMain, and the end of the run.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "platform/device/desktop_scale.h"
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

// Declared here rather than in a header. deviceMain calls it after the headless script runner is
// made and before registerDeviceScriptCommands.
void registerBuiltInScriptCommands();

namespace {

// The exit code of a scripted run that did not run its script because another copy runs.
constexpr int kOtherCopyRunsCode = 3;

// Filled only by parseOptions. The defaults, a 240 x 320 screen at scale 0, stand unless --screen
// or --scale are given.
struct DeviceOptions {
  bool headless = false;
  // Set only together with `headless`: parseOptions refuses --script without --headless.
  std::optional<std::string> script;
  int width = 240;
  int height = 320;
  std::vector<std::string> hiddenFonts;
  std::optional<std::string> installDirectory;
  double scale = 0;  // 0: fitted to the desktop (headless: 1)
  std::optional<std::string> eventsFile;
  std::u16string programArguments;  // the program's own options, handed to it as its command line
  std::vector<std::string> words;   // the words to look up, handed to the program after "--"
};

// Options the device passes on to the program without looking at them.
bool isProgramOption(std::string_view option) {
  // These are appended to programArguments in the order given, one blank between them, so "--full
  // --clipboard" reaches the program as typed.
  return option == "--full" || option == "--classic" || option == "--selection" ||
         option == "--clipboard";
}

// The program's command line: its options, then "--" and the words when there are any (the
// words are the program's to read: they go as they came, one blank between them).
std::u16string programCommandLine(const DeviceOptions& options) {
  std::u16string line = options.programArguments;
  if (options.words.empty()) return line;
  // A blank separates the options from "--" only when there are options. Options {"--full"} and
  // words {"neko", "inu"} give "--full -- neko inu", while the words alone give "-- neko inu".
  if (!line.empty()) line += u' ';
  line += u"--";
  for (const std::string& word : options.words) line += u' ' + fromUtf8(word);
  return line;
}

// The whole text must be the number. "12a" stops early, "" and "x" fail to parse, an int overflow
// is an error, and "0" or "-3" parse but are not positive. On failure the caller still returns a
// complaint, so a value left in `value` is never used.
bool parsePositive(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// The largest screen side --screen takes: a screen is allocated whole (4 bytes a pixel), and
// 8192 x 8192 is already 256 MiB.
constexpr int kMaxScreenSide = 8192;
// A scale factor: a decimal number of at least 1 ("3", "2.5").
bool parseScale(std::string_view text, double& value) {
  // Only digits and dots pass, so signs, exponents, "inf" and blanks are refused before parsing.
  // "1..2" parses only "1." and fails the end check, and "0.5" fails the lower bound. There is no
  // upper bound here.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return false;
  return error == std::errc() && end == text.data() + text.size() && value >= 1.0;
}

// Splits at the first 'x': "240x320" gives 240 and 320. "240X320" has no 'x', and "240x320x1"
// leaves "320x1" for the height, which fails.
bool parseSize(const std::string& text, int& width, int& height) {
  std::size_t x = text.find('x');
  return x != std::string::npos && parsePositive(std::string_view(text).substr(0, x), width) &&
         parsePositive(std::string_view(text).substr(x + 1), height);
}

// Shared by parseOptions and answerInformationRequest, so that both skip the same arguments as
// values.
bool takesValue(std::string_view option) {
  return option == "--script" || option == "--screen" || option == "--without-font" ||
         option == "--install-dir" || option == "--scale" || option == "--events";
}

// Fills `options`; an empty result means success, otherwise the complaint.
std::string parseOptions(int argc, char** argv, DeviceOptions& options) {
  // Set by "--": every later argument is a word, even one beginning with '-'.
  bool wordsOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // Advances `i` past the value, so a value such as "--script -" is never read as an option of
    // its own. It gives nothing when the option is the last argument.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    // Words to look up: anything not an option, and everything after "--".
    if (wordsOnly || option.empty() || option[0] != '-') {
      options.words.push_back(option);
      continue;
    }
    if (option == "--") {
      wordsOnly = true;
      continue;
    }
    if (option == "--headless") {
      options.headless = true;
      continue;
    }
    if (isProgramOption(option)) {
      if (!options.programArguments.empty()) options.programArguments += u' ';
      options.programArguments += fromUtf8(option);
      continue;
    }
    // Every option not recognised above must take a value; any other leading-dash argument ends
    // parsing with a complaint.
    if (!takesValue(option)) return "unknown option " + option;
    std::optional<std::string> argument = value();
    if (!argument) return option + " needs a value";
    if (option == "--script") {
      options.script = *argument;
    } else if (option == "--screen") {
      if (!parseSize(*argument, options.width, options.height))
        return "--screen wants WIDTHxHEIGHT, not " + *argument;
      // Checked after parsing, so "8193x100" is refused here while "8192x8192" passes.
      if (options.width > kMaxScreenSide || options.height > kMaxScreenSide)
        return "--screen takes at most " + std::to_string(kMaxScreenSide) + " pixels a side, not " +
               *argument;
    } else if (option == "--without-font") {
      // Repeatable: each --without-font adds a face. For --script, --install-dir, --events and
      // --scale, the last one given wins.
      options.hiddenFonts.push_back(*argument);
    } else if (option == "--install-dir") {
      options.installDirectory = *argument;
    } else if (option == "--events") {
      options.eventsFile = *argument;
    } else if (!parseScale(*argument, options.scale)) {
      return "--scale wants a number from 1 up (such as 2 or 2.5), not " + *argument;
    }
  }
  // A headless run without a script is allowed; only the reverse is refused.
  if (options.script && !options.headless) return "--script needs --headless";
  return {};
}

constexpr const char* kUsage =
    "usage: qvdict [--full|--classic] [--scale F] [--screen WxH] [--without-font NAME]\n"
    "              [--install-dir DIR] [--selection|--clipboard] [--] [WORD...]\n"
    "       qvdict --headless [--script FILE|-] [--events FILE] [other options]\n"
    "       qvdict --help | --version\n";

// Printed after kUsage by --help; the exit codes listed here are those deviceMain returns or hands
// to deviceEndRun.
constexpr const char* kHelp =
    "A Japanese-English pocket dictionary: type English, kana, kanji or romaji, get the word.\n"
    "\n"
    "Options:\n"
    "  --full               search the full dictionary (every EDICT word) in this run\n"
    "  --classic            search the 19974 common words, as the handheld did, in this run\n"
    "                       (Options > Full Dictionary sets what later runs begin with)\n"
    "  WORD...              look the words up: in the copy already running (brought to the\n"
    "                       front), or in this one if none runs (after --, words may begin\n"
    "                       with -)\n"
    "  --selection          look up the text selected in any program (the X primary\n"
    "                       selection); nothing selected opens the program without a search\n"
    "  --clipboard          look up the text on the clipboard, the same way\n"
    "  --scale F            draw the 240 x 320 screen F times larger, sharp at any factor from\n"
    "                       1 to 10 (2.5 too); the window can be resized and the factor follows\n"
    "                       it (default: the largest factor, in steps of 0.5, that fits the\n"
    "                       desktop comfortably). Headless, screenshots have F times the pixels\n"
    "                       while script coordinates stay those of the 240 x 320 screen\n"
    "  --screen WxH         another screen size, at most 8192 a side (the program asks\n"
    "                       before it starts on it)\n"
    "  --without-font NAME  act as if the font NAME were not installed\n"
    "  --install-dir DIR    run as if the program were installed in DIR (its files are read\n"
    "                       from there and its options file is kept there)\n"
    "  --headless           no window: a virtual device, driven by a script\n"
    "  --script FILE        the script of a headless run, one command a line (- reads standard\n"
    "                       input); the run ends with the script, code 0, or with the program\n"
    "  --events FILE        also write every page opened and sound played to FILE\n"
    "  --help, --version    print this text or the version, and end\n"
    "\n"
    "Script commands (screen coordinates):\n"
    "  tap X Y | down X Y | move X Y | up X Y | hold X Y   the pen (move alone: a hover)\n"
    "  middle X Y           the middle mouse button clicked at a point\n"
    "  wheel X Y CLICKS     the mouse wheel over a point, negative CLICKS up\n"
    "  key NAME             RETURN UP DOWN LEFT RIGHT BACK DELETE TAB ESCAPE HOME END PRIOR\n"
    "                       NEXT F10 ALT+letter, SHIFT+NAME\n"
    "  type TEXT            the rest of the line, as the input method sends it\n"
    "  wait MS              let virtual time pass\n"
    "  shot FILE.png        write the screen as a PNG\n"
    "  menu ID              choose a menu item as a person would\n"
    "  print-windows | print-clipboard | print-events | print-gdi-objects\n"
    "  clipboard TEXT       put TEXT on the clipboard\n"
    "  selection TEXT       select TEXT as another program would (the primary selection)\n"
    "  wait-for-file PATH   wait in real time until PATH exists\n"
    "  A malformed line ends the run with code 2.\n"
    "\n"
    "Files:\n"
    "  The dictionaries (edict.qvd; edict-full.qvd and its index), the art (ag.dll, picmain.dll), "
    "the sounds (res/) and the\n"
    "  help pages (help/) are read from the program's folder: beside the program in a portable\n"
    "  copy, PREFIX/share/qvdict/ in an installed one. The options file qvdict.opt is kept\n"
    "  beside them in a portable copy whose folder can be written; otherwise, and always in an\n"
    "  installed copy, in $XDG_CONFIG_HOME/qvdict/ (default ~/.config/qvdict/), and\n"
    "  qvdict.settings (whether Full Dictionary is on) beside it.\n"
    "\n"
    "Exit codes: 0; 1: the dictionary cannot be read (also when a script ends while that\n"
    "  message waits) or there is no display; 2: a usage error, a script that cannot be read, a\n"
    "  malformed script line or an output file that cannot be written; 3: a headless run found\n"
    "  another copy started from the same folder, brought it to the front and ran nothing of\n"
    "  its script.\n";

// --help and --version (anywhere but as another option's value) answer without starting the
// program; the result is the exit code then.
std::optional<int> answerInformationRequest(int argc, char** argv) {
  // Runs before parseOptions, so --help or --version answers even when other arguments would be
  // refused.
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage << "\n" << kHelp;
      return 0;
    }
    if (option == "--version") {
      std::cout << "qvdict " << QVDICT_VERSION << "\n";
      return 0;
    }
    // Skips an option's value. "--script --help" takes "--help" as the script's file name and does
    // not print help.
    if (takesValue(option)) ++i;
  }
  return std::nullopt;
}

}  // namespace

// The order matters. Usage errors (2) come before anything starts. The script and the events file
// are checked before a window opens. The backend must exist before deviceSetUp learns the fitted
// scale, and the exit hook is in place before WinMain runs.
int deviceMain(int argc, char** argv) {
  if (std::optional<int> code = answerInformationRequest(argc, argv)) return *code;
  DeviceOptions options;
  if (std::string complaint = parseOptions(argc, argv, options); !complaint.empty()) {
    std::cerr << "qvdict: " << complaint << "\n" << kUsage << "(qvdict --help tells more)\n";
    return 2;
  }
  std::vector<std::string> lines;
  // The whole script is read before any window or device state exists, so an unreadable file costs
  // nothing.
  if (options.script && !loadScript(*options.script, lines)) {
    std::cerr << "cannot read the script " << *options.script << "\n";
    return 2;
  }
  if (options.eventsFile && !deviceMirrorShellEvents(*options.eventsFile)) {
    std::cerr << "cannot write the events file " << *options.eventsFile << "\n";
    return 2;
  }

  // Only a headless run with an explicit --scale is bounded here, and the note says what was
  // changed. A scale left at 0 becomes 1 below.
  if (options.headless && options.scale > 0) {
    std::string note;
    options.scale = boundScale(options.width, options.height, options.scale, &note);
    if (!note.empty()) std::cerr << note << "\n";
  }

  std::unique_ptr<SdlBackend> desktop;
  if (!options.headless) {
    std::string problem;
    // A scale of 0 asks the backend to fit the picture to the desktop.
    desktop = openSdlBackend(options.width, options.height, options.scale, &problem);
    if (!desktop) {
      std::cerr << "qvdict: no display found (" << problem << ").\n"
                << "To run without a window, give it a script: qvdict --headless --script FILE "
                   "(see README).\n";
      return 1;
    }
  }

  // The backend's own scale replaces the option, whether it was 0 (fitted) or given.
  if (desktop) options.scale = desktop->scale;  // as fitted to the desktop
  // A headless run without --scale still has 0 here, and std::max makes it 1.
  deviceSetUp(DeviceSetup{options.width, options.height, std::max(options.scale, 1.0)});
  if (desktop) {
    // The backend is handed to the device before the shell hooks are installed; the hooks' header
    // asks for SDL to have been started first.
    deviceUseBackend(std::move(desktop));
    installDesktopShellHooks();
  }
  Machine& m = machine();
  m.running = true;
  // However the run ends (end of script, WinMain returning, the program's process exit), the
  // backend is released first.
  deviceAtExit(releaseBackend);
  if (options.script) {
    // Not null here: a script implies --headless, so the device was set up with a headless
    // backend.
    HeadlessBackend* headless = device().headless;
    headless->script = std::make_unique<ScriptRunner>();
    headless->script->lines = std::move(lines);
  }
  registerBuiltInScriptCommands();
  registerDeviceScriptCommands();
  // The UTF-16 temporary lives until the end of this statement, so c_str stays valid for the call.
  for (const std::string& face : options.hiddenFonts) deviceHideFont(fromUtf8(face).c_str());
  if (options.installDirectory) deviceSetInstallDirectory(*options.installDirectory);

  // Static, so the buffer whose pointer WinMain receives outlives this function's frame. WinMain
  // takes a writable pointer, which data() gives on a non-const string.
  static std::u16string commandLine;
  commandLine = programCommandLine(options);
  int code = WinMain(deviceProgramInstance(), nullptr, commandLine.data(), SW_SHOW);
  // A script that never started, while the program last raised another copy, means WinMain ended
  // at once on that copy's behalf.
  if (options.script && !device().headless->script->started()) {
    const InstanceContactReport contact = deviceLastInstanceContact();
    if (contact.contact == InstanceContact::Raised) {
      // The program ended at once in favour of another copy: nothing of the script happened,
      // which a scripted run must not pass off as success.
      std::cerr << "qvdict: another copy (process " << contact.pid << ") runs from "
                << std::filesystem::path(deviceProgramPath()).parent_path().string()
                << "; it was brought to the front and the script "
                << (*options.script == "-" ? "on standard input" : *options.script)
                << " was not run\n";
      // Exit code 3, as the help text lists, instead of the program's code, which would read as
      // success.
      deviceEndRun(kOtherCopyRunsCode);
    }
  }
  // Otherwise the run ends with WinMain's own result.
  deviceEndRun(code);
}
