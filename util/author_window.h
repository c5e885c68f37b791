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

// Starts the hidden key watcher for the rest of the run; `owner` (the
// application object) releases it at the end.
void StartAuthorWatcher(QObject* owner, const os::Clock& clock);

// Shift with the first letter arms the watcher; then one key a step: six
// letters, then eight digits (main row or keypad alike).
inline constexpr std::string_view kAuthorKeys = "ZAUTHOR19870624";

// Holder of the author's portrait; never shown.
class TNewForm : public QWidget {
  Q_OBJECT
 public:
  TNewForm();
  QLabel* Image1;
};

// The one TNewForm of an open author window, null otherwise.
extern TNewForm* NewForm;

// Watches for the arming chord and the key sequence (watcher role), or builds,
// shows and closes the author window (window role). A field of the other role
// stays empty.
class tFotoAutor : public QObject {
  Q_OBJECT
 public:
  // Watcher: polls `keys` every 10 ms from now on. `owner` owns the timers
  // and must outlive the instance, as must `clock` and `keys`.
  static std::unique_ptr<tFotoAutor> CreateWatcher(QObject* owner, const os::Clock& clock, const tk::KeyState& keys);
  // Window: returns once the author window has been closed; then release it.
  static std::unique_ptr<tFotoAutor> CreateAndShow(QObject* owner, const tk::KeyState& keys);
  ~tFotoAutor() override;  // Destroy

  void WatchKeys();
  void WatchCloseKeys();
  void CloseWindow();

  QPointer<QWidget> Window;
  QPointer<QLabel> Photo;
  QPointer<QPushButton> CloseButton;
  QPointer<QLabel> InfoText;
  QPointer<QTimer> KeyTimer;
  QPointer<QTimer> CloseTimer;
  Flags Progress;
  double LastStep = 0;

 private:
  tFotoAutor(QObject* owner, const os::Clock* clock, const tk::KeyState& keys);
  double Now() const;

  QObject* owner_;
  const os::Clock* clock_;  // watcher role only
  const tk::KeyState& keys_;
};

// The watcher of the running program.
extern tFotoAutor* AuthorWatcher;

}  // namespace zelt
