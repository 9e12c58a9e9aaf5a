// A transfer file written in UTF-8 without a byte-order mark is read as code
// page 932, its Japanese texts turned into other characters. jwc-convert
// refuses such a file; jwc-render and jwc-info say the same words of it, with
// exit code 1, instead of drawing or summarising damaged texts as if all
// were well.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "ConvertCommand.h"
#include "ExitCodes.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// What a command printed on its standard error.
template <typename Command>
std::string MessagesOf(Command command, int& code) {
  std::FILE* err = std::tmpfile();
  code = command(err);
  std::string text;
  std::rewind(err);
  for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err)) text += static_cast<char>(c);
  std::fclose(err);
  return text;
}

TEST(UnmarkedUtf8, EveryToolSaysWhatJwcConvertSays) {
  TestSupport::TempFolder folder;
  const fs::path in = folder / "JWC_TEMP.TXT";
  // A circumference solid for jwc-convert to convert, and "テキスト" in
  // UTF-8: bytes that code page 932 reads as other characters, the last
  // pair no character at all.
  const std::string file =
      "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n 0 0 100 0\r\nse 100 50 10 1 0 0 "
      "6.28318530717959 100\r\nch 10 20 1 0 "
      "\"\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\r\n";
  TestSupport::WriteBytes(in, file);

  int code = 0;
  const std::string convert = MessagesOf(
      [&](std::FILE* err) {
        return Se2arc::ConvertCommand({in, folder / "out.txt"}, err);
      },
      code);
  ASSERT_EQ(code, ToolBoundary::kExitFailed) << convert;
  // jwc-convert: NAME: WHY; nothing written
  const std::string name = in.string() + ": ";
  const std::size_t from = convert.find(name);
  const std::size_t to = convert.find("; nothing written");
  ASSERT_NE(from, std::string::npos) << convert;
  ASSERT_NE(to, std::string::npos) << convert;
  const std::string why = convert.substr(from + name.size(), to - from - name.size());

  const std::string render = MessagesOf(
      [&](std::FILE* err) {
        return JwcRender::RenderCommand({in, folder / "out.svg"}, stdout, err);
      },
      code);
  EXPECT_EQ(code, ToolBoundary::kExitFailed);
  EXPECT_NE(render.find("jwc-render: " + name + why + "; nothing written"), std::string::npos)
      << render;
  EXPECT_FALSE(fs::exists(folder / "out.svg"));

  std::FILE* summary = std::tmpfile();
  const std::string info =
      MessagesOf([&](std::FILE* err) { return JwcRender::InfoCommand({in}, summary, err); }, code);
  std::fclose(summary);
  EXPECT_EQ(code, ToolBoundary::kExitFailed);
  EXPECT_NE(info.find("jwc-info: " + name + why), std::string::npos) << info;
}

}  // namespace
