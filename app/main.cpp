// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

// The program reads no arguments; Qt is given them only because its
// application object wants them.
int main(int argc, char** argv) { return zelt::RunProgram(argc, argv); }
