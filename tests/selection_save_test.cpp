// The save that refuses a loss: a queue beginning with "hd" is saved only
// when the re-emission accounted for every entity of the selection; a
// refusal leaves the file byte for byte as the host wrote it.
#include <gtest/gtest.h>

#include <string>

#include "JwwGaibu.h"
#include "Reemission.h"
#include "SelectionSave.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

// Takes a small host file through opening, deletion, re-emission and saving, then compares the
// outcome with the bytes left on disk. Each test works on a fresh store and temporary folder,
// queues kDeleteSelection if the entities are to be replaced, and hands the report from
// ReemitSelection to SaveSelection. The delete command has to be queued before the re-emission,
// because the saved queue must begin with "hd". The host file holds four entities: a line, a block
// reference, a circle and a solid.
constexpr char kHostFile[] = "hq\r\n 0 0 10 0\r\nBL 10 20 part\r\nci 0 0 5\r\nsl 5 5 5 5\r\n";

struct Fixture {
  // Must stay above file, whose initializer calls folder.path(): members are initialized in
  // declaration order.
  TestSupport::TempFolder folder;
  std::filesystem::path file = folder.path() / "JWC_TEMP.TXT";
  TJGdata d;
  Fixture() {
    TestSupport::WriteBytes(file, kHostFile);
    EXPECT_TRUE(d.OpenTempFile(file));
    d.S_Init();
  }
};

EntityChoice Drop(bool drop) {
  EntityChoice c;
  c.drop = drop;
  return c;
}

TEST(SelectionSave, RefusesWhatWouldLoseEntitiesAndLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    bool reemit;
    std::string words;
  };
  const Case cases[] = {
      {"a block reference left out", true,
       "1 entity of the selection would be lost: 1 block (no command makes one); nothing "
       "written"},
      {"no re-emission after hd", false,
       "4 entities of the selection would be lost: 4 not re-emitted; nothing written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.d.SendMem(kDeleteSelection);
    // With no callback the block alone is lost, 1 of 4; the default report accounts for nothing,
    // so all 4 count as lost.
    const SelectionReport report = c.reemit ? ReemitSelection(f.d, {}, false) : SelectionReport{};
    const SelectionSave save = SaveSelection(f.d, f.file, report);
    EXPECT_FALSE(save);
    EXPECT_EQ(save.outcome, SelectionSave::Outcome::LossRefused);
    EXPECT_EQ(save.Describe(), c.words);
    EXPECT_EQ(TestSupport::ReadBytes(f.file), kHostFile);
  }
}

TEST(SelectionSave, SavesWhenEveryEntityIsWrittenOrDroppedOrNothingIsDeleted) {
  {
    SCOPED_TRACE("the block reference dropped on purpose, the degenerate solid written back");
    Fixture f;
    f.d.SendMem(kDeleteSelection);
    // A deliberate drop counts as accounted for: one block dropped plus three entities written
    // makes 4 of 4.
    const SelectionReport report = ReemitSelection(
        f.d, [](const TJwwEntNo& e) { return Drop(e.yn == ykBlock); }, false);
    EXPECT_TRUE(SaveSelection(f.d, f.file, report));
    const std::string saved = TestSupport::ReadBytes(f.file);
    EXPECT_TRUE(saved.starts_with("hd\r\n"));
    EXPECT_NE(saved.find("sl 5 5 5 5\r\n"), std::string::npos);
  }
  {
    SCOPED_TRACE("no hd: the host keeps its entities");
    Fixture f;
    f.d.S_Circle(1, 1, 1);
    // The empty report passes because no "hd" is queued; the file then holds the queued circle
    // alone.
    EXPECT_TRUE(SaveSelection(f.d, f.file, SelectionReport{}));
    EXPECT_EQ(TestSupport::ReadBytes(f.file), "ci 1 1 1\r\n");
  }
}

TEST(SelectionSave, AFailedSaveSaysSo) {
  Fixture f;
  f.d.SendMem(kDeleteSelection);
  // Dropping everything satisfies the loss check, so the save gets as far as the unwritable
  // target.
  const SelectionReport report = ReemitSelection(
      f.d, [](const TJwwEntNo&) { return Drop(true); }, false);
  const SelectionSave save = SaveSelection(f.d, f.folder.path(), report);  // a folder
  EXPECT_EQ(save.outcome, SelectionSave::Outcome::SaveFailed);
  EXPECT_FALSE(f.d.TempFileSave);
}

}  // namespace
}  // namespace JwwGaibu
