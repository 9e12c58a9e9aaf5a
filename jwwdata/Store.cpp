// The drawing data store: defaults, the order list and the working attributes.
#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"

namespace JwwGaibu {

namespace {

const std::u16string kDefaultFont = u"<ＭＳ ゴシック>";

// List and count are reset together, since AddByGrowthRule works from both.
template <typename List>
void Empty(List& list, int32_t& count) {
  list = {};
  count = 0;
}

// Gives a list's memory back. Assigning {} to a vector only empties it: the
// initializer-list assignment keeps the buffer.
template <typename List>
void Release(List& list) {
  // The temporary takes over the old buffer and frees it at the end of the statement.
  List().swap(list);
}

}  // namespace

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
  // S_Init covers the attributes that commands set; the w_ fields assigned after it are not
  // touched by S_Init alone.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  MojiCode = false;
  Jikukaku = 0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189;
  ZumenYsize = 841;
  Mojisyu.fill(TJwwMojisyu{3.0, 3.0, 0.0, 2});
  // RGB keeps its values: it belongs to the drawing's colour set, not to one run.
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();
  // The 100 points are slots, not entries: IPointN stays 0.
  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  // 16 layer groups of 16 layers each give the 256 layer slots.
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string{});
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string{});

  Empty(EntNo, EntN);
  // Walking the table of kinds resets each entity list with its own count, without naming them
  // here.
  ForEachKind([this](auto kind) {
    using Kind = decltype(kind);
    Empty(this->*Kind::kList, this->*Kind::kCount);
  });
  EntSunLine = TJwwEntLine{TJwwEntAttr{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 1, 0};
  Empty(t_Mem, t_MemN);
  Empty(t_PLine, t_PLineN);

  aCol = 0;
  aSCol = 0;
  EntAllLeftOut = {};
}

// The lists end up empty but their count fields keep their values, so DataInit must run before the
// store is used again.
void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  ForEachKind([this](auto kind) { Release(this->*decltype(kind)::kList); });
  // t_Mem is a LineQueue, not a vector: an empty queue is moved in, and the old blocks go with it.
  t_Mem = {};
  Release(t_PLine);
}

// With EntN at 1000 the new count is 1001, so the list becomes 2000 long.
void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  AddByGrowthRule(EntNo, EntN) = TJwwEntNo{a_yn, a_no};
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

void TJGdata::S_Init() {
  // Raising the must-send flags along with the defaults marks every value as still to be sent.
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kDefaultFont;
  w_PtCol = 1;
  w_SlCol = 0;
}

}  // namespace JwwGaibu
