// What a writer call may change in the store, kept before the call and put
// back when the call fails: the writer's record of the attributes it has
// written (the working attribute fields), the queue's and the polyline
// buffer's counts, the re-emission's report. So a call that runs out of memory midway leaves
// neither part of its lines in the queue nor a record that is ahead of the queue.
#pragma once

#include <cstddef>
#include <cstdint>

#include "JwwGaibu.h"
#include "StoreAccess.h"

namespace Se2arcC {

class WriterState {
 public:
  explicit WriterState(JwwGaibu::TJGdata& store)
      : store_(store),
        fields_(Fields::Of(store)),
        queued_(store.t_MemN),
        queueSlots_(store.t_Mem.size()),
        segments_(store.t_PLineN),
        aCol_(store.aCol),
        aSCol_(store.aSCol),
        leftOut_(store.EntAllLeftOut) {}

  // Puts the state back; allocates nothing, so it cannot fail.
  void Restore() noexcept {
    fields_.Into(store_);
    // Slots cut off lose their lines; growing back to the former length
    // takes no new memory, since the index had it before.
    if (store_.t_Mem.size() > static_cast<std::size_t>(queued_)) {
      store_.t_Mem.resize(static_cast<std::size_t>(queued_));
      store_.t_Mem.resize(queueSlots_);
    }
    store_.t_MemN = queued_;
    store_.t_PLineN = segments_;
    store_.aCol = aCol_;
    store_.aSCol = aSCol_;
    store_.EntAllLeftOut = leftOut_;
  }

  int32_t Queued() const { return queued_; }

 private:
  struct Fields {
    bool flgLGrp, flgLay, flgCol, flgLtp, flgWid, flgMjs, flgMbs, flgFont, flgPCol, flgSCol;
    int32_t ipNo, lGrp, lay, col, ltp, wid, mjs;
    double mjsW, mjsH, mjsD;
    int32_t mjsC, mbs;
    JwwGaibu::SharedText font;
    int32_t attr, crvNo;
    bool crvFl, dimFl;
    int32_t ptCol, slCol;

    static Fields Of(JwwGaibu::TJGdata& store) {
      JwwGaibu::StoreAccess s(store);
      return {s.w_FlgLGrp(), s.w_FlgLay(), s.w_FlgCol(),  s.w_FlgLtp(),  s.w_FlgWid(),
              s.w_FlgMjs(),  s.w_FlgMbs(), s.w_FlgFont(), s.w_FlgPCol(), s.w_FlgSCol(),
              s.w_IPNo(),    s.w_LGrp(),   s.w_Lay(),     s.w_Col(),     s.w_Ltp(),
              s.w_Wid(),     s.w_Mjs(),    s.w_MjsW(),    s.w_MjsH(),    s.w_MjsD(),
              s.w_MjsC(),    s.w_Mbs(),    s.w_Font(),    s.w_Attr(),    s.w_CrvNo(),
              s.w_CrvFl(),   s.w_DimFl(),  s.w_PtCol(),   s.w_SlCol()};
    }

    void Into(JwwGaibu::TJGdata& store) const noexcept {
      JwwGaibu::StoreAccess s(store);
      s.w_FlgLGrp() = flgLGrp, s.w_FlgLay() = flgLay, s.w_FlgCol() = flgCol;
      s.w_FlgLtp() = flgLtp, s.w_FlgWid() = flgWid, s.w_FlgMjs() = flgMjs;
      s.w_FlgMbs() = flgMbs, s.w_FlgFont() = flgFont, s.w_FlgPCol() = flgPCol;
      s.w_FlgSCol() = flgSCol;
      s.w_IPNo() = ipNo, s.w_LGrp() = lGrp, s.w_Lay() = lay, s.w_Col() = col, s.w_Ltp() = ltp;
      s.w_Wid() = wid, s.w_Mjs() = mjs, s.w_MjsW() = mjsW, s.w_MjsH() = mjsH, s.w_MjsD() = mjsD;
      s.w_MjsC() = mjsC, s.w_Mbs() = mbs;
      s.w_Font() = font;  // shares the text: a pointer copy, no allocation
      s.w_Attr() = attr, s.w_CrvNo() = crvNo, s.w_CrvFl() = crvFl, s.w_DimFl() = dimFl;
      s.w_PtCol() = ptCol, s.w_SlCol() = slCol;
    }
  };

  JwwGaibu::TJGdata& store_;
  Fields fields_;
  int32_t queued_;
  std::size_t queueSlots_;
  int32_t segments_;
  int32_t aCol_, aSCol_;
  JwwGaibu::ReemissionReport leftOut_;
};

}  // namespace Se2arcC
