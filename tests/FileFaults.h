// Faults that a test can cause on purpose: a limit on the size of written
// files, which makes a save fail in its write as a full disk does (also for
// a root user, whom permissions do not stop), a FIFO where a file is
// expected, and a child process that permissions bind even when the tests
// run as root. POSIX only; on Windows the tests that need them skip.
#pragma once

#include <filesystem>
#include <optional>

#ifndef _WIN32
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// Runs `action` (returning 0 to 254) in a child process whose user the
// permissions of files and folders bind: this process's user, or the user
// nobody (65534) when that is root, whom permissions do not stop. Returns
// what the action returned; empty when the child could not give up root.
template <typename Action>
std::optional<int> InChildBoundByPermissions(Action action) {
  constexpr int kNoUnprivilegedUser = 255;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(kNoUnprivilegedUser);
    ::_exit(action());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  const int code = WEXITSTATUS(status);
  return code == kNoUnprivilegedUser ? std::nullopt : std::optional<int>(code);
}
#else
inline constexpr bool kAvailable = false;

class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long) {}
};

inline bool MakeFifo(const std::filesystem::path&) { return false; }

template <typename Action>
std::optional<int> InChildBoundByPermissions(Action) {
  return std::nullopt;
}
#endif

}  // namespace TestFaults
