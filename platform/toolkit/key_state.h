// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own view of the keyboard, by the virtual-key codes of the
// original platform: only keys pressed while one of our windows has the focus
// are seen, and a key counts as up once its release was seen or the focus left
// the program.
#include <QObject>
#include <cstdint>
#include <map>

class QKeyEvent;

namespace zelt::tk {

namespace vk {
inline constexpr int kShift = 0x10;
inline constexpr int kEscape = 0x1B;
// '0'..'9' on the main row.
constexpr int Digit(int d) { return 0x30 + d; }
// 'A'..'Z', whatever the keyboard layout and Shift or Caps Lock say.
constexpr int Letter(char upper) { return upper; }
// Keypad digits, as delivered with Num Lock on.
constexpr int Numpad(int d) { return 0x60 + d; }
}  // namespace vk

class KeyState {
 public:
  virtual ~KeyState() = default;
  // As GetKeyState's down bit: the toggle state of a lock key plays no part.
  virtual bool IsKeyDown(int vk) const = 0;
};

// What a key event's native codes mean on the platform plugin in use.
enum class NativeCodes {
  kNone,                // offscreen, synthetic events: key() only
  kXKeycodes,           // xcb, wayland: nativeScanCode() is the X keycode
  kWindowsVirtualKeys,  // windows: nativeVirtualKey() is the code itself
};
NativeCodes NativeCodesOfPlatform();

// The virtual-key code a key event stands for, 0 for a key we do not track.
// Letters and main-row digits go by the physical key where the native codes
// tell it, so a Russian layout still gives 'A' for the key of Latin A.
int VirtualKeyOf(const QKeyEvent& event, NativeCodes codes);

// Follows the keyboard through an application-wide event filter.
class KeyboardTracker final : public QObject, public KeyState {
  Q_OBJECT
 public:
  explicit KeyboardTracker(NativeCodes codes = NativeCodesOfPlatform(), QObject* parent = nullptr);
  ~KeyboardTracker() override;

  bool IsKeyDown(int vk) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Press(const QKeyEvent& event);
  void Release(const QKeyEvent& event);
  bool HasNativeKey(const QKeyEvent& event) const;
  // Keys of `down_`: the native scan code where there is one, else the code.
  static std::uint64_t CodeKey(int vk) { return (std::uint64_t{1} << 32) | static_cast<std::uint32_t>(vk); }

  NativeCodes codes_;
  // Physical key -> the code it was pressed as. The filter sees one key
  // several times: a map, not a count.
  std::map<std::uint64_t, int> down_;
  // Shift held without its own press having been seen (it went down before
  // the focus came to us): known only from the modifiers of other keys.
  bool shiftByModifiers_ = false;
};

// The tracker of the running program, made on first use as a child of the
// application object.
const KeyState& ProgramKeyState();

}  // namespace zelt::tk
