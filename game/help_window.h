#pragma once
#include <QDialog>

namespace zelt {

// Form4: the help window, created once at start-up (caption and text built
// then from the application title) and shown modally by the game window.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);
};

}  // namespace zelt
