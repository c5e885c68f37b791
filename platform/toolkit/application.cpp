// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/application.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLibraryInfo>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>
#include <exception>

#include "data/pictures.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/text_bridge.h"

namespace zelt::tk {
namespace {

QString& StoredTitle() {
  static QString title;
  return title;
}

// Shows every hint for the application's hint pause instead of Qt's few
// seconds. An application filter sees the hint request at each widget it is
// passed up to, so a child without a hint of its own still finds its parent's.
class HintFilter : public QObject {
 public:
  explicit HintFilter(Application* app) : QObject(app), app_(app) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A widget with its own duration keeps it.
    if (widget->toolTip().isEmpty() || widget->toolTipDuration() >= 0) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), app_->HintHidePause());
    return true;
  }

 private:
  Application* app_;
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt's own buttons ("Отмена", "Да") in Russian, whatever the user's locale.
  auto* translator = new QTranslator(this);
  if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      translator->load(QStringLiteral("qtbase_ru"), QStringLiteral("/usr/share/qt6/translations"))) {
    installTranslator(translator);
  }
  // The program ends when it says so (its main window closing, or the end of
  // the fade), not when its last visible window closes: the splash is hidden
  // while the game window is open.
  setQuitOnLastWindowClosed(false);
  setWindowIcon(ProgramIcon());
  installEventFilter(new HintFilter(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(ToQString(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Неизвестная ошибка"));
  }
  return false;
}

void Application::SetHintHidePause(int milliseconds) { hintHidePause_ = milliseconds; }

void SetAppTitle(const QString& title) { StoredTitle() = title; }

QString AppTitle() { return StoredTitle(); }

std::string AppTitleCp1251() { return ToCp1251(StoredTitle()); }

void ApplyProgramIcon(QWidget* window) {
  if (window != nullptr) window->setWindowIcon(ProgramIcon());
}

}  // namespace zelt::tk
