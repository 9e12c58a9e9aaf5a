// Faults that a test can cause on purpose: a limit on the size of written
// files, which makes a save fail in its write as a full disk does (also for
// a root user, whom permissions do not stop), and a FIFO where a file is
// expected. POSIX only; on Windows the tests that need them skip.
#pragma once

#include <filesystem>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace TestFaults {

#ifndef _WIN32
inline constexpr bool kAvailable = true;

// While it lives, a file of this process cannot grow beyond `bytes`: the
// write that would pass the limit fails (EFBIG) instead of killing the
// process with SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

inline bool MakeFifo(const std::filesystem::path& fn) { return ::mkfifo(fn.c_str(), 0600) == 0; }
#else
inline constexpr bool kAvailable = false;

class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long) {}
};

inline bool MakeFifo(const std::filesystem::path&) { return false; }
#endif

}  // namespace TestFaults
