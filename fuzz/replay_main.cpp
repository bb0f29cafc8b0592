// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target's checks over every file below the given folders, so
// that the seeds and every input that once failed stay checked in the
// ordinary build, without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<char> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
      if (!entry.is_regular_file()) continue;
      const std::vector<char> bytes = ReadAll(entry.path());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  // An empty or misplaced corpus would otherwise pass without checking anything.
  if (replayed == 0) {
    std::fputs("no inputs found\n", stderr);
    return 1;
  }
  std::fputs(("replayed " + std::to_string(replayed) + " inputs\n").c_str(), stdout);
  return 0;
}
