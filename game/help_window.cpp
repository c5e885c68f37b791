// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

#include "data/pictures.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/fonts.h"
#include "platform/toolkit/placement.h"

namespace zelt {
namespace {

constexpr int kClientWidth = 500;
constexpr int kClientHeight = 399;
constexpr int kMemoWidth = 404;

// The section "Авторские права:".
const QString kAuthor = QStringLiteral("Команда Зельтавира");
const QString kMail1 = QStringLiteral("team@zeltavir.example");
const QString kMail2 = QStringLiteral("help@zeltavir.example");
const QString kSite = QStringLiteral("https://zeltavir.example");

// Sixteen lines joined by single CRs; the values go in as they are, never
// read as a pattern.
QString HelpText(const QString& title) {
  const QStringList lines = {
      QStringLiteral("Игра \"") + title + QStringLiteral("\""),
      QString(),
      QStringLiteral("Цель игры:"),
      QStringLiteral("Навести две полосы на дорогу."),
      QString(),
      QStringLiteral("Правила игры:"),
      QString::fromUtf8(
          "После начала игры на игровом поле будут двигаться красная и синяя полосы. "
          "Синяя полоса движется горизонтально (слева направо), а красная - вертикально (сверху вниз). "
          "Для остановки полос необходимо нажать кнопку мыши. Левая кнопка мыши останавливает красную полоску, "
          "а правая - синюю. Впереди этих полос имеются еще полосы (дороги) для их пересечения. "
          "Они белого цвета. Необходимо остановить каждую из полос в то время, "
          "когда они начнут пересекать дорогу. То есть конец полоски должен располагаться на дороге. "
          "Если Ваши две полосы будут находится таким образом, Вы выигрываете. "
          "Ошибка приведет к поражению. Ошибкой могут быть: \"недоехать\" хотя бы на 1 пиксель, "
          "полностью пересечь дорогу."),
      QString(),
      QStringLiteral("Авторские права:"),
      kAuthor,
      QStringLiteral("E-mail: ") + kMail1 + QStringLiteral(", ") + kMail2,
      QStringLiteral("Сайт: ") + kSite,
      QString(),
      QStringLiteral("Свойства этой программы:"),
      QStringLiteral("Дата создания: 10.05.2013"),
      QStringLiteral("Дата изменения: 10.05.2013"),
  };
  return lines.join(QChar(u'\r'));
}

}  // namespace

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setFont(tk::WindowFont(11));
  setFixedSize(kClientWidth, kClientHeight);

  image1_ = new QLabel(this);
  image1_->setPixmap(HelpPicture(devicePixelRatioF()));
  image1_->setGeometry(8, 8, 80, 80);

  memo1_ = new QPlainTextEdit(this);
  memo1_->setGeometry(kClientWidth - kMemoWidth, 0, kMemoWidth, kClientHeight);
  memo1_->setReadOnly(true);
  // Read-only, yet the keys still move through the text as in any memo.
  memo1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo1_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  memo1_->setFont(tk::WindowFont(16, true));
  memo1_->setTabChangesFocus(true);  // Tab leaves the memo, as in a memo that takes no tabs

  button1_ = new QPushButton(QStringLiteral("Понятно!"), this);
  button1_->setGeometry(8, 368, 81, 25);
  button1_->setToolTip(QStringLiteral("То же самое, что и кнопка \"OK\""));
  connect(button1_, &QPushButton::clicked, this, &TForm4::Button1Click);

  setTabOrder(memo1_, button1_);
  memo1_->setFocus();

  FormCreate();
}

void TForm4::FormCreate() {
  const QString title = tk::AppTitle();
  setWindowTitle(QStringLiteral("Справка по программе \"") + title + QStringLiteral("\""));
  // The memo breaks lines at LF; each CR of the text ends one line.
  memo1_->setPlainText(HelpText(title).replace(QChar(u'\r'), QChar(u'\n')));
}

void TForm4::Button1Click() { close(); }

void TForm4::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) tk::CenterOnScreen(this);
}

void TForm4::keyPressEvent(QKeyEvent* event) {
  // Only "Понятно!" and the close box close this window. The button takes
  // Space and Enter itself while it has the focus; what reaches the window
  // from the read-only text would otherwise press it as the default button.
  const int key = event->key();
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zelt
