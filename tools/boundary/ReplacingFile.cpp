/*
 * Collects output in a temporary file beside the target and renames it over the target at the end.
 * The order is Open, Write, Commit; when something else has written the temporary file by name,
 * Commit only renames. Write returns no result: a failure stays in the stream's state until Commit
 * checks it.
 */
#include "ReplacingFile.h"

#include <system_error>
#include <utility>

#include "Arguments.h"

namespace ToolBoundary {

namespace {

std::filesystem::path TemporaryFor(std::filesystem::path target) {
  target += ".~tmp";
  return target;
}

}  // namespace

std::optional<std::string> MissingFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  // A bare name such as "out.txt" has no parent path and goes into the current folder.
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (std::filesystem::is_directory(status)) return std::nullopt;
  if (!std::filesystem::exists(status)) return "the folder " + Utf8(folder) + " does not exist";
  return Utf8(folder) + " is no folder";
}

ReplacingFile::ReplacingFile(std::filesystem::path target)
    : target_(std::move(target)), temporary_(TemporaryFor(target_)) {}

ReplacingFile::~ReplacingFile() {
  if (committed_) return;
  // Closed first, because Windows does not remove a file that is still open this way.
  file_.close();
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

std::optional<std::string> ReplacingFile::Open() {
  if (auto missing = MissingFolder(target_)) return missing;
  file_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (file_.is_open()) return std::nullopt;
  return "cannot create " + Utf8(temporary_);
}

void ReplacingFile::Write(std::string_view piece) {
  file_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

std::optional<std::string> ReplacingFile::Commit() {
  if (file_.is_open()) {
    // Closing flushes the last buffered bytes, so a full disk may show only now; the check has to
    // follow it.
    file_.close();
    if (!file_) return "the file could not be written whole (is the disk full?)";
  }
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  if (error) return error.message();
  committed_ = true;
  return std::nullopt;
}

}  // namespace ToolBoundary
