// Whether a transfer file is a command file: what a program hands back to
// the host, beginning with the line that deletes the selection ("hd"). Such
// a file carries no header of the selection, its layer-group scales ("hs")
// among them.
#pragma once

#include <filesystem>

namespace JwcRender {

// Reads the file's first line only (in any of the encodings the reader
// takes: the ANSI code page or UTF-8, with or without a byte-order mark, or
// UTF-16 with one); false when it cannot be read.
bool IsCommandFile(const std::filesystem::path& file);

}  // namespace JwcRender
