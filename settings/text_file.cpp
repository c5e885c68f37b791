// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/text_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/os/os.h"
#include "platform/os/random.h"
#include "util/paths.h"

namespace zelt {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Another copy of the program may hold the file for a moment: try again after
// a short random pause, so that two waiting copies do not keep colliding. A
// failure that no retry can cure (no permission, no such folder, full disk)
// ends the attempts at once instead of freezing the window for seconds.
template <typename Attempt>
auto Retry(Attempt attempt, os::IoError& error) {
  for (int i = 1;; ++i) {
    error = {};
    auto result = attempt(error);
    if (result || !error.busy || i == kOpenAttempts) return result;
    os::SleepMs(os::ProcessRandom().Below(10));
  }
}

// The player sees nothing of it; whoever runs the program from a terminal or
// reads its journal learns why a file was not written.
void ReportFailure(const char* what, const std::string& path, const std::string& reason) {
  const std::string line = "zeltavir: " + std::string(what) + " \"" + path + "\": " + reason + "\n";
  std::fputs(line.c_str(), stderr);
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

bool LoadTextFile(LineList& list, const std::string& path, std::size_t maxBytes) {
  const std::optional<std::string> found = FindFileNoCase(path);
  if (!found) {
    list.clear();
    return false;
  }
  os::IoError error;
  const auto file = Retry([&](os::IoError& e) { return os::LockedFile::OpenRead(*found, e); }, error);
  if (!file) return false;

  // A NUL cuts the rest of its own chunk only; the next chunk counts again.
  std::string text;
  const auto buffer = std::make_unique<char[]>(kChunkSize);
  for (std::size_t left = maxBytes; left > 0;) {
    const long got = file->Read(buffer.get(), std::min(kChunkSize, left));
    if (got <= 0) break;  // a failed read keeps what came before it
    left -= static_cast<std::size_t>(got);
    text += UpToNul(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
  }
  list = SplitLines(text);
  return true;
}

bool SaveTextFile(const LineList& list, const std::string& path) {
  const std::string text = JoinLines(list);
  const std::string_view written = UpToNul(text);
  const std::string target = FindFileNoCase(path).value_or(path);
  os::IoError error;
  if (Retry([&](os::IoError& e) { return os::ReplaceFileAtomically(target, written, e); }, error)) return true;
  ReportFailure("cannot save", target, error.reason);
  return false;
}

bool AppendTextLine(const std::string& path, const std::string& line) {
  const std::string target = FindFileNoCase(path).value_or(path);
  os::IoError error;
  const auto file = Retry([&](os::IoError& e) { return os::LockedFile::OpenAppend(target, e); }, error);
  if (!file) {
    ReportFailure("cannot add a line to", target, error.reason);
    return false;
  }

  // Read back, the file must give the lines a load, add and save would leave.
  // A line cut to nothing at a NUL adds no line then, so nothing is written.
  const std::string_view cut = UpToNul(line);
  if (cut.empty() && cut.size() != line.size()) return true;

  std::string bytes;
  bytes.reserve(cut.size() + 2 * kLineBreak.size());
  const std::int64_t size = file->Size();
  const std::optional<unsigned char> last = size > 0 ? file->LastByte() : std::nullopt;
  if (size < 0 || (size > 0 && !last)) {
    ReportFailure("cannot add a line to", target, "its end could not be read");
    return false;
  }
  if (size > 0) {
    if (*last != '\r' && *last != '\n') {
      bytes += kLineBreak;
    } else if (*last == '\r' && cut.starts_with('\n')) {
      bytes += '\n';  // else the lone CR and this LF would merge into one break
    }
  }
  bytes += cut;
  bytes += kLineBreak;
  if (file->Append(bytes, error)) return true;
  ReportFailure("cannot add a line to", target, error.reason);
  return false;
}

std::int32_t FindKeyLine(const LineList& list, const std::string& key) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].find(key) != std::string::npos) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::string ReadKeyValue(const LineList& list, const std::string& key, const std::string& defaultValue) {
  const std::int32_t index = FindKeyLine(list, key);
  if (index < 0) return defaultValue;
  const std::string& line = list[static_cast<std::size_t>(index)];
  return line.substr(line.find(key) + key.size());
}

std::string ComposeKeyLine(const LineList& list, const std::string& key, const std::string& defaultValue) {
  return key + ReadKeyValue(list, key, defaultValue);
}

void WriteKeyValue(LineList& list, const std::string& key, const std::string& value) {
  const std::int32_t index = FindKeyLine(list, key);
  if (index < 0) {
    list.push_back(key + value);
  } else {
    list[static_cast<std::size_t>(index)] = key + value;
  }
}

}  // namespace zelt
