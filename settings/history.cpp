// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/history.h"

#include "platform/os/cp1251.h"
#include "platform/os/os.h"
#include "util/numbers.h"
#include "util/paths.h"
#include "util/text.h"

namespace zelt {

std::string HistoryPathFor(const std::string& folder) { return folder + os::kPathSeparator + "История.txt"; }

void PrepareHistoryLog(const std::string& path) {
  // A file the search misses is there after all: creating never truncates.
  if (!FileExistsNoCase(path)) os::CreateEmptyIfMissing(path);
}

// The values go in through FillPattern, so a name holding "%s" is written as typed.
std::string PlayerEntry(const std::string& name, const std::string& stamp) {
  return FillPattern("%s :> %s", {name, stamp});
}

std::string ParametersEntry(const GameSettings& s) {
  return FillPattern(
      "   Параметры: dlinax = %d; dlinay = %d; p0 = (0; %d); p1 = (%d; 0); "
      "polosa0 = (%d; 0; %d); polosa1 = (0; %d; %d)"_cp,
      {IntToText(s.dlinax), IntToText(s.dlinay), IntToText(s.p0.y), IntToText(s.p1.x), IntToText(s.polosa0.x),
       IntToText(s.polosa0.width), IntToText(s.polosa1.y), IntToText(s.polosa1.width)});
}

std::string WinEntry() { return "   Победа!"_cp; }

std::string LossEntry(std::int32_t dd0, std::int32_t dd1) {
  return FillPattern("   Поражение! dd[0]=%d; dd[1]=%d"_cp, {IntToText(dd0), IntToText(dd1)});
}

}  // namespace zelt
