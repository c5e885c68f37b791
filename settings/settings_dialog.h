#pragma once
#include <QDialog>

#include "settings/session.h"

namespace zelt {

// Form3: the settings dialog, created once at start-up and shown modally by
// the game window (tk::ShowModal); closing it hides it.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(Session& session, QWidget* parent = nullptr);
};

}  // namespace zelt
