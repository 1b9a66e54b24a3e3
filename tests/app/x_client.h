// What a test sees of a program's window on an X server, as the window manager and the user's
// tools see it: the window a process opened, its title and icon, its pixels, and the window
// manager's close request.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// A property of `window` as 32-bit items (format 32 arrives as longs), empty when unset.
inline std::vector<unsigned long> longProperty(Display* display, Window window, const char* name,
                                               Atom type) {
  Atom property = XInternAtom(display, name, False);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    auto* longs = reinterpret_cast<unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return items;
}

inline std::string utf8Property(Display* display, Window window, const char* name) {
  Atom property = XInternAtom(display, name, False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, utf8, &actualType, &format,
                         &count, &after, &data) == Success &&
      data && format == 8) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

// The mapped top-level window of process `pid` (its _NET_WM_PID), waiting up to `limit` for it;
// None when it does not come.
inline Window windowOfProcess(Display* display, pid_t pid, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  do {
    Window root = DefaultRootWindow(display);
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && found == None; ++i) {
        std::vector<unsigned long> owner =
            longProperty(display, children[i], "_NET_WM_PID", XA_CARDINAL);
        XWindowAttributes attributes{};
        if (owner.size() == 1 && owner[0] == static_cast<unsigned long>(pid) &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
          found = children[i];
        }
      }
      if (children) XFree(children);
    }
    if (found != None) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return None;
}

// The window's pixels (0xRRGGBB) in the rectangle at x, y of size width x height; empty when
// they cannot be read.
inline std::vector<std::uint32_t> windowPixels(Display* display, Window window, int x, int y,
                                               int width, int height) {
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column)
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return pixels;
}

// What a window manager sends when the user clicks the close box: WM_DELETE_WINDOW of the
// WM_PROTOCOLS.
inline void askWindowToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// Holds an X selection (PRIMARY or CLIPBOARD) with a UTF-8 text, as a program where the user
// selected or copied it would, answering requests from a thread of its own until destroyed.
class SelectionOwner {
 public:
  SelectionOwner(const std::string& displayName, const char* selection, std::string text)
      : text_(std::move(text)) {
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    selection_ = XInternAtom(display_, selection, False);
    XSetSelectionOwner(display_, selection_, window_, CurrentTime);
    XSync(display_, False);
    owned_ = XGetSelectionOwner(display_, selection_) == window_;
    thread_ = std::thread([this] { serve(); });
  }
  ~SelectionOwner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
  }
  bool owned() const { return owned_; }

 private:
  void serve() {
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Atom targets = XInternAtom(display_, "TARGETS", False);
    while (!stop_) {
      if (!XPending(display_)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XSelectionEvent answer{};
      answer.type = SelectionNotify;
      answer.display = request.display;
      answer.requestor = request.requestor;
      answer.selection = request.selection;
      answer.target = request.target;
      answer.time = request.time;
      answer.property = request.property != None ? request.property : request.target;
      if (request.target == targets) {
        const Atom offered[] = {utf8, XA_STRING};
        XChangeProperty(display_, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
      } else if (request.target == utf8 || request.target == XA_STRING) {
        XChangeProperty(display_, request.requestor, answer.property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text_.data()),
                        static_cast<int>(text_.size()));
      } else {
        answer.property = None;
      }
      XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&answer));
      XFlush(display_);
    }
  }

  Display* display_ = nullptr;
  Window window_ = None;
  Atom selection_ = None;
  std::string text_;
  bool owned_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
