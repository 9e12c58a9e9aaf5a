// The drawing data store: defaults, the growth rule, the working attributes.
#include <gtest/gtest.h>

#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {
namespace {

// Checks what a drawing store holds when new, how its order list grows, and what S_Init, DataInit
// and DataFree each reset or keep. A list's size is its allocated room, while a separate count
// such as EntN says how many entries are in use, so the tests check the two apart. TJGdataProbe
// hands out references to the store's internal working state, so a value assigned through it
// changes the store under test.
TEST(Store, NewStoreHoldsTheDefaults) {
  TJGdata d;
  TJGdataProbe in(d);
  EXPECT_EQ(d.EntN, 0);
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_TRUE(d.EntLine.empty());
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_EQ(d.LGrpStat, std::vector<int32_t>(16, 0));
  EXPECT_EQ(d.LayName, std::vector<std::u16string>(256));
  ASSERT_EQ(d.IPoints.size(), 100u);
  for (const auto& p : d.IPoints) EXPECT_FALSE(p.flg);
  for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(d.Mojisyu[k], (TJwwMojisyu{3.0, 3.0, 0.0, 2}));
  EXPECT_EQ(d.ZumenXsize, 1189);
  EXPECT_EQ(d.ZumenYsize, 841);
  EXPECT_EQ(in.w_Font(), u"<ＭＳ ゴシック>");
  EXPECT_TRUE(d.CurFont.empty());
  EXPECT_EQ(d.EntSunLine, (TJwwEntLine{TJwwEntAttr{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 1, 0}));
  for (bool flag : {in.w_FlgLGrp(), in.w_FlgLay(), in.w_FlgCol(), in.w_FlgLtp(), in.w_FlgWid(),
                    in.w_FlgMjs(), in.w_FlgMbs(), in.w_FlgFont(), in.w_FlgPCol(), in.w_FlgSCol()})
    EXPECT_TRUE(flag);
}

TEST(Store, OrderListGrowsInBlocksOfAThousand) {
  TJGdata d;
  d.SetEntNo(1, 0);
  EXPECT_EQ(d.EntNo.size(), 1000u);
  // Entry 0 is already in, so these 999 calls fill the first block exactly: 1000 used of 1000. The
  // next call has to grow the list to 2000 and keep entry 999.
  for (int i = 1; i < 1000; ++i) d.SetEntNo(1, i);
  EXPECT_EQ(d.EntN, 1000);
  EXPECT_EQ(d.EntNo.size(), 1000u);
  d.SetEntNo(5, 77);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntNo[1000], (TJwwEntNo{5, 77}));
  EXPECT_EQ(d.EntNo[999], (TJwwEntNo{1, 999}));
}

TEST(Store, AddingToAListSizedExactlyToItsCountStillWorks) {
  TJGdata d;
  for (int i = 0; i < 5; ++i) d.SetEntNo(1, i);
  // Size now equals count at 5, which is no multiple of 1000; growth must therefore depend on the
  // list being full, not on the count reaching a block boundary.
  d.EntNo.resize(5);  // as the conversion run leaves it
  d.SetEntNo(2, 9);
  EXPECT_EQ(d.EntN, 6);
  ASSERT_GE(d.EntNo.size(), 6u);
  EXPECT_EQ(d.EntNo[5], (TJwwEntNo{2, 9}));
  EXPECT_EQ(d.EntNo[4], (TJwwEntNo{1, 4}));
}

TEST(Store, SetEntAttrCopiesEveryWorkingAttribute) {
  TJGdata d;
  TJGdataProbe in(d);
  // Seven different values, so that two fields swapped in the copy would show.
  in.w_IPNo() = 7;
  in.w_LGrp() = 3;
  in.w_Lay() = 4;
  in.w_Col() = 5;
  in.w_Ltp() = 6;
  in.w_Wid() = 8;
  in.w_Attr() = 9;
  TJwwEntAttr at;
  d.SetEntAttr(at);
  EXPECT_EQ(at, (TJwwEntAttr{7, 3, 4, 5, 6, 8, 9}));

  TJwwEntAttr copy;
  TJGdata::CopyEntAttr(copy, at);
  EXPECT_EQ(copy, at);
}

TEST(Store, SInitResetsTheWriterRecordButNotTheEntityState) {
  TJGdata d;
  TJGdataProbe in(d);
  // Flags start out false so that the true values checked after S_Init can come only from the
  // reset.
  in.SetAllFlags(false);
  in.w_Attr() = 3;
  in.w_IPNo() = 5;
  in.w_CrvFl() = true;
  in.w_CrvNo() = 2;
  in.w_DimFl() = true;
  in.w_Col() = 7;
  in.w_Font() = u"<x>";
  in.w_SlCol() = 99;
  d.S_Init();
  EXPECT_EQ(in.w_Attr(), 3);
  EXPECT_EQ(in.w_IPNo(), 5);
  EXPECT_TRUE(in.w_CrvFl());
  EXPECT_EQ(in.w_CrvNo(), 2);
  EXPECT_TRUE(in.w_DimFl());
  EXPECT_EQ(in.w_Col(), 1);
  EXPECT_EQ(in.w_Font(), u"<ＭＳ ゴシック>");
  EXPECT_EQ(in.w_SlCol(), 0);
  EXPECT_TRUE(in.w_FlgLGrp());
  EXPECT_TRUE(in.w_FlgSCol());
}

TEST(Store, DataInitEmptiesTheListsAndKeepsRGB) {
  TJGdata d;
  d.RGB[0] = 255;
  d.RGB[355] = 7;
  // Gives the line list an entry, so that emptying it can be observed.
  AddByGrowthRule(d.EntLine, d.EntLineN);
  d.SetEntNo(1, 0);
  d.Zusun = true;
  d.DataInit();
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_TRUE(d.EntLine.empty());
  EXPECT_EQ(d.EntN, 0);
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_FALSE(d.Zusun);
  EXPECT_EQ(d.RGB[0], 255);
  EXPECT_EQ(d.RGB[355], 7);
}

TEST(Store, DataFreeReleasesListsAndKeepsCounts) {
  TJGdata d;
  d.SetEntNo(1, 0);
  d.DataFree();
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_TRUE(d.LGrpStat.empty());
  // The count outlives its list: EntN is still 1 while EntNo is empty, so after DataFree it must
  // not be used as a bound for indexing.
  EXPECT_EQ(d.EntN, 1);
}

}  // namespace
}  // namespace JwwGaibu
