// The bytes that SaveTextFile writes, made in memory instead: for the
// fuzzers and the tests, which compare them without touching the disk.
// A private header of MyFunc that jwwdata uses as well (se2arc_myfunc_private);
// never installed.
#pragma once

#include <string>

#include "TextFile.h"

namespace MyFunc {

// Every block that SaveTextFile would write for `lines`, in one string.
// Throws std::bad_alloc when memory runs out.
std::string EncodeFile(const LineSource& lines, TextEncoding encoding);

}  // namespace MyFunc
