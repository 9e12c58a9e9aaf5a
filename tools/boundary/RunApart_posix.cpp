#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "RunApart.h"

namespace ToolBoundary {

ApartEnd RunApart(const std::function<int()>& work) {
  // What the C streams hold now would otherwise be written twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {work(), 0};
  if (child == 0) {
#ifdef __linux__
    // The work ends with the caller, should the caller be stopped first.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    const int code = work();
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {std::nullopt, 0};
  }
  if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
  return {std::nullopt, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace ToolBoundary
