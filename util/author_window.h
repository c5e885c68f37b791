// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string_view>

#include "platform/os/clock.h"
#include "platform/toolkit/key_state.h"
#include "util/flags.h"

namespace zelt {

// Starts the hidden key watcher for the rest of the run, AuthorWatcher;
// `owner` (the application object) owns it and releases it at the end. A
// second start replaces the first watcher.
void StartAuthorWatcher(QObject* owner, const os::Clock& clock);

// Shift with the first letter arms the watcher; then one key a step: six
// letters, then eight digits (main row or keypad alike).
inline constexpr std::string_view kAuthorKeys = "ZAUTHOR19870624";

// Holder of the author's portrait; never shown.
class TNewForm : public QWidget {
  Q_OBJECT
 public:
  TNewForm();
  QLabel* Image1() const { return image1_; }

 private:
  QLabel* image1_;
};

// The one TNewForm of an open author window, null otherwise; the showing owns it.
extern TNewForm* NewForm;

// Watches for the arming chord and the key sequence (watcher role), or builds,
// shows and closes the author window (window role). A field of the other role
// stays empty.
//
// The watcher polls every 10 ms only while one of its keys is down: with none
// down a tick can change nothing but the 5 s clearing, which waits for the
// next key press and is then made up for before that press is looked at.
class tFotoAutor : public QObject {
  Q_OBJECT
 public:
  // Watcher: polls `keys` every 10 ms from now on while a key is down. The
  // application object `owner` owns KeyTimer and must outlive the instance,
  // as must `clock` and `keys`.
  static std::unique_ptr<tFotoAutor> CreateWatcher(QObject* owner, const os::Clock& clock, const tk::KeyState& keys);
  // Window: returns once the author window has been closed; then release it.
  static std::unique_ptr<tFotoAutor> CreateAndShow(const tk::KeyState& keys);
  ~tFotoAutor() override;  // Destroy

  void WatchKeys();
  void WatchCloseKeys();
  void CloseWindow();

  // Parts by their designer names, for tests. Window role: the window owns
  // Photo, InfoText, CloseButton and CloseTimer. Watcher role: KeyTimer,
  // Progress and LastStep.
  QWidget* Window() const { return window_.get(); }
  QLabel* Photo() const { return photo_; }
  QPushButton* CloseButton() const { return closeButton_; }
  QLabel* InfoText() const { return infoText_; }
  QTimer* CloseTimer() const { return closeTimer_; }
  QTimer* KeyTimer() const { return keyTimer_; }
  const Flags& Progress() const { return progress_; }
  double LastStep() const { return lastStep_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  tFotoAutor(const os::Clock* clock, const tk::KeyState& keys);
  double Now() const;
  bool AnyWatchedKeyDown() const;
  void Wake();

  std::unique_ptr<QWidget> window_;
  QLabel* photo_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QLabel* infoText_ = nullptr;
  QTimer* closeTimer_ = nullptr;
  QPointer<QTimer> keyTimer_;
  Flags progress_;
  double lastStep_ = 0;

  const os::Clock* clock_;  // watcher role only
  const tk::KeyState& keys_;
  bool showing_ = false;  // the author window is open: key presses wake nothing
};

// The watcher of the running program; null once it has been released.
extern tFotoAutor* AuthorWatcher;

}  // namespace zelt
