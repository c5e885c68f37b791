// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/author_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/portrait.h"
#include "platform/toolkit/fonts.h"
#include "platform/toolkit/modal.h"

namespace zelt {

// Points at the portrait form only while CreateAndShow runs, and is null otherwise.
TNewForm* NewForm = nullptr;
// Set by StartAuthorWatcher; the watcher's destructor resets it when it is the one named here.
tFotoAutor* AuthorWatcher = nullptr;

namespace {

// One flag per step of the key sequence; step 0 needs Shift together with the first key.
constexpr int kFlagCount = 15;
constexpr int kTickMs = 10;
// The longest gap allowed between two steps before all progress is cleared.
constexpr std::int64_t kStepLimitMs = 5000;
// Width including the platform frame; CreateAndShow derives the client width from it.
constexpr int kOuterWidth = 400;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;

const char16_t kAuthorName[] = u"Ефим Полосин";
const char16_t kAboutText[] =
    u"Зельтавир\n\n"
    u"Игру на реакцию придумал и написал Ефим Полосин.\n\n"
    u"Две полосы, две дороги и одна секунда на решение.\n\n"
    u"Спасибо, что играете!";

// The clock counts in whole milliseconds; comparing rounded milliseconds keeps
// "exactly 5 s later" from falling a rounding error short in day units.
bool StepTimeRanOut(double lastStep, double now) { return std::llround((now - lastStep) * 86400000.0) >= kStepLimitMs; }

// A digit step accepts either the top-row key or the numpad key, so '7' matches Digit(7) or
// Numpad(7). Any other character is looked up as a letter key.
bool StepKeyDown(const tk::KeyState& keys, int step) {
  const char key = kAuthorKeys[static_cast<std::size_t>(step)];
  if (key >= '0' && key <= '9') {
    const int d = key - '0';
    return keys.IsKeyDown(tk::vk::Digit(d)) || keys.IsKeyDown(tk::vk::Numpad(d));
  }
  return keys.IsKeyDown(tk::vk::Letter(key));
}

}  // namespace

// The label takes the pixmap's device-independent size, so a high-density portrait does not
// enlarge it; CreateAndShow reads its height and pixmap.
TNewForm::TNewForm() : image1_(new QLabel(this)) {
  setObjectName(QStringLiteral("NewForm"));
  image1_->setPixmap(AuthorPortrait(devicePixelRatioF()));
  image1_->resize(image1_->pixmap().deviceIndependentSize().toSize());
}

// clock may be null, as for the instance CreateAndShow makes; that instance only closes its window
// and never calls Now.
tFotoAutor::tFotoAutor(const os::Clock* clock, const tk::KeyState& keys)
    : progress_(kFlagCount, 0), clock_(clock), keys_(keys) {}

tFotoAutor::~tFotoAutor() {
  if (AuthorWatcher == this) AuthorWatcher = nullptr;
}

std::unique_ptr<tFotoAutor> tFotoAutor::CreateWatcher(QObject* owner, const os::Clock& clock,
                                                      const tk::KeyState& keys) {
  std::unique_ptr<tFotoAutor> self(new tFotoAutor(&clock, keys));
  // The poll timer belongs to owner, not to the watcher.
  self->keyTimer_ = new QTimer(owner);
  self->keyTimer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(self->keyTimer_, &QTimer::timeout, self.get(), &tFotoAutor::WatchKeys);
  self->keyTimer_->start(kTickMs);
  // Cleared flags and a fresh lastStep_ give the first step the full time limit.
  ClearFlags(self->progress_);
  self->lastStep_ = self->Now();
  // Every key press of the program passes here, whichever window has it.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(self.get());
  return self;
}

double tFotoAutor::Now() const { return os::ToDays(clock_->LocalNow()); }

// True while Shift, the first key or any later step key is down; WatchKeys keeps polling only
// then.
bool tFotoAutor::AnyWatchedKeyDown() const {
  if (keys_.IsKeyDown(tk::vk::kShift) || keys_.IsKeyDown(tk::vk::Letter(kAuthorKeys[0]))) return true;
  for (int k = 1; k < kFlagCount; ++k) {
    if (StepKeyDown(keys_, k)) return true;
  }
  return false;
}

bool tFotoAutor::eventFilter(QObject* watched, QEvent* event) {
  // A key bound to a shortcut brings no KeyPress, only the override query.
  const QEvent::Type type = event->type();
  // Only a stopped timer is woken, and never while the portrait is open, because the guard in
  // WatchKeys restarts it then.
  if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && keyTimer_ && !keyTimer_->isActive() &&
      !showing_) {
    Wake();
  }
  // The base filter returns false, so the event still reaches its target.
  return QObject::eventFilter(watched, event);
}

void tFotoAutor::Wake() {
  // The clearing that the ticks skipped while every key was up.
  if (StepTimeRanOut(lastStep_, Now())) ClearFlags(progress_);
  // With no argument the timer reuses its 10 ms interval.
  keyTimer_->start();
}

void tFotoAutor::WatchKeys() {
  const double now = Now();
  // Holding Shift with the first key keeps refreshing lastStep_, so the sequence can start or
  // restart on any tick.
  if (keys_.IsKeyDown(tk::vk::kShift) && keys_.IsKeyDown(tk::vk::Letter(kAuthorKeys[0]))) {
    progress_[0] = 1;
    lastStep_ = now;
  }
  if (StepTimeRanOut(lastStep_, now)) {
    ClearFlags(progress_);
  } else {
    // A step counts only after every earlier flag is set. The loop ascends, so keys for
    // consecutive steps held together can complete them all in one tick.
    for (int k = 1; k < kFlagCount; ++k) {
      if (StepKeyDown(keys_, k) && AllFlagsSet(progress_, 0, k - 1)) {
        progress_[static_cast<std::size_t>(k)] = 1;
        lastStep_ = now;
      }
    }
    if (AllFlagsSet(progress_, 0, kFlagCount - 1)) {
      ClearFlags(progress_);
      keyTimer_->stop();
      // showing_ stops eventFilter from restarting the stopped timer while the modal window is
      // open.
      showing_ = true;
      // Runs after `shown` has been released, as the last step of the tick.
      const auto resume = qScopeGuard([this] {
        showing_ = false;
        if (keyTimer_) keyTimer_->start();
      });
      const std::unique_ptr<tFotoAutor> shown = CreateAndShow(keys_);  // back once the window is closed
      // Returning skips the idle check below, so it cannot stop the timer the guard restarts.
      return;
    }
  }
  // Nothing held: the next key press wakes the watcher.
  if (keyTimer_ && keyTimer_->isActive() && !AnyWatchedKeyDown()) keyTimer_->stop();
}

std::unique_ptr<tFotoAutor> tFotoAutor::CreateAndShow(const tk::KeyState& keys) {
  std::unique_ptr<tFotoAutor> self(new tFotoAutor(nullptr, keys));
  // Lives for this showing only; NewForm names it meanwhile.
  const auto newForm = std::make_unique<TNewForm>();
  NewForm = newForm.get();
  const auto forgetNewForm = qScopeGuard([] { NewForm = nullptr; });

  // Owned by self; the labels, button and close timer are its children and are destroyed with it.
  self->window_ = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QWidget* window = self->window_.get();
  self->photo_ = new QLabel(window);
  self->infoText_ = new QLabel(window);
  self->closeButton_ = new QPushButton(window);
  self->closeTimer_ = new QTimer(window);

  window->setFont(tk::WindowFont(11));
  window->setWindowTitle(QString::fromUtf16(kAuthorName));
  // The frame is the platform's; the outer width is what is fixed.
  window->winId();
  const QMargins frame = window->windowHandle()->frameMargins();
  // For example, an 8 px frame on each side leaves 400 - 16 = 384 px inside.
  const int clientWidth = kOuterWidth - frame.left() - frame.right();
  const int clientHeight = NewForm->Image1()->height();
  window->setFixedSize(clientWidth, clientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Centres the outer size, frame included, on the primary screen.
    window->move(area.x() + (area.width() - kOuterWidth) / 2,
                 area.y() + (area.height() - (clientHeight + frame.top() + frame.bottom())) / 2);
  }

  QLabel* photo = self->photo_;
  photo->setObjectName(QStringLiteral("Photo"));
  photo->setPixmap(NewForm->Image1()->pixmap());
  photo->resize(photo->pixmap().deviceIndependentSize().toSize());
  // The portrait sits against the right edge at full height.
  photo->move(clientWidth - photo->width(), 0);

  QPushButton* button = self->closeButton_;
  button->setObjectName(QStringLiteral("CloseButton"));
  button->setText(QStringLiteral("Исчезни!"));
  button->resize(kButtonWidth, kButtonHeight);
  // The button is centred in the strip left of the photo, 10 px above the bottom; with the photo
  // at x = 200 it starts at 100 - 50 = 50.
  button->move(photo->x() / 2 - kButtonWidth / 2, clientHeight - kButtonHeight - 10);
  QObject::connect(button, &QPushButton::clicked, self.get(), &tFotoAutor::CloseWindow);

  QLabel* info = self->infoText_;
  info->setObjectName(QStringLiteral("InfoText"));
  info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  info->setWordWrap(true);
  // The text fills that strip with 8 px margins and ends 8 px above the button.
  info->setGeometry(8, 8, photo->x() - 16, button->y() - 16);
  info->setText(QString::fromUtf16(kAboutText));

  self->closeTimer_->setObjectName(QStringLiteral("CloseTimer"));
  self->closeTimer_->setTimerType(Qt::PreciseTimer);
  // Every 10 ms the timer checks keys_ for Shift together with Escape.
  QObject::connect(self->closeTimer_, &QTimer::timeout, self.get(), &tFotoAutor::WatchCloseKeys);
  self->closeTimer_->start(kTickMs);

  // The window stays owned by self, so it lives until the caller drops the returned pointer.
  tk::ShowModal(window);
  return self;
}

void tFotoAutor::WatchCloseKeys() {
  if (keys_.IsKeyDown(tk::vk::kShift) && keys_.IsKeyDown(tk::vk::kEscape)) CloseWindow();
}

void tFotoAutor::CloseWindow() {
  // Only closes the window; it is destroyed along with self.
  if (window_) window_->close();
}

void StartAuthorWatcher(QObject* owner, const os::Clock& clock) {
  // The old watcher's destructor clears AuthorWatcher before the new watcher is stored.
  delete AuthorWatcher;
  std::unique_ptr<tFotoAutor> watcher = tFotoAutor::CreateWatcher(owner, clock, tk::ProgramKeyState());
  // The parent is set before release, so the watcher always has an owner.
  watcher->setParent(owner);
  AuthorWatcher = watcher.release();  // owned by `owner` from here
}

}  // namespace zelt
