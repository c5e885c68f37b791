// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form2: the game window. Its 50 ms timer drives everything the player sees;
// presses on the field stop the bars; each verdict goes to the history log
// at once.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "settings/session.h"

class QAction;
class QMenuBar;
class QLabel;
class QTimer;

namespace zelt {

namespace tk {
class Canvas;
}

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  // Returns the player's name as typed (code page 1251), possibly empty.
  using NameAsker = std::function<std::string()>;

  // The field is never wider or higher than this, whatever the settings say:
  // 4096 x 4096 keeps the field's picture at 64 MB (4 bytes a pixel at device
  // pixel ratio 1) and the window within what X and Qt take.
  static constexpr std::int32_t kMaxFieldSide = 4096;

  // `folder` (a native path) holds the settings file and the history log: the
  // data folder in the program, a temporary folder in tests. Runs FormCreate; an
  // error there is shown in the standard error box and the window keeps the
  // size it was designed with.
  TForm2(Session& session, const std::string& folder, QWidget* parent = nullptr);
  ~TForm2() override;

  // Builds a dialog on its first showing; the dialog then stays for the run.
  using DialogMaker = std::function<QWidget*()>;

  // The settings dialog and the help window, already built (tests).
  void SetDialogs(QWidget* form3, QWidget* form4);
  // The same, built when F5 or F1 first asks for them.
  void SetDialogMakers(DialogMaker makeForm3, DialogMaker makeForm4);
  // Replaces AskPlayerName (tests).
  void SetNameAsker(NameAsker asker);

  void LayoutGameWindow();

  // Handlers, public so that tests can drive them tick by tick.
  void Timer1Timer();
  void Label1MouseDown(Qt::MouseButton button);
  void N2Click();
  void N5Click();
  void N14Click();
  void N16Click();

  // Controls, for tests and the benchmark.
  tk::Canvas* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QLabel* Label4() const { return label4_; }
  QLabel* Label5() const { return label5_; }
  QTimer* Timer1() const { return timer1_; }
  QWidget* Client() const { return client_; }
  QAction* N2() const { return n2_; }
  QAction* N5() const { return n5_; }
  QAction* N14() const { return n14_; }
  QAction* N16() const { return n16_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void FormCreate(const std::string& folder);
  void SetClientSize(int width, int height);

  void IdlePart();
  void PlayingPart();
  void WonPart();
  void LostPart();
  // Label2's pattern, filled with the player's name and a line break.
  void ShowGreeting(const char* patternUtf8);
  // Sets the label's text; notes when that changed it.
  void SetStatus(QLabel* label, const std::string& cp1251);
  // Starts Timer1 unless it runs: something may have changed the screen.
  void WakeTimer();

  Session& session_;
  NameAsker askName_;
  QWidget* form3_ = nullptr;
  QWidget* form4_ = nullptr;
  DialogMaker makeForm3_;
  DialogMaker makeForm4_;

  QMenuBar* menu_ = nullptr;
  QWidget* client_ = nullptr;
  tk::Canvas* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool statusChanged_ = false;  // by the tick under way
  QAction* n2_ = nullptr;
  QAction* n5_ = nullptr;
  QAction* n14_ = nullptr;
  QAction* n16_ = nullptr;
};

}  // namespace zelt
