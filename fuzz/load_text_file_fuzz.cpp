// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadTextFile on a file of any bytes, against the reading rules: chunks of
// kChunkSize, each cut at its first NUL, nothing past the byte limit, then the
// line breaks. The first input byte chooses a byte limit, or none.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "settings/text_file.h"

namespace {

zelt::LineList Expected(std::string_view bytes, std::size_t maxBytes) {
  bytes = bytes.substr(0, std::min(bytes.size(), maxBytes));
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += zelt::kChunkSize) {
    const std::string_view chunk = bytes.substr(at, zelt::kChunkSize);
    text += chunk.substr(0, chunk.find('\0'));
  }
  return zelt::SplitLines(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // 0: no limit; else a limit that may fall anywhere, chunk boundaries included.
  const std::size_t maxBytes =
      data[0] == 0 ? std::numeric_limits<std::size_t>::max() : (data[0] * zelt::kChunkSize / 64) + (data[0] & 3);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = zelt::fuzz::ScratchFolder() + "/История.txt";
  zelt::fuzz::WriteFile(path, bytes);

  zelt::LineList lines{"stale"};
  FUZZ_CHECK(zelt::LoadTextFile(lines, path, maxBytes));
  FUZZ_CHECK(lines == Expected(bytes, maxBytes));
  return 0;
}
