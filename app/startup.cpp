// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <memory>

#include "app/splash_window.h"
#include "data/pictures.h"
#include "game/game_window.h"
#include "game/help_window.h"
#include "platform/os/os.h"
#include "platform/os/random.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/fonts.h"
#include "settings/session.h"
#include "settings/settings_dialog.h"
#include "util/author_window.h"
#include "util/paths.h"

namespace zelt {

void UtilStartup(tk::Application& app, const os::Clock& clock) {
  // A hint stays up for as long as the mouse rests on its control.
  app.SetHintHidePause(1'000'000);
  QApplication::setFont(tk::WindowFont(11));
  os::ProcessRandom().Seed(clock.UtcMillisOfDay());
  os::SuppressCriticalErrorBoxes();
  StartAuthorWatcher(&app, clock);
}

int RunProgram(int& argc, char** argv) {
  // The program reads no command line: Qt sees the program's name only.
  int qtArgc = argc > 0 ? 1 : 0;
  char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  // Outlives the application object, whose key watcher reads it.
  const os::SystemClock clock;
  tk::Application app(qtArgc, qtArgv);
  tk::SetAppTitle(QStringLiteral("Зельтавир"));
  // Docks and Wayland compositors find the installed desktop entry, and with
  // it the icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZELT_DESKTOP_ID));
  // Once, for every window the program opens.
  app.setWindowIcon(ProgramIcon());

  UtilStartup(app, clock);

  Session session(clock, os::ProcessRandom());
  session.title = tk::AppTitleCp1251();

  TForm1 form1;
  std::unique_ptr<TForm2> form2;
  // The splash is on the screen first and the game window is built behind
  // it; the splash's three seconds count from then on, as they would from
  // the game window's creation. The settings dialog and the help window are
  // built when first asked for, parented to the game window so they stand
  // over it and go with it.
  tk::AfterFirstPaint(&form1, [&] {
    // Beside the program when it may write there, else in the player's data folder.
    form2 = std::make_unique<TForm2>(session, os::ChooseDataFolder(ExeDir()));
    form2->SetDialogMakers([&] { return new TForm3(session, form2.get()); }, [&] { return new TForm4(form2.get()); });
    form1.SetGameWindow(form2.get());
    form1.SetGameOver([&] { form2.reset(); });
    form1.Timer1()->start();
  });

  form1.show();
  app.exec();
  return 0;
}

}  // namespace zelt
