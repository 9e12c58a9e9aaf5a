// The handle behind se2arc_drawing, and the one way every call of the C
// interface runs: memory that runs out and every other exception become a
// result code and a message, never something that crosses into C.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Course.h"
#include "JwwGaibu.h"
#include "se2arc.h"

namespace Se2arcC {

// The UTF-8 texts that the records of one kind hand out, all in one buffer,
// made when a caller first asks for them after a change of the drawing.
struct TextPool {
  bool valid = false;
  std::string bytes;
  // Where each text starts, the records' texts in order (a text's font and
  // content, a block's name), and last the end of the last text.
  std::vector<std::size_t> starts;
};

}  // namespace Se2arcC

struct se2arc_drawing {
  std::unique_ptr<JwwGaibu::TJGdata> store = std::make_unique<JwwGaibu::TJGdata>();
  // The message of the last failed call; empty when making it ran out of
  // memory too, and then the code's own text stands in.
  mutable std::string message;
  mutable int messageCode = SE2ARC_OK;
  se2arc_read_report report{};
  // What the current queue has done besides its lines.
  Se2arcC::Course course;
  // Characters the output's encoding lacks: an error, or written as "?"
  // (SE2ARC_TEXT_REPLACE) and counted since the queue started.
  int32_t textMode = SE2ARC_TEXT_STRICT;
  int32_t replaced = 0;
  // The texts of the records by kind (texts, dimensions and blocks have
  // some; the other kinds' pools stay empty), and the one text that the name
  // and queue calls last handed out.
  mutable std::array<Se2arcC::TextPool, SE2ARC_KIND_COUNT> pools;
  mutable std::string handedOut;

  // Every change of the records makes the pools stale.
  void RecordsChanged() {
    for (Se2arcC::TextPool& pool : pools) pool.valid = false;
  }
};

namespace Se2arcC {

// Records a failure on `d` and returns its code; without a drawing, as this
// thread's message of a call without one (HandleFreeMessage).
int Fail(const se2arc_drawing* d, int code, std::string_view message) noexcept;
const char* HandleFreeMessage() noexcept;

// Runs `body`, which returns a result code; an exception becomes a code.
template <typename Body>
int Guarded(const se2arc_drawing* d, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Fail(d, SE2ARC_NOMEM, "out of memory");
  } catch (const std::length_error&) {
    return Fail(d, SE2ARC_NOMEM, "out of memory");
  } catch (const std::exception& e) {
    return Fail(d, SE2ARC_ERROR, e.what());
  } catch (...) {
    return Fail(d, SE2ARC_ERROR, "unexpected failure");
  }
}

// SE2ARC_MISUSE for a NULL handle.
inline int NoHandle() { return Fail(nullptr, SE2ARC_MISUSE, "no drawing (NULL handle)"); }

// A UTF-8 argument as UTF-16; nothing when it is not UTF-8, or NULL with a
// length.
std::optional<std::u16string> TextArgument(const char* text, std::size_t len);

// Fails with SE2ARC_MISUSE for a text argument that TextArgument refused.
inline int NotUtf8(const se2arc_drawing* d, std::string_view name = "a text argument") {
  return Fail(d, SE2ARC_MISUSE,
              std::string(name) + " is not UTF-8 (a broken sequence or a lone surrogate)");
}

// A text as it is written: composed, and held by the output's encoding.
// Nothing, with the words naming `name` set, when the mode is strict and a
// character is not held; in the replace mode such characters become "?" and
// `replaced` counts them.
std::optional<std::u16string> WrittenForm(se2arc_drawing* d, const char* name,
                                          std::u16string_view text, int32_t& replaced);

// The error code of a file fault.
int FaultCode(MyFunc::FileFault fault);

// Hands `text` out as UTF-8 through the drawing's buffer.
int HandOut(const se2arc_drawing* d, std::u16string_view text, const char** out, std::size_t* len);

}  // namespace Se2arcC
