// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/application.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>
#include <exception>
#include <utility>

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

// The platform's style, but for the menu bar's extension button: Qt looks for
// that icon at sizes it does not carry, and on every miss it loads each
// image-format plugin there is (and libjpeg) to try other file types. The
// button only shows when the menu does not fit its window, which never
// happens here.
class ToolkitStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) return Chevrons(false);
    if (which == SP_ToolBarVerticalExtensionButton) return Chevrons(true);
    return QProxyStyle::standardIcon(which, option, widget);
  }

 private:
  // "»", or pointing down.
  static QIcon Chevrons(bool down) {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    for (const int at : {1, 4}) {
      const QPoint tip = down ? QPoint(3, at + 2) : QPoint(at + 2, 3);
      painter.drawLine(down ? QPoint(1, at) : QPoint(at, 1), tip);
      painter.drawLine(tip, down ? QPoint(5, at) : QPoint(at, 5));
    }
    painter.end();
    return QIcon(pixmap);
  }
};

// Sees the window's first paint and hands `then` to the event loop, which
// gets to it once the painting has gone out to the screen.
class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == parent()) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), std::move(then_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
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
  setStyle(new ToolkitStyle);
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

void AfterFirstPaint(QWidget* window, std::function<void()> then) {
  if (window != nullptr && then) new FirstPaintWatcher(window, std::move(then));
}

}  // namespace zelt::tk
