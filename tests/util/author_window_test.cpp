// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/author_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/os/clock.h"
#include "platform/toolkit/key_state.h"

using zelt::AuthorWatcher;
using zelt::kAuthorKeys;
using zelt::NewForm;
using zelt::tFotoAutor;
namespace vk = zelt::tk::vk;

namespace {

// Key state whose pressed set the tests write directly: Play replaces it on each tick, and
// CloseWithShiftEscape sets Shift and Esc so the open window's close timer sees them.
class FakeKeys final : public zelt::tk::KeyState {
 public:
  // Codes reported as held. init and the loop in openingManyTimesLeavesNothingBehind clear it, so
  // no key stays down from a previous opening.
  std::set<int> down;
  bool IsKeyDown(int code) const override { return down.count(code) != 0; }
};

// One tick of the key timer: the clock moved on by `afterMs`, these keys down.
struct Tick {
  // Added to clockMs_ before the tick, so delays add up. In {{0, chord}, {4999, step 1}}, step 1
  // is seen 4999 ms after the chord.
  int afterMs;
  // Replaces the whole down set for this tick. Any key not listed counts as up, so holding a key
  // means listing it again in the next tick.
  std::vector<int> keys;
};
using Script = std::vector<Tick>;

// Characters at or below '9' count as digit steps. Every other character of kAuthorKeys is treated
// as an upper-case letter, which StepQtKey's offset from 'A' relies on.
bool IsDigitStep(int step) { return kAuthorKeys[static_cast<std::size_t>(step)] <= '9'; }

// A digit step maps to the main-row or the keypad code according to `keypad`, so the same script
// can test both routes to a digit.
int StepKey(int step, bool keypad = false) {
  const char key = kAuthorKeys[static_cast<std::size_t>(step)];
  if (IsDigitStep(step)) return keypad ? vk::Numpad(key - '0') : vk::Digit(key - '0');
  return vk::Letter(key);
}

// Step 0 is never sent as a single StepKey. It needs Shift and its letter down in the same tick,
// which is what arms the watcher.
std::vector<int> Chord() { return {vk::kShift, vk::Letter(kAuthorKeys[0])}; }

// The chord, then steps `from`..`to` one tick each.
Script Steps(int from, int to, bool keypadDigits = false) {
  // Every tick has afterMs 0, so the whole script happens at one clock time. Steps(1, 3) gives
  // four ticks (chord, 1, 2, 3) and, from a fresh watcher, four set flags.
  Script script{{0, Chord()}};
  for (int k = from; k <= to; ++k) script.push_back({0, {StepKey(k, keypadDigits)}});
  return script;
}

// Appends b's ticks after a's. Because each Steps part starts with its own chord tick, a sum such
// as Steps(2, 2) + Steps(1, 1) repeats the chord between the parts.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One character per flag, '1' for any nonzero value, so progress can be compared as text against
// Set(n).
QString FlagsText(const zelt::Flags& flags) {
  QString text;
  for (const auto flag : flags) text += flag != 0 ? QLatin1Char('1') : QLatin1Char('0');
  return text;
}

// The first `n` flags set, the rest clear.
QString Set(int n) { return QString(n, QLatin1Char('1')) + QString(15 - n, QLatin1Char('0')); }

// findChildren searches the whole tree by default, so this also counts timers owned by
// grandchildren of owner.
int OwnedTimers(const QObject& owner) { return static_cast<int>(owner.findChildren<QTimer*>().size()); }

}  // namespace

// Lets Script serve as a QTest data column, read back with QFETCH.
Q_DECLARE_METATYPE(Script)

class AuthorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The clock and clockMs_ are reset before the watcher is created, so in every test the ticks
  // count from the same starting time.
  void init() {
    clockMs_ = 0;
    SetClock(0);
    keys_.down.clear();
    watcher_ = tFotoAutor::CreateWatcher(&owner_, clock_, keys_);
    // From here only Play's direct WatchKeys calls drive this watcher. Tests that need real ticks
    // start the timer again, as sequenceOpensWindowAndWatchingPausesMeanwhile does.
    watcher_->KeyTimer()->stop();  // the tests tick by hand
  }
  // The watcher is reset before the remaining QTimer children of owner_ are deleted, so timers
  // left by one test do not carry into the next.
  void cleanup() {
    watcher_.reset();
    qDeleteAll(owner_.findChildren<QTimer*>());
  }

  // Checks a freshly made watcher, not the stopped one from init: it has an active 10 ms timer
  // parented to owner_, no flags, and neither a window nor a close timer.
  void watcherPollsEveryTenMilliseconds() {
    auto watcher = tFotoAutor::CreateWatcher(&owner_, clock_, keys_);
    QVERIFY(watcher->KeyTimer());
    QCOMPARE(watcher->KeyTimer()->parent(), &owner_);
    QCOMPARE(watcher->KeyTimer()->interval(), 10);
    QVERIFY(watcher->KeyTimer()->isActive());
    QCOMPARE(FlagsText(watcher->Progress()), Set(0));
    // A new watcher takes its last-step time from the clock's current local time, converted with
    // os::ToDays.
    QCOMPARE(watcher->LastStep(), zelt::os::ToDays(clock_.LocalNow()));
    QVERIFY(!watcher->Window() && !watcher->CloseTimer());
  }

  // Each row is played on init's watcher, with its timer stopped, and gives the expected flag
  // string for steps 0 to 14.
  void progress_data() {
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("flags");
    // The letter of step 0, used alone or only with Shift to show that both keys of the chord are
    // needed together.
    const int arm = vk::Letter(kAuthorKeys[0]);
    QTest::newRow("chord arms") << Script{{0, Chord()}} << Set(1);
    QTest::newRow("letter without Shift does not arm") << Script{{0, {arm}}} << Set(0);
    QTest::newRow("Shift alone does not arm") << Script{{0, {vk::kShift}}} << Set(0);
    QTest::newRow("steps need no Shift") << Steps(1, 3) << Set(4);
    QTest::newRow("steps before the chord are ignored")
        << Script{{0, {StepKey(1)}}, {0, {StepKey(2)}}, {0, Chord()}} << Set(1);
    // Keys down in one tick are matched in step order: the chord arms step 0, and step 1 in the
    // same set counts as well, giving two flags.
    QTest::newRow("chord and first step in one tick") << Script{{0, {vk::kShift, arm, StepKey(1)}}} << Set(2);
    // Chord, then step 2, which is ignored because step 1 is expected. Then the chord again and
    // step 1, so two flags are set.
    QTest::newRow("step out of turn is ignored") << Steps(2, 2) + Steps(1, 1) << Set(2);
    QTest::newRow("step out of turn counts in its turn")
        << Steps(2, 2) + Script{{0, {StepKey(1)}}, {0, {StepKey(2)}}} << Set(3);
    QTest::newRow("consecutive steps down together all count")
        << Script{{0, Chord()}, {0, {StepKey(1), StepKey(2), StepKey(3), StepKey(4)}}} << Set(5);
    // Step 1 counts. Step 2 is not down, so matching stops there and steps 3 and 4 are dropped in
    // the same tick.
    QTest::newRow("a gap in keys down together stops there")
        << Script{{0, Chord()}, {0, {StepKey(1), StepKey(3), StepKey(4)}}} << Set(2);
    // The chord plus steps 1 to 13 sets 14 of the 15 flags. The window tests add step 14.
    QTest::newRow("main-row digits") << Steps(1, 13) << Set(14);
    QTest::newRow("keypad digits") << Steps(1, 13, true) << Set(14);
    // 4999 ms is still inside the limit. At 5000 ms every flag clears, and the step seen in that
    // same tick does not count either.
    QTest::newRow("4.999 s after the chord") << Script{{0, Chord()}, {4999, {StepKey(1)}}} << Set(2);
    QTest::newRow("5 s after the chord clears") << Script{{0, Chord()}, {5000, {StepKey(1)}}} << Set(0);
    QTest::newRow("5 s after the last step clears") << Steps(1, 5) + Script{{5000, {}}} << Set(0);
    QTest::newRow("4.999 s after the last step") << Steps(1, 5) + Script{{4999, {StepKey(6)}}} << Set(7);
    // Each step-1 tick comes 3000 ms after the last one and renews the limit. Step 2 therefore
    // counts at 13999 ms, far past 5 s from the chord.
    QTest::newRow("holding a step renews the limit")
        << Script{{0, Chord()}, {3000, {StepKey(1)}}, {3000, {StepKey(1)}}, {3000, {StepKey(1)}}, {4999, {StepKey(2)}}}
        << Set(3);
    // The chord is seen again at 4000 and 8000 ms. Step 1 at 12000 ms is only 4000 ms after the
    // last renewal, so it counts.
    QTest::newRow("holding the chord renews the limit")
        << Script{{0, Chord()}, {4000, Chord()}, {4000, Chord()}, {4000, {StepKey(1)}}} << Set(2);
    // Once cleared, step 1 without a new chord finds nothing armed and sets no flag.
    QTest::newRow("keys after the clearing need the chord again")
        << Steps(1, 3) + Script{{5000, {}}, {0, {StepKey(1)}}} << Set(0);
    // Escape matches no step and does not reset progress, so step 3 still counts in the next tick.
    QTest::newRow("a key that fits no step is ignored")
        << Steps(1, 2) + Script{{0, {vk::kEscape}}, {0, {StepKey(3)}}} << Set(4);
  }
  // Play drives init's watcher, whose timer is stopped, so only the scripted ticks run.
  void progress() {
    QFETCH(Script, script);
    QFETCH(QString, flags);
    Play(script);
    QCOMPARE(FlagsText(watcher_->Progress()), flags);
  }

  // Checks what happens while the window is open and after it: watching pauses, the progress is
  // cleared, and the key timer runs again.
  void sequenceOpensWindowAndWatchingPausesMeanwhile() {
    bool keyTimerActive = true;
    bool newFormHidden = false;
    QString title;
    // The callback runs inside the window's modal loop. State is captured there because the window
    // is gone once Play returns.
    WhenWindowOpens([&](QWidget* window) {
      keyTimerActive = watcher_->KeyTimer()->isActive();
      newFormHidden = NewForm != nullptr && !NewForm->isVisible();
      title = window->windowTitle();
      CloseWithShiftEscape();
    });
    // Started here so the test can show that the timer stops while the window is open and runs
    // again afterwards.
    watcher_->KeyTimer()->start();
    // The tick for step 14 opens the window. The callback queued by WhenWindowOpens runs inside
    // its modal loop and closes it before Play goes on.
    Play(Steps(1, 14));
    QVERIFY(opened_);
    QVERIFY(!keyTimerActive);
    QVERIFY(newFormHidden);
    QVERIFY(!title.isEmpty());
    QVERIFY(watcher_->KeyTimer()->isActive());
    QCOMPARE(FlagsText(watcher_->Progress()), Set(0));
  }

  void sequenceByKeypadOpensWindow() {
    WhenWindowOpens([&](QWidget*) { CloseWithShiftEscape(); });
    Play(Steps(1, 14, true));
    QVERIFY(opened_);
  }

  // After the window, steps 1 to 14 without a chord set nothing. A fresh chord with steps 1 and 2
  // gives three flags again.
  void afterClosingTheWholeSequenceIsNeededAgain() {
    WhenWindowOpens([&](QWidget*) { CloseWithShiftEscape(); });
    Play(Steps(1, 14));
    QVERIFY(opened_);
    Script again;
    for (int k = 1; k <= 14; ++k) again.push_back({0, {StepKey(k)}});
    Play(again);
    QCOMPARE(FlagsText(watcher_->Progress()), Set(0));
    Play(Steps(1, 2));
    QCOMPARE(FlagsText(watcher_->Progress()), Set(3));
  }

  // Reads the geometry inside the modal loop. Expected: a 400 px wide frame, a 256 px tall client
  // area, and a 205×256 photo flush with the right edge.
  void windowLayout() {
    QRect frame, client, photo, button, info;
    QString buttonText, infoText;
    bool wraps = false, centred = false, modal = false;
    QSize photoPicture;
    WhenWindowOpens([&](QWidget* window) {
      frame = window->frameGeometry();
      client = window->geometry();
      modal = window->isModal();
      auto* photoLabel = window->findChild<QLabel*>(QStringLiteral("Photo"));
      auto* closeButton = window->findChild<QPushButton*>(QStringLiteral("CloseButton"));
      auto* infoLabel = window->findChild<QLabel*>(QStringLiteral("InfoText"));
      if (photoLabel && closeButton && infoLabel) {
        photo = photoLabel->geometry();
        photoPicture = photoLabel->pixmap().deviceIndependentSize().toSize();
        button = closeButton->geometry();
        buttonText = closeButton->text();
        info = infoLabel->geometry();
        infoText = infoLabel->text();
        wraps = infoLabel->wordWrap();
        centred = infoLabel->alignment().testFlag(Qt::AlignHCenter);
      }
      // Closed directly instead of with Shift+Esc, so this test depends only on layout, not on the
      // close keys.
      window->close();
    });
    Play(Steps(1, 14));
    QVERIFY(opened_);
    QVERIFY(modal);
    QCOMPARE(frame.width(), 400);
    QCOMPARE(client.height(), 256);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of slack allows centres that fall on a half pixel to round either way.
    QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    QCOMPARE(photoPicture, QSize(205, 256));
    QCOMPARE(photo, QRect(client.width() - 205, 0, 205, 256));
    // The 100 px button is centred in the strip left of the photo, with its bottom 10 px above the
    // client bottom. If photo.left() were 190, the button would span x 45..144 and y 221..245.
    QCOMPARE(button, QRect(photo.left() / 2 - 50, 256 - 25 - 10, 100, 25));
    QCOMPARE(buttonText, QStringLiteral("Исчезни!"));
    // The text fills the area left of the photo and above the button, inset 8 px on each side.
    // With button.top() 221 its height is 205.
    QCOMPARE(info, QRect(8, 8, photo.left() - 16, button.top() - 16));
    QVERIFY(!infoText.isEmpty());
    QVERIFY(wraps);
    QVERIFY(centred);
  }

  // Closing through real key events as the program's tracker sees them.
  void closingKeys_data() {
    // Whether Shift is held with Esc. Only Shift+Esc should close the window.
    QTest::addColumn<bool>("withShift");
    QTest::newRow("Esc alone leaves it open") << false;
    QTest::newRow("Shift+Esc closes") << true;
  }
  // Uses real key events seen through a KeyboardTracker instead of FakeKeys. The singleShot runs
  // inside the modal loop that CreateAndShow starts.
  void closingKeys() {
    QFETCH(bool, withShift);
    zelt::tk::KeyboardTracker tracker(zelt::tk::NativeCodes::kNone);
    bool openAfterEsc = false;
    QTimer::singleShot(0, [&] {
      QWidget* window = QApplication::activeModalWidget();
      opened_ = window != nullptr;
      if (!opened_) return;
      // Without a close timer the window is closed at once and openAfterEsc stays false, which
      // only the Shift+Esc row accepts.
      QTimer* closeTimer = CloseTimerOfWindow();
      if (closeTimer == nullptr) {
        window->close();
        return;
      }
      QTest::keyPress(window, Qt::Key_Escape, withShift ? Qt::ShiftModifier : Qt::NoModifier);
      // Esc stays held for up to three ticks of the close timer, giving it chances to see the
      // keys. The wait ends early once the window is hidden.
      QSignalSpy ticks(closeTimer, &QTimer::timeout);
      while (ticks.count() < 3 && window->isVisible()) ticks.wait(1000);
      openAfterEsc = window->isVisible();
      // The release matches the press, so the tracker ends with no key down.
      QTest::keyRelease(window, Qt::Key_Escape, withShift ? Qt::ShiftModifier : Qt::NoModifier);
      window->close();
    });
    // CreateAndShow returns only after the modal loop has ended, so both flags have been set by
    // the time they are checked.
    tFotoAutor::CreateAndShow(tracker).reset();
    QVERIFY(opened_);
    QCOMPARE(openAfterEsc, !withShift);
  }

  // closedByButton_ is read right after the click, so the button must hide the window before click
  // returns.
  void closeButtonCloses() {
    QTimer::singleShot(0, [&] {
      QWidget* window = QApplication::activeModalWidget();
      opened_ = window != nullptr;
      if (!opened_) return;
      if (auto* button = window->findChild<QPushButton*>(QStringLiteral("CloseButton"))) {
        QTest::mouseClick(button, Qt::LeftButton);
      }
      closedByButton_ = !window->isVisible();
      window->close();
    });
    // With keys_ empty no close keys are down, so only the button can close the window.
    tFotoAutor::CreateAndShow(keys_).reset();
    QVERIFY(opened_);
    QVERIFY(closedByButton_);
  }

  // A 5 ms timer outside the window must keep firing during the window's modal loop. The callback
  // waits for three of its ticks before closing.
  void otherTimersTickWhileWindowIsOpen() {
    QTimer game;
    game.start(5);
    QSignalSpy ticks(&game, &QTimer::timeout);
    WhenWindowOpens([&](QWidget*) {
      while (ticks.count() < 3) ticks.wait(1000);
      CloseWithShiftEscape();
    });
    Play(Steps(1, 14));
    QVERIFY(opened_);
    QVERIFY(ticks.count() >= 3);
  }

  void openingManyTimesLeavesNothingBehind() {
    const auto widgetsBefore = QApplication::topLevelWidgets().size();
    const int timersBefore = OwnedTimers(owner_);
    for (int i = 0; i < 20; ++i) {
      QList<QPointer<QObject>> parts;
      WhenWindowOpens([&](QWidget* window) {
        // The pointers are gathered while the window is open. A QPointer becomes null when its
        // object is deleted, which the checks below rely on.
        parts << window << NewForm << CloseTimerOfWindow();
        for (QWidget* child : window->findChildren<QWidget*>()) parts << child;
        CloseWithShiftEscape();
      });
      Play(Steps(1, 14));
      QVERIFY(opened_);
      QCOMPARE(parts.size(), 6);  // window, NewForm, CloseTimer and three controls
      for (const auto& part : parts) QVERIFY(part.isNull());
      QVERIFY(NewForm == nullptr);
      // CloseWithShiftEscape left Shift and Esc down. Clearing them keeps the next opening from
      // starting with the close keys held.
      keys_.down.clear();
    }
    // After twenty openings the top-level widgets and owner_'s timers must be back to their counts
    // from before.
    QCOMPARE(QApplication::topLevelWidgets().size(), widgetsBefore);
    QCOMPARE(OwnedTimers(owner_), timersBefore);
  }

  // StartAuthorWatcher sets the global AuthorWatcher. Deleting its owner must set the global back
  // to null.
  void programWatcherGoesWithItsOwner() {
    auto* owner = new QObject;
    zelt::StartAuthorWatcher(owner, clock_);
    QVERIFY(AuthorWatcher != nullptr);
    QCOMPARE(AuthorWatcher->KeyTimer()->parent(), owner);
    QVERIFY(AuthorWatcher->KeyTimer()->isActive());
    delete owner;
    QVERIFY(AuthorWatcher == nullptr);
  }

  // Between keys the watcher sleeps: no tick runs until a key goes down, and
  // the sequence still opens the window.
  void sequenceTypedWhileNoTickRuns_data() {
    QTest::addColumn<bool>("keypad");
    QTest::newRow("main-row digits") << false;
    QTest::newRow("keypad digits") << true;
  }
  void sequenceTypedWhileNoTickRuns() {
    QFETCH(bool, keypad);
    zelt::tk::KeyboardTracker tracker(zelt::tk::NativeCodes::kNone);
    auto watcher = tFotoAutor::CreateWatcher(&owner_, clock_, tracker);
    // QTRY_VERIFY polls until the condition holds. With no key down the key timer is expected to
    // stop on its own.
    QTRY_VERIFY(!watcher->KeyTimer()->isActive());
    for (int step = 0; step < 14; ++step) {
      // Step 0 is sent as the Shift and letter chord, every other step as its Qt key. After each
      // release the timer must go idle again before the next key.
      HoldForATick(*watcher, step == 0 ? ChordKeys() : QList<QtKey>{StepQtKey(step, keypad)});
      QTRY_VERIFY(!watcher->KeyTimer()->isActive());
    }
    // The window opens in a tick of the event loop, not at a call of ours.
    opened_ = false;
    // Polls every 5 ms from within the modal loop that the last step's tick starts, and closes the
    // window found there.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        opened_ = true;
        window->close();
      }
    });
    closer.start(5);
    // Step 14 is held for one tick. That tick opens the window, and the closer shuts it during the
    // wait in HoldForATick.
    HoldForATick(*watcher, {StepQtKey(14, keypad)});
    QVERIFY(opened_);
    QVERIFY(watcher->KeyTimer()->isActive());  // resumed after the window
    QCOMPARE(FlagsText(watcher->Progress()), Set(0));
  }

  // The 5 s limit with real key events: a key held down keeps renewing it
  // tick by tick; while every key is up no tick runs, and the limit is
  // applied when the next key goes down, even when that key is the chord.
  void limitWithKeysHeldAndReleased_data() {
    QTest::addColumn<QList<int>>("heldMs");  // clock steps while the chord stays down
    QTest::addColumn<int>("asleepMs");       // clock step after step 1, all keys up
    QTest::addColumn<bool>("chordAgain");    // the chord before step 2
    QTest::addColumn<QString>("flags");
    // The chord stays down over two 4000 ms clock steps, each followed by a tick that renews the
    // limit.
    const QList<int> eightSeconds{4000, 4000};
    // Step 2 comes with no further delay, so the chord, step 1 and step 2 give three flags.
    QTest::newRow("chord held 8 s") << eightSeconds << 0 << false << Set(3);
    QTest::newRow("chord held 8 s, step 2 4.999 s later") << eightSeconds << 4999 << false << Set(3);
    // 5000 ms with all keys up passes the limit. It is applied when step 2 goes down, clearing
    // everything.
    QTest::newRow("chord held 8 s, step 2 5 s later") << eightSeconds << 5000 << false << Set(0);
    QTest::newRow("step 2 a minute later") << QList<int>{} << 60000 << false << Set(0);
    // The chord at 4999 ms is still inside the limit, so it renews it and keeps the progress. Step
    // 2 then counts.
    QTest::newRow("chord and step 2 4.999 s later") << QList<int>{} << 4999 << true << Set(3);
    // The chord at 5000 ms first clears everything and then re-arms. Step 2 is not step 1, so only
    // the chord's flag remains.
    QTest::newRow("chord and step 2 5 s later") << QList<int>{} << 5000 << true << Set(1);
  }
  void limitWithKeysHeldAndReleased() {
    QFETCH(QList<int>, heldMs);
    QFETCH(int, asleepMs);
    QFETCH(bool, chordAgain);
    QFETCH(QString, flags);
    zelt::tk::KeyboardTracker tracker(zelt::tk::NativeCodes::kNone);
    auto watcher = tFotoAutor::CreateWatcher(&owner_, clock_, tracker);
    QTRY_VERIFY(!watcher->KeyTimer()->isActive());

    QWidget target;
    // The chord keys go down and stay down across the clock steps below. They are released only
    // after them.
    for (const QtKey& key : ChordKeys()) QTest::keyPress(&target, key.key, key.modifiers);
    WaitForTick(*watcher);
    // Each clock step is followed by a real tick while the chord is still down, so the limit keeps
    // renewing.
    for (const int ms : heldMs) {
      clockMs_ += ms;
      SetClock(clockMs_);
      WaitForTick(*watcher);
    }
    for (const QtKey& key : ChordKeys()) QTest::keyRelease(&target, key.key, key.modifiers);
    // Step 1 right after the chord is released counts, giving two flags.
    HoldForATick(*watcher, {StepQtKey(1, false)});
    QCOMPARE(FlagsText(watcher->Progress()), Set(2));
    // With every key up the timer goes idle, so the clock jump below happens while no tick runs.
    QTRY_VERIFY(!watcher->KeyTimer()->isActive());

    clockMs_ += asleepMs;
    SetClock(clockMs_);
    // The clock jump is first seen at this key press, whichever key it is.
    if (chordAgain) HoldForATick(*watcher, ChordKeys());
    HoldForATick(*watcher, {StepQtKey(2, false)});
    QCOMPARE(FlagsText(watcher->Progress()), flags);
  }

 private:
  // A key and its modifiers as QTest sends them.
  struct QtKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };

  // Shift, then the arming letter with Shift held.
  static QList<QtKey> ChordKeys() {
    // Shift goes down alone first, then the letter with ShiftModifier, as a real keyboard reports
    // a shifted letter.
    return {{Qt::Key_Shift, Qt::NoModifier},
            {static_cast<Qt::Key>(Qt::Key_A + (kAuthorKeys[0] - 'A')), Qt::ShiftModifier}};
  }

  // Mirrors StepKey for Qt events. A keypad digit differs from a main-row digit only by
  // KeypadModifier.
  static QtKey StepQtKey(int step, bool keypad) {
    const char key = kAuthorKeys[static_cast<std::size_t>(step)];
    if (IsDigitStep(step)) {
      return {static_cast<Qt::Key>(Qt::Key_0 + (key - '0')), keypad ? Qt::KeypadModifier : Qt::NoModifier};
    }
    return {static_cast<Qt::Key>(Qt::Key_A + (key - 'A')), Qt::NoModifier};
  }

  // If no tick comes within 1 s, QVERIFY records a failure and returns from this helper only.
  static void WaitForTick(const tFotoAutor& watcher) {
    QSignalSpy ticks(watcher.KeyTimer(), &QTimer::timeout);
    QVERIFY(ticks.wait(1000));
  }

  // Presses the keys in order, lets the watcher see them at one tick, and
  // releases them in reverse order.
  static void HoldForATick(const tFotoAutor& watcher, const QList<QtKey>& keys) {
    // A throwaway widget that only serves as the target of the key events.
    QWidget target;
    for (const QtKey& key : keys) QTest::keyPress(&target, key.key, key.modifiers);
    // A key press must wake the watcher. The timer is expected to be running before the wait.
    QVERIFY(watcher.KeyTimer()->isActive());
    WaitForTick(watcher);
    // Releasing in reverse order lets Shift go up last, after the letter it modifies.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) QTest::keyRelease(&target, it->key, it->modifiers);
  }

  // Maps milliseconds onto a fixed day starting at noon. For example, 61000 gives 12:01:01.000 and
  // 13999 gives 12:00:13.999.
  void SetClock(int ms) {
    clock_.now = {2013, 5, 10, 12 + ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
  }

  // Does what a timer tick would: moves the clock, replaces the set of keys held down, and calls
  // WatchKeys directly.
  void Play(const Script& script) {
    for (const Tick& tick : script) {
      clockMs_ += tick.afterMs;
      SetClock(clockMs_);
      keys_.down = std::set<int>(tick.keys.begin(), tick.keys.end());
      watcher_->WatchKeys();
    }
  }

  // The close timer of the open author window, which owns it.
  static QTimer* CloseTimerOfWindow() {
    // Looked up by object name among the children of the current modal window. Returns null when
    // no window is open.
    QWidget* window = QApplication::activeModalWidget();
    return window != nullptr ? window->findChild<QTimer*>(QStringLiteral("CloseTimer")) : nullptr;
  }

  // Runs `inside` in the modal loop once the author window is up; a window
  // still open after it is closed, and the test fails.
  void WhenWindowOpens(std::function<void(QWidget*)> inside) {
    // Reset before the queued callback runs, so a window that never opens leaves opened_ false.
    opened_ = false;
    // A zero-delay single shot fires on the first pass of the event loop, which is the modal loop
    // the opening starts.
    QTimer::singleShot(0, [this, inside] {
      QWidget* window = QApplication::activeModalWidget();
      opened_ = window != nullptr;
      if (!opened_) return;
      inside(window);
      // Gives the window up to 100 × 10 ms, about 1 s, to close by its own paths, such as the
      // close timer seeing Shift+Esc.
      for (int i = 0; i < 100 && window->isVisible(); ++i) QTest::qWait(10);
      if (window->isVisible()) {
        opened_ = false;
        window->close();
      }
    });
  }

  // As the user would: Shift+Esc held until the close timer sees it.
  void CloseWithShiftEscape() { keys_.down = {vk::kShift, vk::kEscape}; }

  // Parent of the key timers of watchers created here. cleanup deletes any QTimer children left
  // under it.
  QObject owner_;
  zelt::os::ManualClock clock_;
  // Milliseconds since the start of the test. Play and limitWithKeysHeldAndReleased add to it and
  // pass it to SetClock.
  int clockMs_ = 0;
  FakeKeys keys_;
  // Created in init with its timer stopped and reset in cleanup.
  std::unique_ptr<tFotoAutor> watcher_;
  bool opened_ = false;
  bool closedByButton_ = false;
};

// Creates the QApplication and runs each private slot, with init and cleanup around every test.
QTEST_MAIN(AuthorWindowTest)
#include "author_window_test.moc"
