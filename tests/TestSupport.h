// What many tests need: a temporary folder of their own, a file's bytes, the
// queued command lines of a store, and the files written by real hosts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"

namespace TestSupport {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content with exactly `bytes`.
inline void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A new, empty folder in the system's temporary folder, removed with all it
// holds when the object goes. Its name is new for every run (the folder is
// created only where nothing of that name exists), so tests of several build
// folders, or several runs at once, never share a file.
class TempFolder {
 public:
  TempFolder() : path_(CreateUnique()) {}
  ~TempFolder() { RemoveWithEverythingInIt(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& name) const { return path_ / name; }
  std::vector<std::string> Entries() const { return FolderEntries(path_); }

 private:
  // The running test's name in the folder's name shows where a leftover
  // came from; a random part makes it new.
  static fs::path CreateUnique() {
    std::string name = "se2arc-";
    if (const auto* test = testing::UnitTest::GetInstance()->current_test_info()) {
      for (const char c : std::string(test->test_suite_name()) + "-" + test->name()) {
        if (name.size() >= 64) break;
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
    }
    std::random_device device;
    std::mt19937_64 random(
        device() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate =
          fs::temp_directory_path() / (name + "-" + std::to_string(random()));
      if (fs::create_directory(candidate)) return candidate;
    }
    throw std::runtime_error("no new temporary folder could be created");
  }

  // Tests make folders read-only; they are made writable again first.
  static void RemoveWithEverythingInIt(const fs::path& root) {
    std::error_code ignored;
    constexpr auto kWritable = fs::perms::owner_all;
    fs::permissions(root, kWritable, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored))
        fs::permissions(it->path(), kWritable, fs::perm_options::add, ignored);
    }
    fs::remove_all(root, ignored);
  }

  fs::path path_;
};

// ---------------------------------------------------------------------------
// The command queue
// ---------------------------------------------------------------------------

// The lines queued in a store, in order.
inline std::vector<std::u16string> QueuedLines(const JwwGaibu::TJGdata& d) {
  const auto used = std::min(static_cast<std::size_t>(std::max(d.t_MemN, 0)), d.t_Mem.size());
  std::vector<std::u16string> lines;
  for (std::size_t i = 0; i < used; ++i) lines.push_back(d.t_Mem[i]);
  return lines;
}

// ---------------------------------------------------------------------------
// Files written by real hosts
// ---------------------------------------------------------------------------

// They are kept beside the repository, in ../shared/samples, and never in it:
// a clone of its own does not have them.
inline fs::path HostSamplesFolder() { return SE2ARC_SHARED_SAMPLES_DIR; }

inline bool HaveHostSamples() { return fs::is_directory(HostSamplesFolder()); }

inline constexpr const char* kNoHostSamples =
    "no ../shared/samples beside the repository: the files written by real hosts are not checked";

// A fixture for tests that read the host samples: they skip without them.
class HostSamplesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveHostSamples()) GTEST_SKIP() << kNoHostSamples;
  }
};

}  // namespace TestSupport
