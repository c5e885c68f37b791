// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text file store on files far beyond what the game writes: one history
// entry added to a 100 MB log, and a 1 MB file read into lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "settings/history.h"
#include "settings/settings_file.h"
#include "settings/text_file.h"

namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    do {
      native_ = std::filesystem::temp_directory_path() / ("zelt-bench-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(native_));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(native_, ignored);
  }
  // Written once per name, with lines of about 60 bytes up to `size` bytes.
  std::string File(const std::string& name, std::size_t size) {
    const auto native = native_ / name;
    if (!std::filesystem::exists(native)) {
      const std::string line = "Player :> 05.03.2009 14:07:09   entry of the benchmark log\r\n";
      std::string block;
      while (block.size() + line.size() <= (1u << 20)) block += line;
      std::ofstream out(native, std::ios::binary);
      for (std::size_t written = 0; written < size; written += block.size()) {
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
      }
    }
    return native.string();
  }

 private:
  std::filesystem::path native_;
};

ScratchFolder& Scratch() {
  static ScratchFolder folder;
  return folder;
}

constexpr std::size_t kMb = std::size_t{1} << 20;

void BM_AppendTextLineTo100MbLog(benchmark::State& state) {
  const std::string path = Scratch().File("append.txt", 100 * kMb);
  const std::string entry = zelt::LossEntry(-5, 12);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelt::AppendTextLine(path, entry));
  }
}
BENCHMARK(BM_AppendTextLineTo100MbLog)->Unit(benchmark::kMicrosecond);

// What the same entry costs when the whole log is read and written back.
void BM_RewriteWholeLogOf100Mb(benchmark::State& state) {
  const std::string path = Scratch().File("rewrite.txt", 100 * kMb);
  const std::string entry = zelt::LossEntry(-5, 12);
  for (auto _ : state) {
    zelt::LineList lines;
    zelt::LoadTextFile(lines, path);
    lines.push_back(entry);
    benchmark::DoNotOptimize(zelt::SaveTextFile(lines, path));
  }
}
BENCHMARK(BM_RewriteWholeLogOf100Mb)->Unit(benchmark::kMillisecond);

void BM_LoadTextFile1Mb(benchmark::State& state) {
  const std::string path = Scratch().File("load.txt", kMb);
  zelt::LineList lines;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelt::LoadTextFile(lines, path));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kMb));
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_LoadTextFile1Mb)->Unit(benchmark::kMicrosecond);

// A save no retry can help (here: into a folder that is not there) gives up
// at once instead of spending its 300 attempts. It reports its failure on
// standard error each time, so stderr is best sent elsewhere for this run.
void BM_SaveThatCannotSucceed(benchmark::State& state) {
  const std::string path = Scratch().File("present.txt", 0) + "-missing/Программа.ini";
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelt::SaveTextFile({"dlinax=600"}, path));
  }
}
BENCHMARK(BM_SaveThatCannotSucceed)->Unit(benchmark::kMicrosecond);

// Start-up on a settings file of 100 MB: only its first mebibyte is read.
void BM_NormaliseA100MbSettingsFile(benchmark::State& state) {
  const std::string folder = Scratch().File("huge", 0) + "-folder";
  std::filesystem::create_directories(folder);
  const std::string path = zelt::SettingsPathFor(folder);
  const std::string big = Scratch().File("huge-settings.ini", 100 * kMb);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(big, path, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    zelt::LineList list;
    benchmark::DoNotOptimize(zelt::NormaliseSettingsFile(list, path, "Title"));
  }
}
BENCHMARK(BM_NormaliseA100MbSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
