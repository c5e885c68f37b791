// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <set>

namespace zelt::tk {
namespace {

// Ends the nested loop once the window is really hidden. A minimised window
// gets a spontaneous Hide yet stays visible, so visibility decides.
class HideWatcher : public QObject {
 public:
  HideWatcher(QWidget* window, QEventLoop* loop) : window_(window), loop_(loop) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Hide && !window_->isVisible()) loop_->quit();
    return false;
  }

 private:
  QWidget* window_;
  QEventLoop* loop_;
};

std::set<const QWidget*>& ShownModally() {
  static std::set<const QWidget*> windows;
  return windows;
}

}  // namespace

void ShowModal(QWidget* window) {
  if (window == nullptr || ShownModally().count(window) != 0) return;
  ShownModally().insert(window);

  QPointer<QWidget> guard(window);
  const Qt::WindowModality previous = window->windowModality();
  // Modality only takes effect when the window is shown.
  if (window->isVisible()) window->hide();
  window->setWindowModality(Qt::ApplicationModal);

  QEventLoop loop;
  HideWatcher watcher(window, &loop);
  window->installEventFilter(&watcher);
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  window->activateWindow();
  if (window->isVisible()) loop.exec(QEventLoop::DialogExec);

  ShownModally().erase(window);
  if (guard) {
    window->removeEventFilter(&watcher);
    window->setWindowModality(previous);
  }
}

}  // namespace zelt::tk
