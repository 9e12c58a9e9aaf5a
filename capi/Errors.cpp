// Version, result codes and messages, and the argument and result texts that
// every group of calls shares.
#include <string>

#include "Drawing.h"
#include "MyFunc.h"

namespace Se2arcC {

namespace {

// The message of this thread's last failed call without a drawing.
thread_local std::string handleFreeMessage;

}  // namespace

// The pointer leads into this thread's own string, so it holds only until the same thread's next
// failure without a drawing. While that string is empty, the fixed words stand in.
const char* HandleFreeMessage() noexcept {
  return handleFreeMessage.empty() ? "no drawing (NULL handle)" : handleFreeMessage.c_str();
}

// Hands back the code it was given, so that a caller can record a failure and return in one
// statement. It writes through a const drawing, which works because the message fields are
// mutable; calls that only read can therefore report failures too.
int Fail(const se2arc_drawing* d, int code, std::string_view message) noexcept {
  if (d == nullptr) {
    try {
      handleFreeMessage.assign(message);
    } catch (...) {
      // Copying the message can itself run out of memory, and an exception leaving a noexcept
      // function would end the program. Clearing needs no memory.
      handleFreeMessage.clear();
    }
    return code;
  }
  // Set before the copy is tried, so that the code is there for se2arc_errmsg even when the
  // message is lost. A call that succeeds resets neither field.
  d->messageCode = code;
  try {
    d->message.assign(message);
  } catch (...) {
    d->message.clear();
  }
  return code;
}

std::optional<std::u16string> TextArgument(const char* text, std::size_t len) {
  // NULL with length 0 counts as an empty text, so a caller may leave an optional text out; NULL
  // with length 5, say, is refused.
  if (text == nullptr) return len == 0 ? std::optional<std::u16string>(u"") : std::nullopt;
  return MyFunc::FromWellFormedUtf8(std::string_view(text, len));
}

int HandOut(const se2arc_drawing* d, std::u16string_view text, const char** out, std::size_t* len) {
  if (out == nullptr || len == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the text");
  // Overwrites the text handed out before, so a caller must copy a text it wants to keep before
  // asking this drawing for the next. The length counts UTF-8 bytes without the closing NUL.
  d->handedOut = MyFunc::ToUtf8(text);
  *out = d->handedOut.c_str();
  *len = d->handedOut.size();
  return SE2ARC_OK;
}

int FaultCode(MyFunc::FileFault fault) {
  switch (fault) {
    case MyFunc::FileFault::None:
      return SE2ARC_OK;
    case MyFunc::FileFault::NotFound:
      return SE2ARC_NOTFOUND;
    case MyFunc::FileFault::IsDirectory:
      return SE2ARC_ISDIR;
    case MyFunc::FileFault::NotRegularFile:
      return SE2ARC_NOTFILE;
    case MyFunc::FileFault::Denied:
      return SE2ARC_DENIED;
    case MyFunc::FileFault::NoSpace:
      return SE2ARC_NOSPACE;
    case MyFunc::FileFault::NameTooLong:
      return SE2ARC_TOOLONG;
    case MyFunc::FileFault::OutOfMemory:
      return SE2ARC_NOMEM;
    case MyFunc::FileFault::Failed:
      return SE2ARC_ERROR;
  }
  // Reached only by a value outside the enumerators. With no default in the switch, a compiler can
  // warn when a new fault has no case.
  return SE2ARC_ERROR;
}

}  // namespace Se2arcC

extern "C" {

const char* se2arc_version(void) { return SE2ARC_VERSION; }

int32_t se2arc_version_number(void) { return SE2ARC_VERSION_NUMBER; }

const char* se2arc_errstr(int code) {
  switch (code) {
    case SE2ARC_OK:
      return "not an error";
    case SE2ARC_ERROR:
      return "read or write error";
    case SE2ARC_NOMEM:
      return "out of memory";
    case SE2ARC_NOTFOUND:
      return "no such file or folder";
    case SE2ARC_ISDIR:
      return "is a folder";
    case SE2ARC_NOTFILE:
      return "not a regular file";
    case SE2ARC_DENIED:
      return "permission denied";
    case SE2ARC_NOSPACE:
      return "no space left on the disk";
    case SE2ARC_TOOLONG:
      return "path too long";
    case SE2ARC_CUT:
      return "a NUL byte ends the text before the end of the file";
    case SE2ARC_MISUSE:
      return "wrong call";
    case SE2ARC_REFUSED:
      return "degenerate entity refused";
    case SE2ARC_DAMAGED:
      return "the write failed midway and the file is damaged";
    case SE2ARC_RANGE:
      return "a value the host would misread";
    case SE2ARC_UNENCODABLE:
      return "a character the file's encoding cannot hold";
    case SE2ARC_COURSE:
      return "a call out of the writer's course";
    case SE2ARC_LOSS:
      return "the save would lose entities of the selection";
    default:
      return "unknown result code";
  }
}

// An empty message falls back on the text of the last code; for a new drawing that is SE2ARC_OK,
// "not an error". The text of an earlier failure stays after later successes, so ask for it only
// when a call has just failed.
const char* se2arc_errmsg(const se2arc_drawing* d) {
  if (d == nullptr) return Se2arcC::HandleFreeMessage();
  if (d->message.empty()) return se2arc_errstr(d->messageCode);
  return d->message.c_str();
}

}  // extern "C"
