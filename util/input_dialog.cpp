// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/input_dialog.h"

#include <QDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "platform/os/cp1251.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/fonts.h"
#include "platform/toolkit/modal.h"
#include "platform/toolkit/placement.h"
#include "platform/toolkit/text_bridge.h"
#include "util/info_box.h"
#include "util/text.h"

namespace zelt {

QDialog* ActiveInputDialog = nullptr;
std::vector<QLineEdit*> ActiveInputEdits;
bool InputAccepted = false;

namespace {

constexpr int kStartWidth = 200;
constexpr int kLabelWrapWidth = 700;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kWindowFontHeight = 11;

// Shown in blank positions of a masked edit and read back as a blank. Qt keeps
// a typed character equal to it as a blank too, so it must be one no player
// can type into a name: "‗" (double low line) lies outside code page 1251, so
// a typed "_" stays "_"; the window face has it, where at this size a row of
// them looks like the usual row of underscores (a glyph from another face
// would load that face for the run).
constexpr char16_t kMaskBlank = u'\u2017';

// Qt's mask for one of the program's edit masks: "c" any character or blank,
// ">" and "<" the case of the letters that follow ("<>" neither). The other
// classic mask characters are carried over to their Qt kin.
QString QtInputMask(const QString& mask) {
  static const QString kQtSpecial = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");
  QString out;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar ch = mask[i];
    if (ch == u';') break;  // the rest only says how the text is saved
    switch (ch.unicode()) {
      case u'\\':
        if (i + 1 < mask.size()) {
          out += u'\\';
          out += mask[++i];
        }
        break;
      case u'<':
        if (i + 1 < mask.size() && mask[i + 1] == u'>') {
          out += u'!';
          ++i;
        } else {
          out += u'<';
        }
        break;
      case u'>': out += u'>'; break;
      case u'c': out += u'x'; break;
      case u'C': out += u'X'; break;
      case u'L': out += u'A'; break;
      case u'l': out += u'a'; break;
      case u'A': out += u'N'; break;
      case u'a': out += u'n'; break;
      case u'0': out += u'9'; break;
      case u'9': out += u'0'; break;
      case u'#': out += u'#'; break;
      case u'!': break;  // leading blanks: no kin in Qt
      default:
        if (kQtSpecial.contains(ch)) out += u'\\';
        out += ch;
        break;
    }
  }
  if (out.isEmpty()) return QString();
  return out + u';' + QChar(kMaskBlank);
}

// What a masked edit holds position by position, blanks shown as kMaskBlank,
// whatever it echoes.
QString RawMaskedText(const QLineEdit* edit) {
  if (edit->echoMode() == QLineEdit::Normal) return edit->displayText();
  auto* writable = const_cast<QLineEdit*>(edit);
  const QLineEdit::EchoMode mode = writable->echoMode();
  const int cursor = writable->cursorPosition();
  writable->setEchoMode(QLineEdit::Normal);
  const QString raw = writable->displayText();
  writable->setEchoMode(mode);
  writable->setCursorPosition(cursor);
  return raw;
}

// A click or tab into the blank stretch of a masked edit would leave the
// cursor where typing is rejected or leaves a gap: keep it at most at the end
// of what was typed.
class MaskedEdit : public QLineEdit {
 public:
  explicit MaskedEdit(QWidget* parent) : QLineEdit(parent) {}

  void CursorToTypedEnd() {
    if (hasMask()) setCursorPosition(TypedEnd());
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (hasMask()) {
      deselect();
      CursorToTypedEnd();
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    QLineEdit::mousePressEvent(event);
    if (hasMask() && !hasSelectedText()) setCursorPosition(std::min(cursorPosition(), TypedEnd()));
  }

 private:
  bool hasMask() const { return !inputMask().isEmpty(); }

  int TypedEnd() const {
    const QString raw = RawMaskedText(this);
    qsizetype end = raw.size();
    while (end > 0 && raw[end - 1] == QChar(kMaskBlank)) --end;
    return static_cast<int>(end);
  }
};

// Escape closes nothing here: no button stands for it.
class InputDialog : public QDialog {
 public:
  InputDialog() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }
};

const std::string& Entry(const LineList& list, std::size_t index) {
  static const std::string kEmpty;
  return index < list.size() ? list[index] : kEmpty;
}

void RunOkRule() {
  const bool anyText = std::any_of(ActiveInputEdits.begin(), ActiveInputEdits.end(),
                                   [](const QLineEdit* edit) { return !ReportedEditText(edit).empty(); });
  if (!anyText) {
    ShowInfoBox("", "Пожалуйста, введите требуемые данные!"_cp);
    return;
  }
  InputAccepted = true;
  if (ActiveInputDialog != nullptr) ActiveInputDialog->close();
}

}  // namespace

std::string ReportedEditText(const QLineEdit* edit) {
  if (edit->inputMask().isEmpty()) return tk::ToCp1251(edit->text());
  QString raw = RawMaskedText(edit);
  raw.replace(QChar(kMaskBlank), QChar(u' '));
  return tk::ToCp1251(raw);
}

void InputFieldsDialog(const std::string& caption, const LineList& prompts, const LineList& initialTexts,
                       const LineList& masks, const std::string& passwordChars, const LineList& buttonCaptions,
                       const std::vector<InputButtonHandler>& buttonHandlers, LineList& results) {
  if (ActiveInputDialog != nullptr) return;

  const QString title = caption.empty() ? tk::AppTitle() : tk::ToQString(caption);
  const std::size_t fieldCount = std::max({std::size_t{1}, prompts.size(), initialTexts.size(), masks.size()});
  const std::size_t buttonCount = std::min(fieldCount, buttonHandlers.size());
  int commonWidth = kStartWidth;

  auto dialog = std::make_unique<InputDialog>();
  dialog->setWindowTitle(title);
  dialog->setFont(tk::WindowFont(kWindowFontHeight));
  ActiveInputDialog = dialog.get();
  ActiveInputEdits.assign(fieldCount, nullptr);

  const QFontMetrics metrics(dialog->font());
  int nextTop = 8;
  for (std::size_t i = 0; i < fieldCount; ++i) {
    auto* label = new QLabel(dialog.get());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(8, nextTop, kLabelWrapWidth, label->height());
    label->setText(tk::ToLabelText(Entry(prompts, i)));
    // Self-sizing after the wrap: the wrapped lines' height and the widest
    // line's width; an empty label keeps one line's height.
    const QString measured = label->text().isEmpty() ? QStringLiteral(" ") : label->text();
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, kLabelWrapWidth, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, measured);
    label->resize(bounds.width(), bounds.height());
    commonWidth = std::max(commonWidth, label->width());

    auto* edit = new MaskedEdit(dialog.get());
    edit->move(8, label->y() + label->height() + 8);
    edit->resize(kStartWidth, edit->sizeHint().height());
    if (i < passwordChars.size() && passwordChars[i] != '\0') {
      const QChar shown(static_cast<char16_t>(os::Cp1251ToUnicode(static_cast<unsigned char>(passwordChars[i]))));
      edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(shown.unicode()));
      edit->setEchoMode(QLineEdit::Password);
    }
    edit->setInputMask(QtInputMask(tk::ToQString(Entry(masks, i))));
    edit->setText(tk::ToQString(Entry(initialTexts, i)));
    edit->CursorToTypedEnd();
    ActiveInputEdits[i] = edit;
    nextTop = edit->y() + edit->height() + 8;
  }
  for (QLineEdit* edit : ActiveInputEdits) edit->resize(commonWidth, edit->height());

  for (std::size_t k = 0; k < buttonCount; ++k) {
    const QLineEdit* edit = ActiveInputEdits[k];
    auto* button = new QPushButton(tk::ToQString(Entry(buttonCaptions, k)), dialog.get());
    button->setGeometry(edit->x() + edit->width() + 8, edit->y() - 4, kButtonWidth, kButtonHeight);
    if (buttonHandlers[k]) {
      QObject::connect(button, &QPushButton::clicked, button, [handler = buttonHandlers[k]] { handler(); });
    }
    commonWidth = std::max(commonWidth, button->x() + button->width() - 8);
  }

  const int clientWidth = commonWidth + 16;
  const QLineEdit* lastEdit = ActiveInputEdits.back();
  auto* okButton = new QPushButton(QStringLiteral("OK"), dialog.get());
  okButton->setGeometry(clientWidth / 2 - kButtonWidth - 4, lastEdit->y() + lastEdit->height() + 8, kButtonWidth,
                        kButtonHeight);
  okButton->setDefault(true);
  QObject::connect(okButton, &QPushButton::clicked, okButton, [] { RunOkRule(); });
  auto* cancelButton = new QPushButton(QStringLiteral("Отмена"), dialog.get());
  cancelButton->setGeometry(clientWidth / 2 + 4, okButton->y(), kButtonWidth, kButtonHeight);
  QObject::connect(cancelButton, &QPushButton::clicked, dialog.get(), &QDialog::close);
  dialog->setFixedSize(clientWidth, okButton->y() + okButton->height() + 8);

  tk::CenterOnScreen(dialog.get());

  InputAccepted = false;
  tk::ShowModal(dialog.get());

  results.clear();
  if (InputAccepted) {
    for (const QLineEdit* edit : ActiveInputEdits) results.push_back(TrimSpaces(ReportedEditText(edit)));
  }
  ActiveInputEdits.clear();
  ActiveInputDialog = nullptr;
}

void InputFieldsDialog(const std::string& caption, const LineList& prompts, const LineList& initialTexts,
                       const LineList& masks, const std::string& passwordChars, LineList& results) {
  InputFieldsDialog(caption, prompts, initialTexts, masks, passwordChars, {}, {}, results);
}

std::string InputOneField(const std::string& caption, const std::string& prompt, const std::string& initialText,
                          const std::string& mask, char passwordChar) {
  LineList results;
  InputFieldsDialog(caption, {prompt}, {initialText}, {mask}, std::string(1, passwordChar), results);
  return LineAt(results, 0);
}

std::string InputOneField(const std::string& caption, const std::string& prompt, const std::string& mask,
                          char passwordChar) {
  return InputOneField(caption, prompt, std::string(), mask, passwordChar);
}

std::string AskPlayerName() {
  return InputOneField("Ввод имени"_cp, "В поле ввода введите Ваше имя:"_cp, std::string(), ">c<ccccccccccccccccc",
                       '\0');
}

}  // namespace zelt
