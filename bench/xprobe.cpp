// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the X server sees of a program, for bench/side_by_side.sh:
//   zelt_bench_xprobe map        prints "ready", then, at the first window
//                                mapped on the screen, the wall clock in
//                                microseconds since the epoch and the window
//   zelt_bench_xprobe icon WIN   prints how many bytes the window's
//                                _NET_WM_ICON property holds (0 when none)
// The display is $DISPLAY.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

int WaitForFirstMap(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  // Only now can no map be missed: the caller starts the program after this.
  std::cout << "ready" << std::endl;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify) continue;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::cout << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << ' ' << event.xmap.window
              << std::endl;
    return 0;
  }
}

int IconBytes(Display* display, Window window) {
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for nothing but the size: `after` then tells the whole length.
  const int status =
      XGetWindowProperty(display, window, icon, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  if (status != Success || type == None) {
    std::cout << 0 << std::endl;
    return 0;
  }
  std::cout << after << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "map" && !(mode == "icon" && argc > 2)) {
    std::cerr << "usage: zelt_bench_xprobe map | icon WINDOW\n";
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "zelt_bench_xprobe: cannot open the display\n";
    return 1;
  }
  const int rc = mode == "map" ? WaitForFirstMap(display)
                               : IconBytes(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  XCloseDisplay(display);
  return rc;
}
