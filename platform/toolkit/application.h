// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace zelt::tk {

// The application object. Exceptions that escape an event handler end that
// handler and are shown in the standard error box; the program goes on.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // How long a hint stays up while the mouse rests on its control.
  void SetHintHidePause(int milliseconds);
  int HintHidePause() const { return hintHidePause_; }

 private:
  int hintHidePause_ = 2500;
};

// Title of the running application ("Зельтавир"), also when the QApplication
// in use is not ours (tests).
void SetAppTitle(const QString& title);
QString AppTitle();
std::string AppTitleCp1251();

// Runs `then` once, in the event loop right after `window` has first been
// painted: what it does is not seen before the window is on the screen.
// Nothing runs if the window goes before that.
void AfterFirstPaint(QWidget* window, std::function<void()> then);

}  // namespace zelt::tk
