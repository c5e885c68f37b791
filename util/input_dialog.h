// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A modal dialog built at run time to ask for one or more texts: a prompt
// label above an edit per field, optional buttons beside the edits, OK and
// Отмена. Texts are code page 1251.
#include <functional>
#include <string>
#include <vector>

#include "util/lines.h"

class QDialog;
class QLineEdit;

namespace zelt {

// An empty handler means none.
using InputButtonHandler = std::function<void()>;

// The field count N is the largest of 1 and the lengths of prompts,
// initialTexts and masks; a missing entry counts as empty. passwordChars
// holds one character per field ('\0': none). Extra button k stands beside
// field k, one for each of the first min(N, buttonHandlers.size()) handlers.
// results gets one trimmed line per field when OK was pressed, else nothing;
// while another such dialog is open the call returns at once and leaves
// results alone.
void InputFieldsDialog(const std::string& caption, const LineList& prompts, const LineList& initialTexts,
                       const LineList& masks, const std::string& passwordChars, const LineList& buttonCaptions,
                       const std::vector<InputButtonHandler>& buttonHandlers, LineList& results);
void InputFieldsDialog(const std::string& caption, const LineList& prompts, const LineList& initialTexts,
                       const LineList& masks, const std::string& passwordChars, LineList& results);

// One field; the empty text when nothing was accepted.
std::string InputOneField(const std::string& caption, const std::string& prompt, const std::string& initialText,
                          const std::string& mask, char passwordChar);
std::string InputOneField(const std::string& caption, const std::string& prompt, const std::string& mask,
                          char passwordChar);

// The player's name as typed and trimmed, capitalised by the mask; may be empty.
std::string AskPlayerName();

// The open dialog (at most one) and its edits in field order; null and empty
// when none is open. InputAccepted is set by OK on a dialog with some text.
extern QDialog* ActiveInputDialog;
extern std::vector<QLineEdit*> ActiveInputEdits;
extern bool InputAccepted;

// The text an edit reports: for a masked edit what was typed position by
// position, blank positions as blanks, padded with blanks to the mask's length.
std::string ReportedEditText(const QLineEdit* edit);

}  // namespace zelt
