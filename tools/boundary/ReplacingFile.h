// An output written beside its target and moved over it only once complete:
// until Commit() the target is as it was, and an object that goes without a
// Commit() removes what it wrote. A run that stops on the way (memory that
// runs out, a full disk, an input that turns out to hold nothing) thus
// leaves an existing output byte for byte as it was, and no part of a new
// one.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace ToolBoundary {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Where the new content goes until Commit(): the target's name with
  // ".~tmp" after it, in the target's folder. A library that writes a file
  // by its name writes it here.
  const std::filesystem::path& Temporary() const { return temporary_; }

  // Creates the temporary file for Write(); why it could not, nothing when
  // it could. A missing folder is named.
  std::optional<std::string> Open();
  void Write(std::string_view piece);

  // Closes the file and moves it over the target; why that failed, nothing
  // when the target now holds the new content.
  std::optional<std::string> Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::ofstream file_;
  bool committed_ = false;
};

// Why a file cannot be created at `target`: its folder is missing or is no
// folder. Nothing when the folder is there.
std::optional<std::string> MissingFolder(const std::filesystem::path& target);

}  // namespace ToolBoundary
