// What every command-line tool does at its edge: reading its arguments by
// its table of options, the outer handler's naming of the input, writing
// beside the target and renaming, and running work apart.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "ReplacingFile.h"
#include "RunApart.h"
#include "TestSupport.h"
#include "ToolMain.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;
using ToolBoundary::OptionSpec;
using ToolBoundary::OptionTable;

const char* FirstOperandOf(std::vector<const char*> args, OptionTable table) {
  std::vector<char*> argv;
  for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
  return ToolBoundary::FirstOperand(static_cast<int>(argv.size()), argv.data(), table);
}

// A path prints as UTF-8 whatever its name holds: a POSIX name as its own
// bytes (UTF-8 or not), a Windows name from its UTF-16, where a lone
// surrogate (which Windows allows in a name) becomes U+FFFD.
TEST(ToolPaths, EveryNamePrintsWithoutFailing) {
#ifdef _WIN32
  EXPECT_EQ(ToolBoundary::Utf8(fs::path(L"\x5186.txt")), "\xE5\x86\x86.txt");
  EXPECT_EQ(ToolBoundary::Utf8(fs::path(L"a\xD800.txt")), "a\xEF\xBF\xBD.txt");
#else
  EXPECT_EQ(ToolBoundary::Utf8(fs::path("\xE5\x86\x86.txt")), "\xE5\x86\x86.txt");
  EXPECT_EQ(ToolBoundary::Utf8(fs::path("caf\xE9.txt")), "caf\xE9.txt");
#endif
}

// The outer handler names the input file whatever options come before it:
// every option of jwc-render and jwc-info that takes a value, and the
// switches, are skipped with their values.

TEST(FirstOperand, NamesTheInputAfterEveryOptionOfTheTool) {
  struct Tool {
    const char* name;
    OptionTable table;
  };
  for (const Tool& tool : {Tool{"jwc-render", JwcRender::RenderCommandOptions()},
                           Tool{"jwc-info", JwcRender::InfoCommandOptions()}}) {
    for (const OptionSpec& option : tool.table) {
      std::vector<const char*> args{tool.name, option.name.data()};
      if (option.TakesValue()) args.push_back("800");
      args.push_back("in.txt");
      args.push_back("out.svg");
      SCOPED_TRACE(std::string(tool.name) + " " + std::string(option.name));
      EXPECT_STREQ(FirstOperandOf(args, tool.table), "in.txt");
    }
  }
  const OptionTable render = JwcRender::RenderCommandOptions();
  const std::vector<std::vector<const char*>> rows{
      {"jwc-render", "--size", "800", "in.txt", "out.svg"},
      {"jwc-render", "--only", "0", "in.txt", "out.svg"},
      {"jwc-render", "--window", "-5,-5,5,5", "--dark", "in.txt"},
      {"jwc-render", "--hide", "1:2", "--only", "--size", "in.txt"},
      {"jwc-render", "-h", "in.txt"},
      {"jwc-render", "in.txt", "--size", "800"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row[1]);
    EXPECT_STREQ(FirstOperandOf(row, render), "in.txt");
  }
  EXPECT_STREQ(FirstOperandOf({"jwc-render", "--size", "800"}, render), "");
}

std::string Drained(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

// Whatever a command lets through ends as exit code 4 and one line that
// names the input, not the value of an option before it.
TEST(Run, TurnsAnExceptionIntoOneLineNamingTheInput) {
  std::vector<const char*> args{"jwc-render", "--size", "800",    "--window",
                                "0,0,1,1",    "in.txt", "out.svg"};
  std::vector<char*> argv;
  for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
  struct Row {
    std::function<int()> command;
    std::string line;
  };
  const std::vector<Row> rows{
      {[]() -> int { throw std::bad_alloc(); },
       "jwc-render: in.txt: out of memory; nothing written\n"},
      {[]() -> int { throw std::length_error("vector"); },
       "jwc-render: in.txt: too large to hold in memory; nothing written\n"},
      {[]() -> int { throw std::runtime_error("a cause"); },
       "jwc-render: in.txt: a cause; nothing written\n"},
      {[]() -> int { throw 1; }, "jwc-render: in.txt: unexpected failure; nothing written\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(ToolBoundary::Run("jwc-render", static_cast<int>(argv.size()), argv.data(),
                                JwcRender::RenderCommandOptions(), row.command, err),
              ToolBoundary::kExitOutOfMemory);
    EXPECT_EQ(Drained(err), row.line);
  }
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(ToolBoundary::Run(
                "jwc-render", static_cast<int>(argv.size()), argv.data(),
                JwcRender::RenderCommandOptions(), [] { return 2; }, err),
            2);
  EXPECT_EQ(Drained(err), "");
}

TEST(ReadArguments, SplitsOptionsValuesAndOperands) {
  constexpr OptionSpec kTable[] = {{"--size", "a size"}, {"--dark", ""}};
  const std::vector<fs::path> args{"--size", "--dark", "in.txt", "--dark", "-", "-x"};
  const auto read = ToolBoundary::ReadArguments(args, kTable);
  ASSERT_TRUE(std::holds_alternative<ToolBoundary::Arguments>(read));
  const auto& arguments = std::get<ToolBoundary::Arguments>(read);
  ASSERT_EQ(arguments.options.size(), 2u);
  EXPECT_EQ(arguments.options[0].name, "--size");
  EXPECT_EQ(arguments.options[0].value, "--dark");  // a value, whatever it looks like
  EXPECT_EQ(arguments.options[1].name, "--dark");
  EXPECT_EQ(arguments.operands, (std::vector<fs::path>{"in.txt", "-", "-x"}));
  EXPECT_FALSE(arguments.help);
}

TEST(ReadArguments, NamesWhatIsWrongAndSeesHelp) {
  constexpr OptionSpec kTable[] = {{"--size", "a whole number from 16 to 30000"}};
  struct Row {
    std::vector<fs::path> args;
    std::string line;  // empty: no usage error
    bool help = false;
  };
  const std::vector<Row> rows{
      {{"in.txt", "--bogus"}, "tool: --bogus: no such option\n"},
      {{"in.txt", "--size"}, "tool: --size: wants a whole number from 16 to 30000\n"},
      {{"--size=800", "in.txt"}, "tool: --size=800: no such option\n"},
      {{"--help"}, "", true},
      {{"in.txt", "-h"}, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back().string());
    const auto read = ToolBoundary::ReadArguments(row.args, kTable);
    if (row.line.empty()) {
      ASSERT_TRUE(std::holds_alternative<ToolBoundary::Arguments>(read));
      EXPECT_EQ(std::get<ToolBoundary::Arguments>(read).help, row.help);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ToolBoundary::UsageError>(read));
    EXPECT_EQ(ToolBoundary::UsageErrorLine("tool", std::get<ToolBoundary::UsageError>(read)),
              row.line);
  }
  EXPECT_EQ(ToolBoundary::UsageErrorLine("tool", ToolBoundary::WrongValue("--size", "0", kTable)),
            "tool: --size 0: wants a whole number from 16 to 30000\n");
}

// The target keeps its old content until Commit(); a file that goes without
// one leaves the target and its folder as they were.
TEST(ReplacingFile, ReplacesTheTargetOnlyOnCommit) {
  TestSupport::TempFolder folder;
  const fs::path target = folder / "out.svg";
  WriteBytes(target, "old");
  {
    ToolBoundary::ReplacingFile file(target);
    ASSERT_FALSE(file.Open());
    file.Write("new, but never");
    EXPECT_EQ(ReadBytes(target), "old");
  }
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.svg"});

  ToolBoundary::ReplacingFile file(target);
  ASSERT_FALSE(file.Open());
  file.Write("new");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_FALSE(fs::exists(file.Temporary()));
}

TEST(ReplacingFile, NamesAMissingFolder) {
  TestSupport::TempFolder folder;
  WriteBytes(folder / "file", "");
  for (const fs::path& missing : {folder / "no" / "such", folder / "file"}) {
    SCOPED_TRACE(missing.string());
    ToolBoundary::ReplacingFile file(missing / "out.svg");
    const std::optional<std::string> why = file.Open();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(missing.string()), std::string::npos) << *why;
  }
}

// Work run apart returns its code, and a library that aborts ends only its
// own process; output the C streams held before is written once.
TEST(RunApart, GivesTheCodeOrTheSignalThatEndedTheWork) {
  EXPECT_EQ(ToolBoundary::RunApart([] { return 3; }).code, 3);
#ifndef _WIN32
  const ToolBoundary::ApartEnd aborted = ToolBoundary::RunApart([]() -> int { std::abort(); });
  EXPECT_FALSE(aborted.code);
  EXPECT_EQ(aborted.signal, SIGABRT);

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  std::fputs("before ", out);
  EXPECT_EQ(ToolBoundary::RunApart([out] {
              std::fputs("apart", out);
              return 0;
            }).code,
            0);
  std::rewind(out);
  char text[32] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, out), 12u);
  EXPECT_STREQ(text, "before apart");
  std::fclose(out);
#endif
}

}  // namespace
