#pragma once
// The history log: one line per event, formats byte-exact in code page 1251.
#include <cstdint>
#include <string>

#include "game/rules.h"

namespace zelt {

std::string HistoryPathFor(const std::string& exeDir);  // exeDir + "\История.txt"
void PrepareHistoryLog(const std::string& path);

std::string PlayerEntry(const std::string& name, const std::string& stamp);
std::string ParametersEntry(const GameSettings& s);
std::string WinEntry();
std::string LossEntry(std::int32_t dd0, std::int32_t dd1);

}  // namespace zelt
