// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/key_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <array>
#include <utility>

namespace zelt::tk {

namespace {

// Keycodes of the X server (evdev, the same for every layout) for the keys we
// know by their place on the keyboard.
constexpr std::array<std::pair<quint32, char>, 26> kXLetters{{
    {38, 'A'}, {56, 'B'}, {54, 'C'}, {40, 'D'}, {26, 'E'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {31, 'I'},
    {44, 'J'}, {45, 'K'}, {46, 'L'}, {58, 'M'}, {57, 'N'}, {32, 'O'}, {33, 'P'}, {24, 'Q'}, {27, 'R'},
    {39, 'S'}, {28, 'T'}, {30, 'U'}, {55, 'V'}, {25, 'W'}, {53, 'X'}, {29, 'Y'}, {52, 'Z'},
}};
constexpr std::array<quint32, 10> kXMainRowDigits{19, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr std::array<quint32, 10> kXKeypadDigits{90, 87, 88, 89, 83, 84, 85, 79, 80, 81};

int FromQtKey(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Shift) return vk::kShift;
  if (key == Qt::Key_Escape) return vk::kEscape;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::Letter(static_cast<char>('A' + (key - Qt::Key_A)));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int d = key - Qt::Key_0;
    return event.modifiers().testFlag(Qt::KeypadModifier) ? vk::Numpad(d) : vk::Digit(d);
  }
  return 0;
}

int FromXKeycode(const QKeyEvent& event) {
  const quint32 code = event.nativeScanCode();
  for (const auto& [keycode, letter] : kXLetters) {
    if (keycode == code) return vk::Letter(letter);
  }
  for (int d = 0; d < 10; ++d) {
    if (kXMainRowDigits[d] == code) return vk::Digit(d);
    if (kXKeypadDigits[d] == code) {
      // With Num Lock off the same key is a cursor key, not a digit.
      const int key = event.key();
      return key >= Qt::Key_0 && key <= Qt::Key_9 ? vk::Numpad(d) : 0;
    }
  }
  return FromQtKey(event);
}

bool IsShiftKey(const QKeyEvent& event) { return event.key() == Qt::Key_Shift; }

}  // namespace

NativeCodes NativeCodesOfPlatform() {
  const QString name = QGuiApplication::platformName();
  if (name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"))) {
    return NativeCodes::kXKeycodes;
  }
  if (name == QLatin1String("windows")) return NativeCodes::kWindowsVirtualKeys;
  return NativeCodes::kNone;
}

int VirtualKeyOf(const QKeyEvent& event, NativeCodes codes) {
  switch (codes) {
    case NativeCodes::kXKeycodes:
      if (event.nativeScanCode() != 0) return FromXKeycode(event);
      break;
    case NativeCodes::kWindowsVirtualKeys:
      if (event.nativeVirtualKey() != 0) return static_cast<int>(event.nativeVirtualKey() & 0xFF);
      break;
    case NativeCodes::kNone: break;
  }
  return FromQtKey(event);
}

KeyboardTracker::KeyboardTracker(NativeCodes codes, QObject* parent) : QObject(parent), codes_(codes) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyboardTracker::~KeyboardTracker() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyboardTracker::IsKeyDown(int vk) const {
  if (vk == vk::kShift && shiftByModifiers_) return true;
  return std::any_of(down_.begin(), down_.end(), [vk](const auto& entry) { return entry.second == vk; });
}

bool KeyboardTracker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // A key bound to a shortcut brings no KeyPress, only the override query.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: Press(*static_cast<QKeyEvent*>(event)); break;
    case QEvent::KeyRelease:
      // Auto-repeat sends release/press pairs while the key stays down.
      if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) Release(*static_cast<QKeyEvent*>(event));
      break;
    case QEvent::ApplicationStateChange:
      // Releases made while another program has the focus never reach us.
      if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
        down_.clear();
        shiftByModifiers_ = false;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void KeyboardTracker::Press(const QKeyEvent& event) {
  if (!IsShiftKey(event)) shiftByModifiers_ = event.modifiers().testFlag(Qt::ShiftModifier);
  const int vk = VirtualKeyOf(event, codes_);
  if (vk == 0) return;
  down_[HasNativeKey(event) ? event.nativeScanCode() : CodeKey(vk)] = vk;
}

void KeyboardTracker::Release(const QKeyEvent& event) {
  // Shift's own events carry the modifiers of before the change.
  shiftByModifiers_ = !IsShiftKey(event) && event.modifiers().testFlag(Qt::ShiftModifier);
  if (HasNativeKey(event)) {
    // Num Lock or the layout may have changed while the key was held; Qt's own
    // shortcut query for a synthetic press carries no native codes.
    if (const auto it = down_.find(event.nativeScanCode()); it != down_.end()) {
      down_.erase(CodeKey(it->second));
      down_.erase(it);
    }
  }
  down_.erase(CodeKey(VirtualKeyOf(event, codes_)));
}

bool KeyboardTracker::HasNativeKey(const QKeyEvent& event) const {
  return codes_ != NativeCodes::kNone && event.nativeScanCode() != 0;
}

const KeyState& ProgramKeyState() {
  static QPointer<KeyboardTracker> tracker;
  if (tracker.isNull()) tracker = new KeyboardTracker(NativeCodesOfPlatform(), QCoreApplication::instance());
  return *tracker;
}

}  // namespace zelt::tk
