// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/key_state.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest>
#include <memory>

using zelt::tk::KeyboardTracker;
using zelt::tk::NativeCodes;
namespace vk = zelt::tk::vk;

// These registrations let the types below serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(zelt::tk::NativeCodes)

namespace {

// Delivers one hand-built key event straight to a widget. This lets a test set modifiers that
// disagree with the keys, a native scan code or the auto-repeat flag; the native virtual key and
// native modifiers stay 0.
void Send(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
          quint32 scanCode = 0, bool autoRepeat = false) {
  QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
  QApplication::sendEvent(to, &event);
}

}  // namespace

class KeyStateTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a new, active window with a focused child. The tracker is made last and is
  // handed no widget, yet it must see the keys sent to focus_ and to window_.
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(200, 100);
    // A plain child ignores keys, so each one travels on to the window too.
    focus_ = new QWidget(window_.get());
    focus_->setFocusPolicy(Qt::StrongFocus);
    window_->show();
    window_->activateWindow();
    // Key events go to the active window's focus widget, so the test stops if the window never
    // becomes active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    focus_->setFocus();
    tracker_ = std::make_unique<KeyboardTracker>(NativeCodes::kNone);
  }
  // The tracker is destroyed before the widgets whose events it saw.
  void cleanup() {
    tracker_.reset();
    window_.reset();
  }

  // Each row pairs a key with the code it must report and a code it must not. The main-row 7 and
  // the keypad 7 differ only by KeypadModifier, and each row checks that neither is mistaken for
  // the other.
  void keyIsDownFromPressToRelease_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("other");  // a code the key must not stand for
    QTest::newRow("letter") << Qt::Key_A << Qt::KeyboardModifiers() << int('A') << int('B');
    QTest::newRow("main-row digit") << Qt::Key_7 << Qt::KeyboardModifiers() << vk::Digit(7) << vk::Numpad(7);
    QTest::newRow("keypad digit") << Qt::Key_7 << Qt::KeyboardModifiers(Qt::KeypadModifier) << vk::Numpad(7)
                                  << vk::Digit(7);
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers() << vk::kEscape << vk::kShift;
    QTest::newRow("Shift") << Qt::Key_Shift << Qt::KeyboardModifiers() << vk::kShift << vk::kEscape;
  }
  void keyIsDownFromPressToRelease() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);
    QFETCH(int, other);
    // The state is checked before, during and after. A key left down by an earlier row would fail
    // here, and so would a tracker that reports every key as down.
    QVERIFY(!tracker_->IsKeyDown(expected));
    QTest::keyPress(focus_, key, modifiers);
    QVERIFY(tracker_->IsKeyDown(expected));
    QVERIFY(!tracker_->IsKeyDown(other));
    QTest::keyRelease(focus_, key, modifiers);
    QVERIFY(!tracker_->IsKeyDown(expected));
  }

  void shiftHeldWithLetterGivesBoth() {
    QTest::keyPress(focus_, Qt::Key_Z, Qt::ShiftModifier);  // Shift goes down first
    QVERIFY(tracker_->IsKeyDown(vk::kShift));
    QVERIFY(tracker_->IsKeyDown('Z'));
    QTest::keyRelease(focus_, Qt::Key_Z, Qt::ShiftModifier);  // then Z, then Shift come up
    QVERIFY(!tracker_->IsKeyDown('Z'));
    QVERIFY(!tracker_->IsKeyDown(vk::kShift));
  }

  // Shift went down while another program had the focus.
  void shiftKnownFromModifiersOfOtherKeys() {
    // Only Z is ever pressed or released. Shift is known only from the modifiers on Z's press, and
    // it counts as up once a later event carries no Shift modifier.
    Send(focus_, QEvent::KeyPress, Qt::Key_Z, Qt::ShiftModifier);
    QVERIFY(tracker_->IsKeyDown(vk::kShift));
    Send(focus_, QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier);
    QVERIFY(!tracker_->IsKeyDown(vk::kShift));
  }

  // The shortcut fires on F, and the tracker must still count F as down until its release.
  void shortcutKeyCountsAsPressed() {
    QAction action(window_.get());
    action.setShortcut(Qt::Key_F);
    window_->addAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    QTest::keyPress(focus_, Qt::Key_F);
    QCOMPARE(triggered.count(), 1);  // so no KeyPress reached the edit
    QVERIFY(tracker_->IsKeyDown('F'));
    QTest::keyRelease(focus_, Qt::Key_F);
    QVERIFY(!tracker_->IsKeyDown('F'));
  }

  // Auto-repeat arrives as release and press pairs flagged as repeated. The flagged releases must
  // not clear the key; only the final unflagged release does.
  void autoRepeatKeepsKeyDown() {
    QTest::keyPress(focus_, Qt::Key_A);
    for (int i = 0; i < 3; ++i) {
      Send(focus_, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0, true);
      QVERIFY(tracker_->IsKeyDown('A'));
      Send(focus_, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, true);
      QVERIFY(tracker_->IsKeyDown('A'));
    }
    QTest::keyRelease(focus_, Qt::Key_A);
    QVERIFY(!tracker_->IsKeyDown('A'));
  }

  // A press travels from the focus widget up to its window; one release ends it.
  void keySeenSeveralTimesIsReleasedOnce() {
    Send(focus_, QEvent::ShortcutOverride, Qt::Key_A);
    Send(focus_, QEvent::KeyPress, Qt::Key_A);
    Send(window_.get(), QEvent::KeyPress, Qt::Key_A);
    Send(focus_, QEvent::KeyRelease, Qt::Key_A);
    // If presses were counted, three sightings would need three releases. One release clearing the
    // key shows that each key is a single down flag.
    QVERIFY(!tracker_->IsKeyDown('A'));
  }

  // Going inactive clears letters, modifiers and keypad keys alike. The last press shows that
  // tracking works again once the application is active.
  void keysClearedWhenApplicationGoesInactive() {
    QTest::keyPress(focus_, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyPress(focus_, Qt::Key_5, Qt::KeypadModifier);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    QVERIFY(!tracker_->IsKeyDown('A'));
    QVERIFY(!tracker_->IsKeyDown(vk::kShift));
    QVERIFY(!tracker_->IsKeyDown(vk::Numpad(5)));
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QApplication::sendEvent(qApp, &active);
    QTest::keyPress(focus_, Qt::Key_B);
    QVERIFY(tracker_->IsKeyDown('B'));
  }

  // A result of 0 means no tracked key. With X keycodes the scan code finds the physical key
  // across layouts and shifted symbols, yet scan code 87 counts as Numpad(1) only while the Qt key
  // is a digit. With kNone the scan code is ignored and the Qt key with KeypadModifier decides.
  void virtualKeyOfEvent_data() {
    QTest::addColumn<NativeCodes>("codes");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("expected");
    const auto none = Qt::KeyboardModifiers();
    const auto keypad = Qt::KeyboardModifiers(Qt::KeypadModifier);
    const auto x = NativeCodes::kXKeycodes;
    QTest::newRow("X: Latin A") << x << int(Qt::Key_A) << none << 38u << int('A');
    QTest::newRow("X: Russian layout, key of A") << x << 0x424 << none << 38u << int('A');
    QTest::newRow("X: Russian layout, key of Z") << x << 0x42f << none << 52u << int('Z');
    QTest::newRow("X: Shift+1 gives !") << x << int(Qt::Key_Exclam) << none << 10u << vk::Digit(1);
    QTest::newRow("X: main-row 0") << x << int(Qt::Key_0) << none << 19u << vk::Digit(0);
    QTest::newRow("X: keypad 1, Num Lock on") << x << int(Qt::Key_1) << keypad << 87u << vk::Numpad(1);
    QTest::newRow("X: keypad 0, Num Lock on") << x << int(Qt::Key_0) << keypad << 90u << vk::Numpad(0);
    QTest::newRow("X: keypad 1, Num Lock off") << x << int(Qt::Key_End) << keypad << 87u << 0;
    QTest::newRow("X: Escape") << x << int(Qt::Key_Escape) << none << 9u << vk::kEscape;
    QTest::newRow("X: right Shift") << x << int(Qt::Key_Shift) << none << 62u << vk::kShift;
    QTest::newRow("X: untracked key") << x << int(Qt::Key_F2) << none << 68u << 0;
    QTest::newRow("X: no native code") << x << int(Qt::Key_B) << none << 0u << int('B');
    QTest::newRow("none: scan code ignored") << NativeCodes::kNone << 0x424 << none << 38u << 0;
    QTest::newRow("none: keypad digit") << NativeCodes::kNone << int(Qt::Key_9) << keypad << 0u << vk::Numpad(9);
  }
  void virtualKeyOfEvent() {
    QFETCH(NativeCodes, codes);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(uint, scanCode);
    QFETCH(int, expected);
    // The native virtual key and native modifiers are 0, so the scan code is the only native
    // information.
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    QCOMPARE(zelt::tk::VirtualKeyOf(event, codes), expected);
  }

  // The release names the same physical key even when the layout or Num Lock
  // changed while it was held.
  void releaseMatchesPressByPhysicalKey() {
    // This tracker sees the events even though tracker_ also exists; only this one reads X
    // keycodes.
    KeyboardTracker x(NativeCodes::kXKeycodes);
    Send(focus_, QEvent::KeyPress, 0x424, Qt::NoModifier, 38);
    Send(focus_, QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 87);
    QVERIFY(x.IsKeyDown('A'));
    QVERIFY(x.IsKeyDown(vk::Numpad(1)));
    // The releases carry other Qt keys than the presses did, so only the scan codes 38 and 87 can
    // match them up.
    Send(focus_, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
    Send(focus_, QEvent::KeyRelease, Qt::Key_End, Qt::KeypadModifier, 87);
    QVERIFY(!x.IsKeyDown('A'));
    QVERIFY(!x.IsKeyDown(vk::Numpad(1)));
  }

 private:
  // Owns the top-level window. focus_ is its Qt child and is deleted with it, which is why focus_
  // is a plain pointer.
  std::unique_ptr<QWidget> window_;
  QWidget* focus_ = nullptr;
  std::unique_ptr<KeyboardTracker> tracker_;
};

QTEST_MAIN(KeyStateTest)
#include "key_state_test.moc"
