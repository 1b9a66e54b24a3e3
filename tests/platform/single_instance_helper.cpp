// A small program for the single-instance tests, run as two processes:
//   single_instance_helper serve INSTALL_DIR   publishes a main window (another window is in
//       front), prints "ready", and waits up to 10 s for another copy to raise it: prints
//       "raised" and exits 0, or exits 1.
//   single_instance_helper find INSTALL_DIR    looks for that window like the program's start-up:
//       prints "absent" (exit 3), or raises it and prints "asked" (exit 0; 4 if that failed).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/device/device.h"
#include "platform/winapi.h"

namespace {

constexpr const WCHAR* kClass = u"SingleInstanceMain";
constexpr const WCHAR* kTitle = u"Japanese Dictionary";

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int serve() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClass;
  RegisterClassW(&windowClass);
  windowClass.lpszClassName = u"Other";
  RegisterClassW(&windowClass);
  HWND main =
      CreateWindowExW(0, kClass, kTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND other = CreateWindowExW(0, u"Other", u"In front", WS_VISIBLE, 0, 26, 100, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(other);
  if (GetForegroundWindow() != other) return 2;
  devicePublishInstanceWindow(main);
  std::puts("ready");
  std::fflush(stdout);
  for (int i = 0; i < 1000; ++i) {
    // The program's loop does this whenever its queue goes idle.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (GetForegroundWindow() == main) {
      std::puts("raised");
      std::fflush(stdout);
      return 0;
    }
    usleep(10000);
  }
  return 1;
}

int find() {
  HWND found = FindWindowW(kClass, kTitle);
  if (!found) {
    std::puts("absent");
    return 3;
  }
  BOOL asked =
      SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(found) | 1));
  std::puts(asked ? "asked" : "not asked");
  return asked ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  deviceSetUp();
  deviceSetInstallDirectory(argv[2]);
  if (std::strcmp(argv[1], "serve") == 0) return serve();
  if (std::strcmp(argv[1], "find") == 0) return find();
  return 64;
}
