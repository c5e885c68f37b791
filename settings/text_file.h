#pragma once
// Whole text files as line lists, and keyed lines ("key=value") within them.
#include <cstdint>
#include <string>
#include <vector>

namespace zelt {

using LineList = std::vector<std::string>;  // code page 1251 lines

inline constexpr std::size_t kChunkSize = 61440;
inline constexpr int kOpenAttempts = 300;

// Every line followed by CR LF.
std::string JoinLines(const LineList& lines);
// Breaks at CR LF, lone CR or lone LF; a NUL ends the text.
LineList SplitLines(const std::string& text);

bool LoadTextFile(LineList& list, const std::string& path);
// Replaces the file atomically; false (file untouched) when it could not be
// written whole.
bool SaveTextFile(const LineList& list, const std::string& path);
// Appends in place under an exclusive lock; false when the line was not written.
bool AppendTextLine(const std::string& path, const std::string& line);

std::string LineAt(const LineList& list, std::int32_t index);
std::int32_t FindKeyLine(const LineList& list, const std::string& key);
std::string ReadKeyValue(const LineList& list, const std::string& key, const std::string& defaultValue);
std::string ComposeKeyLine(const LineList& list, const std::string& key, const std::string& defaultValue);
void WriteKeyValue(LineList& list, const std::string& key, const std::string& value);

}  // namespace zelt
