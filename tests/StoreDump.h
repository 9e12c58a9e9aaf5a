// Every field of a store as text, so that two stores can be compared whole
// and a difference shows where it is: the public fields with the lists up to
// their counts and, through the tests' probe, the working fields. Reals are
// written exactly, as hexadecimal floating point; texts as their UTF-16
// units in hexadecimal. Only the public interface is needed for the public
// fields, so that the same dump can be built against another version of
// the library: the entity lists come from ForEachEntityList
// (StoreDumpLists.h), which follows the table of kinds here and names the
// lists one by one in tests/differential/ for a version without the table.
//
// The same fields also come as bytes (BytesOf, WorkingBytes): equal exactly
// when the texts are, and several times quicker to make, for the fuzzers,
// which compare stores on every input and show the texts only when two
// differ.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
// By the include path, not beside this file: the differential stage puts its
// own copy first.
#include <StoreDumpLists.h>

namespace JwwGaibu {

class StoreDump {
 public:
  static std::string Of(const TJGdata& d) { return StoreIn(d, Form::Text); }
  static std::string BytesOf(const TJGdata& d) { return StoreIn(d, Form::Bytes); }

  // The working fields, through a TJGdataProbe.
  template <typename Probe>
  static std::string WorkingFields(Probe&& w) {
    return WorkingIn(w, Form::Text);
  }
  template <typename Probe>
  static std::string WorkingBytes(Probe&& w) {
    return WorkingIn(w, Form::Bytes);
  }

 private:
  enum class Form { Text, Bytes };
  explicit StoreDump(Form form) : form_(form) {}

  static std::string StoreIn(const TJGdata& d, Form form) {
    StoreDump out(form);
    out.Store(d);
    return out.text_;
  }
  template <typename Probe>
  static std::string WorkingIn(Probe& w, Form form) {
    StoreDump out(form);
    out.Working(w);
    return out.text_;
  }

  template <typename T>
  void Raw(const T& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    text_.append(bytes, sizeof value);
  }

  void Name(std::string_view name) {
    if (form_ == Form::Bytes) return;
    text_ += ' ';
    text_ += name;
    text_ += '=';
  }
  void Put(std::string_view name, double v) {
    if (form_ == Form::Bytes) {
      // Every NaN alike, as "%a" writes them.
      Raw(std::isnan(v) ? std::copysign(NAN, v) : v);
      return;
    }
    Name(name);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    text_ += buffer;
  }
  void Put(std::string_view name, int32_t v) {
    if (form_ == Form::Bytes) return Raw(v);
    Name(name);
    text_ += std::to_string(v);
  }
  void Put(std::string_view name, bool v) {
    if (form_ == Form::Bytes) return Raw(v);
    Name(name);
    text_ += v ? "true" : "false";
  }
  void Put(std::string_view name, std::u16string_view v) {
    if (form_ == Form::Bytes) {
      Raw(v.size());
      text_.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(char16_t));
      return;
    }
    Name(name);
    text_ += '[';
    for (const char16_t unit : v) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "%04x.", static_cast<unsigned>(unit));
      text_ += buffer;
    }
    text_ += ']';
  }
  void Put(std::string_view name, const std::u16string& v) { Put(name, std::u16string_view(v)); }
  void Put(std::string_view name, const SharedText& v) { Put(name, std::u16string_view(v)); }
  void Line(std::string_view what) {
    if (form_ == Form::Bytes) return;
    text_ += '\n';
    text_ += what;
  }

  void Attr(const TJwwEntAttr& a) {
    Put("IPNo", a.IPNo), Put("LGrp", a.LGrp), Put("Lay", a.Lay), Put("Col", a.Col);
    Put("Ltp", a.Ltp), Put("Wid", a.Wid), Put("Attr", a.Attr);
  }
  void Record(const TJwwEntLine& e) {
    Attr(e.att);
    Put("CrvNo", e.CrvNo), Put("x1", e.x1), Put("y1", e.y1), Put("x2", e.x2), Put("y2", e.y2);
  }
  void Record(const TJwwEntCircle& e) {
    Attr(e.att);
    Put("cx", e.cx), Put("cy", e.cy), Put("cr", e.cr);
  }
  void Record(const TJwwEntArc& e) {
    Attr(e.att);
    Put("cx", e.cx), Put("cy", e.cy), Put("cr", e.cr), Put("sa", e.sa), Put("ea", e.ea);
    Put("he", e.he), Put("ka", e.ka);
  }
  void Record(const TJwwEntText& e) {
    Attr(e.att);
    Put("no", e.no), Put("cc", e.cc), Put("cn", e.cn), Put("mw", e.mw), Put("mh", e.mh);
    Put("md", e.md), Put("x1", e.x1), Put("y1", e.y1), Put("x2", e.x2), Put("y2", e.y2);
    Put("fo", e.fo), Put("st", e.st);
  }
  void Record(const TJwwEntPnt& e) {
    Attr(e.att);
    Put("px", e.px), Put("py", e.py);
  }
  void Record(const TJwwEntMark& e) {
    Attr(e.att);
    Put("px", e.px), Put("py", e.py), Put("bai", e.bai), Put("ang", e.ang), Put("cod", e.cod);
  }
  void Record(const TJwwEntDim& e) {
    Attr(e.att);
    Record(e.lin);
    Record(e.txt);
  }
  void Record(const TJwwEntBlk& e) {
    Attr(e.att);
    Put("px", e.px), Put("py", e.py), Put("nam", e.nam);
  }
  void Record(const TJwwEntSld2& e) {
    Attr(e.att);
    Put("Color", e.Color), Put("x1", e.x1), Put("y1", e.y1), Put("x2", e.x2), Put("y2", e.y2);
  }
  void Record(const TJwwEntSld3& e) {
    Attr(e.att);
    Put("Color", e.Color), Put("x1", e.x1), Put("y1", e.y1), Put("x2", e.x2), Put("y2", e.y2);
    Put("x3", e.x3), Put("y3", e.y3);
  }
  void Record(const TJwwEntSld4& e) {
    Attr(e.att);
    Put("Color", e.Color), Put("x1", e.x1), Put("y1", e.y1), Put("x2", e.x2), Put("y2", e.y2);
    Put("x3", e.x3), Put("y3", e.y3), Put("x4", e.x4), Put("y4", e.y4);
  }
  void Record(const TJwwEntSldC& e) {
    Attr(e.att);
    Put("Color", e.Color), Put("cx", e.cx), Put("cy", e.cy), Put("cr", e.cr), Put("he", e.he);
    Put("ka", e.ka), Put("sa", e.sa), Put("da", e.da), Put("fl", e.fl);
  }
  void Record(const TJwwEntSldD& e) {
    Attr(e.att);
    Put("Color", e.Color), Put("cx", e.cx), Put("cy", e.cy), Put("cr", e.cr), Put("he", e.he);
    Put("ka", e.ka), Put("sa", e.sa), Put("da", e.da), Put("ri", e.ri);
  }
  void Record(const TJwwEntNo& e) { Put("yn", e.yn), Put("no", e.no); }
  void Record(const TJwwIndPoint& e) {
    Put("flg", e.flg), Put("x", e.x), Put("y", e.y), Put("sta", e.sta);
  }
  void Record(const TJwwMojisyu& e) {
    Put("MjsW", e.MjsW), Put("MjsH", e.MjsH), Put("MjsD", e.MjsD), Put("MjsC", e.MjsC);
  }
  void Record(int32_t v) { Put("", v); }
  void Record(double v) { Put("", v); }
  void Record(const std::u16string& v) { Put("", std::u16string_view(v)); }

  // Entries 0 .. count - 1 (the whole list when count is negative).
  template <typename List>
  void Entries(std::string_view name, const List& list, int32_t count = -1) {
    const std::size_t used = count < 0 ? list.size() : std::min<std::size_t>(count, list.size());
    Line(name);
    Put("count", static_cast<int32_t>(used));
    for (std::size_t i = 0; i < used; ++i) {
      Line("  ");
      Record(list[i]);
    }
  }

  template <typename Probe>
  void Working(Probe& w) {
    Line("working");
    Put("FlgLGrp", w.w_FlgLGrp()), Put("FlgLay", w.w_FlgLay()), Put("FlgCol", w.w_FlgCol());
    Put("FlgLtp", w.w_FlgLtp()), Put("FlgWid", w.w_FlgWid()), Put("FlgMjs", w.w_FlgMjs());
    Put("FlgMbs", w.w_FlgMbs()), Put("FlgFont", w.w_FlgFont()), Put("FlgPCol", w.w_FlgPCol());
    Put("FlgSCol", w.w_FlgSCol()), Put("IPNo", w.w_IPNo()), Put("LGrp", w.w_LGrp());
    Put("Lay", w.w_Lay()), Put("Col", w.w_Col()), Put("Ltp", w.w_Ltp()), Put("Wid", w.w_Wid());
    Put("Mjs", w.w_Mjs()), Put("MjsW", w.w_MjsW()), Put("MjsH", w.w_MjsH());
    Put("MjsD", w.w_MjsD()), Put("MjsC", w.w_MjsC()), Put("Mbs", w.w_Mbs());
    Put("Font", w.w_Font()), Put("Attr", w.w_Attr()), Put("CrvNo", w.w_CrvNo());
    Put("CrvFl", w.w_CrvFl()), Put("DimFl", w.w_DimFl()), Put("PtCol", w.w_PtCol());
    Put("SlCol", w.w_SlCol());
    text_ += '\n';
  }

  void Store(const TJGdata& d) {
    Line("settings");
    Put("MojiCode", d.MojiCode), Put("Jikukaku", d.Jikukaku), Put("ZumenFile", d.ZumenFile);
    Put("ZumenXsize", d.ZumenXsize), Put("ZumenYsize", d.ZumenYsize), Put("Zusun", d.Zusun);
    Put("AreaX1", d.AreaX1), Put("AreaY1", d.AreaY1), Put("AreaX2", d.AreaX2);
    Put("AreaY2", d.AreaY2), Put("CurLGrp", d.CurLGrp), Put("CurLay", d.CurLay);
    Put("CurCol", d.CurCol), Put("CurLtp", d.CurLtp), Put("CurWid", d.CurWid);
    Put("CurMjs", d.CurMjs), Put("CurMjsW", d.CurMjsW), Put("CurMjsH", d.CurMjsH);
    Put("CurMjsD", d.CurMjsD), Put("CurMjsC", d.CurMjsC), Put("CurFont", d.CurFont);
    Put("IPointN", d.IPointN), Put("WidF", d.WidF), Put("EntN", d.EntN);
    Put("aCol", d.aCol), Put("aSCol", d.aSCol);
    Entries("LGrpScale", d.LGrpScale);
    Entries("Mojisyu", d.Mojisyu);
    Entries("RGB", d.RGB);
    Entries("IPoints", d.IPoints);
    Entries("LGrpStat", d.LGrpStat);
    Entries("LGrpName", d.LGrpName);
    Entries("LayStat", d.LayStat);
    Entries("LayName", d.LayName);
    Entries("EntNo", d.EntNo, d.EntN);
    ForEachEntityList(d, [&](std::string_view name, const auto& list, int32_t count) {
      Entries(name, list, count);
      if (name != "EntLine") return;
      Line("EntSunLine");
      Record(d.EntSunLine);
    });
    text_ += '\n';
  }

  Form form_;
  std::string text_;
};

}  // namespace JwwGaibu
