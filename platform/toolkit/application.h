// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <QString>
#include <string>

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

// The program's icon, set on every window.
void ApplyProgramIcon(QWidget* window);

}  // namespace zelt::tk
