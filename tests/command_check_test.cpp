// jwc-check: every kind of broken command file is reported at its line, and
// what our own writer writes is reported clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckCommand.h"
#include "CommandCheck.h"
#include "JwwGaibu.h"
#include "TestSupport.h"
#include "ToolCommandTest.h"

namespace {

using JwwGaibu::CheckCommandFile;
using JwwGaibu::CheckFinding;
using TestSupport::WriteBytes;

// One case of the table below. The test asks for a finding that has both this line and this code;
// other findings in the same file do not fail it. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct Broken {
  const char* name;
  std::string bytes;  // the file as written
  int64_t line;       // where the finding must be
  const char* code;   // which finding
};

// Lines that are clean on their own; each case breaks one thing. Texts in
// code page 932 are written as bytes ("\x83\x5e" is タ), their UTF-8 as well.
const std::string kClean = "hd\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\n 0 0 10 0\r\nci 0 0 5\r\n";

// Has no state of its own: each case makes its folder and file inside the test body, so the cases
// can run in any order.
class BrokenCommandFile : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenCommandFile, IsReportedAtItsLine) {
  TestSupport::TempFolder folder;
  const auto file = folder / "JWC_TEMP.TXT";
  WriteBytes(file, GetParam().bytes);
  const auto result = CheckCommandFile(file);
  // Ends the case when the file was not read whole, since findings from a part of it would prove
  // nothing about the line numbers.
  ASSERT_TRUE(result.read.Whole());
  bool found = false;
  for (const CheckFinding& f : result.findings) {
    // Code and line must match in the same finding. The right code at a neighbouring line leaves
    // found false.
    if (f.code == GetParam().code && f.line == GetParam().line) found = true;
    // Holds for every finding, also for those the case does not expect.
    EXPECT_FALSE(f.message.empty());
  }
  // Collected only for the failure text, so that a failing case shows what was reported in place
  // of the expected finding.
  std::string all;
  for (const CheckFinding& f : result.findings)
    all += std::to_string(f.line) + " " + f.code + ": " + f.message + "\n";
  EXPECT_TRUE(found) << "expected " << GetParam().code << " at line " << GetParam().line
                     << ", got:\n"
                     << all;
}

INSTANTIATE_TEST_SUITE_P(
    OnePerFinding, BrokenCommandFile,
    ::testing::Values(
        Broken{"hq_still_first", "hq\r\nhd\r\n 0 0 1 1\r\n", 1, "hq-first"},
        Broken{"blank_line", "hd\r\n 0 0 1 1\r\n\r\nci 0 0 5\r\n", 3, "blank-line"},
        Broken{"blanks_only", "hd\r\n   \r\nci 0 0 5\r\n", 2, "blank-line"},
        Broken{"hd_not_first", "lg0\r\nhd\r\n 0 0 1 1\r\n", 2, "hd-not-first"},
        Broken{"unknown_keyword", kClean + "circle 0 0 5 1\r\n", 8, "unknown-keyword"},
        Broken{"keyword_taken_as_line", kClean + "cir 0 0 5\r\n", 8, "unknown-keyword"},
        Broken{"circle_with_five_fields", kClean + "ci 0 0 5 0 90\r\n", 8, "field-count"},
        Broken{"text_without_quote", kClean + "ch 0 0 10 0 two words\r\n", 8, "field-count"},
        Broken{"text_without_text", kClean + "ch 0 0 10 0\r\n", 8, "field-count"},
        Broken{"solid_with_five_fields", kClean + "sl 0 0 1 1 2\r\n", 8, "field-count"},
        Broken{"not_a_number", kClean + "ci 0 0 5,5\r\n", 8, "not-a-number"},
        Broken{"comma_as_separator", kClean + " 0,5 0 10 0\r\n", 8, "not-a-number"},
        Broken{"written_infinity", kClean + " 0 0 INF 0\r\n", 8, "not-finite"},
        Broken{"beyond_a_double", kClean + "ci 0 0 1e400\r\n", 8, "not-finite"},
        Broken{"layer_group_of_two_digits", "hd\r\nlg10\r\n 0 0 1 1\r\n", 2, "out-of-range"},
        Broken{"layer_not_hexadecimal", "hd\r\nlyG\r\n 0 0 1 1\r\n", 2, "out-of-range"},
        Broken{"colour", "hd\r\nlc11\r\n 0 0 1 1\r\n", 2, "out-of-range"},
        Broken{"colour_not_a_number", "hd\r\nlcred\r\n 0 0 1 1\r\n", 2, "not-a-number"},
        Broken{"line_type", "hd\r\nlt10\r\n 0 0 1 1\r\n", 2, "out-of-range"},
        Broken{"width", "hd\r\nlw40000\r\n 0 0 1 1\r\n", 2, "out-of-range"},
        Broken{"text_kind", "hd\r\ncn11\r\nch 0 0 1 0 \"a\r\n", 2, "out-of-range"},
        Broken{"base_point", "hd\r\ncc9\r\nch 0 0 1 0 \"a\r\n", 2, "out-of-range"},
        Broken{"mark_code", "hd\r\npt 0 0 1 0 12\r\n", 2, "out-of-range"},
        Broken{"solid_code", "hd\r\nse 0 0 5 1 0 0 3 7\r\n", 2, "out-of-range"},
        Broken{"rgb_value", "hd\r\nlc10 16777216\r\nsl 0 0 1 0 1 1\r\n", 2, "out-of-range"},
        Broken{"block_reference", kClean + "BL 0 0 \"door\r\n", 8, "block-reference"},
        Broken{"rgb_colour_on_a_line", "hd\r\nlc10 255\r\n 0 0 1 1\r\n", 3, "rgb-colour"},
        Broken{"rgb_colour_on_a_circle", "hd\r\nlc10 255\r\nci 0 0 5\r\n", 3, "rgb-colour"},
        Broken{"mixed_line_ends", "hd\r\n 0 0 1 1\n 0 0 2 2\r\n", 2, "mixed-line-ends"},
        Broken{"utf8_without_mark", "hd\r\nch 0 0 1 0 \"\xe3\x82\xbf\r\n", 2, "encoding"},
        Broken{"bytes_not_in_code_page", "hd\r\nch 0 0 1 0 \"\x83\r\n", 2, "encoding"},
        Broken{"bytes_not_utf8", "\xef\xbb\xbfhd\r\nch 0 0 1 0 \"\x83\x5e\r\n", 2, "encoding"},
        Broken{"error_among_drawing", "hd\r\n 0 0 1 1\r\nhe failed\r\n", 3, "he-among-drawing"}),
    [](const auto& param) { return std::string(param.param.name); });

// Has no line or code, unlike Broken, because a single finding of whatever kind fails the case.
struct CleanFile {
  const char* name;
  std::string bytes;
};

class CleanCommandFile : public ::testing::TestWithParam<CleanFile> {};

TEST_P(CleanCommandFile, HasNoFinding) {
  TestSupport::TempFolder folder;
  const auto file = folder / "JWC_TEMP.TXT";
  WriteBytes(file, GetParam().bytes);
  const auto result = CheckCommandFile(file);
  // The findings are joined and compared with an empty text instead of being counted, so that a
  // failure prints each one with its line and code.
  std::string all;
  for (const CheckFinding& f : result.findings)
    all += std::to_string(f.line) + " " + f.code + ": " + f.message + "\n";
  EXPECT_EQ(all, "");
}

// The first case packs the accepted forms into one file: "ci" with three fields and with seven, a
// layer given as the hexadecimal digit f, and a text with two blanks and a quote inside. After
// "lc10 255" it draws only solids and sets the colour again before the next lines, as a line under
// an RGB colour is a finding. The short cases are the counterparts of broken ones: the same タ in
// either encoding, bare LF when used throughout, and "he" with no drawing beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanCommandFile,
    ::testing::Values(
        CleanFile{"every_kind",
                  "hd\r\nlg0\r\nlyf\r\nlc3\r\nlt2\r\nlw0\r\n 0 0 10 0\r\nci 0 0 5\r\n"
                  "ci 0 0 5 0 90 1 0\r\npn2\r\npt 1 2\r\npt 1 2 1 0 3\r\ncn0 2.5 2.5 0 1\r\n"
                  "cc4\r\ncn\"$\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\nch 0 0 10 0 "
                  "\"two  words \"quoted\r\n"
                  "lc10 255\r\nsl 0 0 1 0 1 1\r\nsc 0 0 5 1 0 0 3 5\r\n"
                  "se 0 0 5 1 0 0 3 100\r\nso 0 0 5 1 0 0 3 2\r\nlc101\r\npl\r\n 0 0 1 1\r\n"
                  " 1 1 2 0\r\n#\r\nmsg\r\n 0 0 10 0\r\ncs 5 1 10 0 \"10\r\nz1\r\nhhp3ln\r\n"
                  " 0 0 1 1\r\nh#done\r\nlg0\r\nly0\r\n"},
        CleanFile{"code_page_932_text", "hd\r\nch 0 0 1 0 \"\x83\x5e\r\n"},
        CleanFile{"utf8_with_mark", "\xef\xbb\xbfhd\r\nch 0 0 1 0 \"\xe3\x82\xbf\r\n"},
        CleanFile{"lf_throughout", "hd\n 0 0 1 1\nci 0 0 5\n"},
        CleanFile{"error_alone", "he something went wrong\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// What our writer writes for every entity kind it has, after "hd", checks
// clean.
TEST(CommandCheckOfOurWriter, EveryWrittenKindIsClean) {
  // The order of the calls matters. The solids follow S_SCol, and S_Col comes before the polyline,
  // because the check reports a line drawn under an RGB colour. A new entity command on the store
  // belongs in this list too, or nothing here compares its output with the checker's rules.
  TestSupport::TempFolder folder;
  JwwGaibu::TJGdata d;
  d.WidF = true;
  d.S_Init();
  d.SendMem(JwwGaibu::kDeleteSelection);
  d.S_LGrp(2);
  d.S_Lay(11);
  d.S_Col(3, 0);
  d.S_Ltp(2, 0);
  d.S_Wid(5);
  d.S_Attr(1);
  d.S_Line(0, 0, 10, 0);
  d.S_Circle(0, 0, 5);
  d.S_Arc(0, 0, 5, 0, 90, 1, 0);
  d.S_PCol(2, 0);
  d.S_Ten(1, 2);
  d.S_Mark(1, 2, 1, 0, 3);
  d.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
  d.S_Mbs(4);
  d.S_Font(u"ＭＳ 明朝");
  // The two blanks inside the text are deliberate: the writer has to keep them and the checker has
  // to take them as part of the text, not as field separators.
  d.S_Text(0, 0, 0, 10, 0, u"二つの  語");
  d.S_Dim(0, 0, 10, 0, 5, 1, 10, 0, u"10");
  d.S_SCol(255);
  d.S_Solid3(0, 0, 1, 0, 1, 1);
  d.S_SolidC(0, 0, 5, 1, 0, 0, 3, 5);
  d.S_SolidD(0, 0, 5, 1, 0, 0, 3, 100);
  d.S_SolidO(0, 0, 5, 1, 0, 0, 3, 2);
  d.S_Col(4, 0);
  d.S_PLineStart();
  d.S_Line(0, 0, 1, 1);
  d.S_Line(1, 1, 2, 0);
  d.S_PLineEnd();
  const auto file = folder / "JWC_TEMP.TXT";
  // Stops here if the save fails, as there would be no written file to check.
  ASSERT_TRUE(d.SaveTempFile(file));
  const auto result = CheckCommandFile(file);
  std::string all;
  for (const CheckFinding& f : result.findings)
    all += std::to_string(f.line) + " " + f.code + ": " + f.message + "\n";
  // Adds the raw bytes to the failure text, since the findings give only line numbers in a file
  // that is gone after the test.
  EXPECT_EQ(all, "") << TestSupport::ReadBytes(file);
}

using JwcCheckCommand = ToolCommandTest<JwcCheck::CheckCommand>;

// Pins the exit codes: 0 for a clean file, 1 for findings, and 2 when the check could not be made,
// which covers no file, two files and a file that does not exist. A clean file prints nothing at
// all.
TEST_F(JwcCheckCommand, ExitCodesAndReportLines) {
  const auto clean = folder / "clean.txt";
  const auto broken = folder / "broken.txt";
  WriteBytes(clean, "hd\r\n 0 0 1 1\r\n");
  WriteBytes(broken, "hq\r\n 0 0 1 1\r\n\r\n");
  EXPECT_EQ(Run({clean}), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(Run({broken}), 1);
  const std::string name = broken.string();
  EXPECT_EQ(printed.find(name + ":1: \"hq\" is still the first line"), 0u) << printed;
  EXPECT_NE(printed.find("\n" + name + ":3: a blank line"), std::string::npos) << printed;
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({clean, broken}), 2);
  EXPECT_EQ(Run({folder / "missing.txt"}), 2);
  // The reason for exit code 2 goes to messages, apart from the report in printed.
  EXPECT_NE(messages.find("cannot be read"), std::string::npos) << messages;
}

TEST_F(JwcCheckCommand, JsonNamesLineCodeAndWhetherVerified) {
  const auto broken = folder / "broken.txt";
  WriteBytes(broken, "hd\r\nlc10 255\r\n 0 0 1 \"x\r\n");
  EXPECT_EQ(Run({broken, "--json"}), 1);
  EXPECT_NE(printed.find("\"line\": 3, \"code\": \"rgb-colour\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("\"unverified\": true"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\"code\": \"not-a-number\""), std::string::npos) << printed;
  EXPECT_EQ(printed.front(), '[');
  // The same file without the faults. The output is compared whole, so it must hold nothing from
  // the first run, and no findings still give a valid empty array, where the plain report would be
  // empty.
  WriteBytes(broken, "hd\r\n");
  EXPECT_EQ(Run({broken, "--json"}), 0);
  EXPECT_EQ(printed, "[]\n");
}

}  // namespace
