// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/os/clock.h"

namespace zelt {

namespace tk {
class Application;
}

// Process-wide settings made once before any window exists: hint pause,
// random seed, the hidden key watcher.
void UtilStartup(tk::Application& app, const os::Clock& clock);

// The whole program: start-up, the windows, the message loop. Returns the
// process exit code.
int RunProgram(int& argc, char** argv);

}  // namespace zelt
