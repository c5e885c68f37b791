// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

#include "settings/session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelt {

// Form3: the settings dialog, created at its first showing and kept for the
// run; shown modally by the game window (tk::ShowModal); closing it hides it.
//
// Its edits show eight fields of session.settings; applying reads them back,
// limits them, rewrites the settings file and logs the parameters.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(Session& session, QWidget* parent = nullptr);

  // Controls by their designer names, for tests.
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QLabel* Label4() const { return label4_; }
  QLabel* Label5() const { return label5_; }
  QLabel* Label6() const { return label6_; }
  QLabel* Label7() const { return label7_; }
  QLabel* Label8() const { return label8_; }
  QLineEdit* Edit1() const { return edit1_; }        // dlinax
  QLineEdit* Edit2() const { return edit2_; }        // dlinay
  QLineEdit* Edit3() const { return edit3_; }        // p0.y
  QLineEdit* Edit4() const { return edit4_; }        // p1.x
  QLineEdit* Edit5() const { return edit5_; }        // polosa0.x
  QLineEdit* Edit6() const { return edit6_; }        // polosa0.width
  QLineEdit* Edit7() const { return edit7_; }        // polosa1.y
  QLineEdit* Edit8() const { return edit8_; }        // polosa1.width
  QPushButton* Button1() const { return button1_; }  // "OK"
  QPushButton* Button2() const { return button2_; }  // "Отмена"
  QPushButton* Button3() const { return button3_; }  // "Применить"

  void FormShow();
  void Button1Click();
  void Button2Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // False when an edit could not be converted: the error has been shown and
  // nothing was written.
  bool ApplySettings();

  Session& session_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label8_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QLineEdit* edit3_ = nullptr;
  QLineEdit* edit4_ = nullptr;
  QLineEdit* edit5_ = nullptr;
  QLineEdit* edit6_ = nullptr;
  QLineEdit* edit7_ = nullptr;
  QLineEdit* edit8_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QPushButton* button3_ = nullptr;
};

}  // namespace zelt
