// Re-emission by the caller's rules: each rule is a plain description that
// the library applies to every entity, so that a caller in any language
// pays no call back per entity.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Arguments.h"
#include "Drawing.h"
#include "EntityKinds.h"
#include "MyFunc.h"
#include "Reemission.h"
#include "TextForm.h"
#include "WriterState.h"

using JwwGaibu::TJGdata;
using JwwGaibu::TJwwEntNo;
using Se2arcC::Fail;
using Se2arcC::NoHandle;

namespace {

// A rule with its texts in the form they are written.
struct Rule {
  se2arc_rule plain;
  // Copied from the caller's array; empty takes entities of every colour.
  std::vector<int32_t> colours;
  std::u16string find, replace;
};

// The layer group, layer and colour by which rules take an entity; a
// dimension's colour is its line's.
struct Traits {
  int32_t kind, layerGroup, layer, colour;
};

// Nothing for an entry whose kind is not in the table or whose number lies outside its kind's
// count. The return inside the lambda leaves only the lambda, so the traits then stay unset and
// ChoiceBy falls back on its default choice.
std::optional<Traits> TraitsOf(const TJGdata& d, const TJwwEntNo& entry) {
  std::optional<Traits> traits;
  JwwGaibu::WithKind(entry.yn, [&](auto kind) {
    using Kind = decltype(kind);
    if (entry.no < 0 || entry.no >= d.*Kind::kCount) return;
    const auto& record = std::as_const(d.*Kind::kList)[static_cast<std::size_t>(entry.no)];
    int32_t colour = record.att.Col;
    if constexpr (std::is_same_v<typename Kind::Record, JwwGaibu::TJwwEntDim>)
      colour = record.lin.att.Col;
    traits = Traits{entry.yn, record.att.LGrp, record.att.Lay, colour};
  });
  return traits;
}

// A mask of 0 sets no condition. Otherwise bit n stands for value n: mask 5 (binary 101) takes 0
// and 2 and no others. The range test comes before the shift, because shifting by a negative
// number or by 32 and more is undefined.
bool InBits(uint32_t bits, int32_t value) {
  return bits == 0 || (value >= 0 && value < 32 && (bits >> value) & 1u);
}

// An entity must meet all four conditions, so a rule with zero masks and no colours takes
// everything.
bool Takes(const Rule& rule, const Traits& t) {
  return InBits(rule.plain.kinds, t.kind) && InBits(rule.plain.layer_groups, t.layerGroup) &&
         InBits(rule.plain.layers, t.layer) &&
         (rule.colours.empty() ||
          std::find(rule.colours.begin(), rule.colours.end(), t.colour) != rule.colours.end());
}

// The string of a text or a dimension's value.
const std::u16string* TextOf(const TJGdata& d, const TJwwEntNo& entry) {
  // A negative number turns into a huge one here, so the size tests below refuse it as well.
  const auto at = static_cast<std::size_t>(entry.no);
  if (entry.yn == JwwGaibu::ykText && at < d.Texts().size()) return &d.Texts()[at].st;
  if (entry.yn == JwwGaibu::ykDim && at < d.Dimensions().size()) return &d.Dimensions()[at].txt.st;
  return nullptr;
}

// Nothing when there is no hit, so that the choice carries a text only where the rule found
// something to replace. An empty search text would match without moving on and loop for ever, so
// it counts as no hit.
std::optional<std::u16string> Replaced(const std::u16string& text, const Rule& rule) {
  if (rule.find.empty() || text.find(rule.find) == std::u16string::npos) return std::nullopt;
  std::u16string out;
  std::size_t from = 0;
  // The search goes on after the hit in the source text, so what was put in is not searched again:
  // "a" to "aa" turns "aba" into "aabaa" and ends.
  for (std::size_t at; (at = text.find(rule.find, from)) != std::u16string::npos;
       from = at + rule.find.size()) {
    out.append(text, from, at - from);
    out += rule.replace;
  }
  out.append(text, from);
  return out;
}

// An override of -1 skips its check in the tests below, and kSolidOwnColour is let through as a
// colour although it does not go through the colour check.
Se2arcC::Arguments OverrideArguments(const se2arc_overrides& o) {
  namespace HC = JwwGaibu::HostCodes;
  Se2arcC::Arguments a;
  if (o.colour != -1 && o.colour != HC::kSolidOwnColour) a.Colour("override colour", o.colour, 0);
  if (o.line_type != -1) a.LineType("override line type", o.line_type, 0);
  if (o.width != -1) a.Width("override width", o.width);
  if (o.text_colour != -1) a.Colour("override text colour", o.text_colour, 0);
  if (o.base_point != -1) a.BasePoint("override base point", o.base_point);
  a.SolidRgb("override solid RGB", o.solid_rgb);
  return a;
}

// The rules in the library's form; nothing, with the words set, for a rule
// the host would misread.
std::optional<std::vector<Rule>> TakeRules(se2arc_drawing* d, const se2arc_rule* rules,
                                           int32_t count) {
  // NULL with a count of 0 is allowed and gives no rules, so every entity gets the default choice.
  if (count < 0 || (count > 0 && rules == nullptr)) {
    Fail(d, SE2ARC_MISUSE, "no rules for their count");
    return std::nullopt;
  }
  std::vector<Rule> taken;
  for (int32_t i = 0; i < count; ++i) {
    const se2arc_rule& r = rules[i];
    const std::string which = "rule " + std::to_string(i) + ": ";
    const Se2arcC::Arguments arguments = OverrideArguments(r.overrides);
    if (arguments.Failed()) {
      Fail(d, SE2ARC_RANGE, which + arguments.Message());
      return std::nullopt;
    }
    if (r.colour_count < 0 || (r.colour_count > 0 && r.colours == nullptr)) {
      Fail(d, SE2ARC_MISUSE, which + "no colours for their count");
      return std::nullopt;
    }
    Rule rule{r, {}, {}, {}};
    if (r.colour_count > 0) rule.colours.assign(r.colours, r.colours + r.colour_count);
    const auto find = Se2arcC::TextArgument(r.find, r.find_len);
    const auto replace = Se2arcC::TextArgument(r.replace, r.replace_len);
    if (!find || !replace) {
      // When both texts are broken, the message names "find".
      Se2arcC::NotUtf8(d, which + (find ? "replace" : "find"));
      return std::nullopt;
    }
    int32_t replaced = 0;
    const auto written = Se2arcC::WrittenForm(d, (which + "replace").c_str(), *replace, replaced);
    if (!written) return std::nullopt;
    // The search text is only compared and never written, so it is composed but not held to the
    // output's encoding; the replacement goes into the queue and must pass WrittenForm.
    rule.find = Se2arcC::Composed(*find);
    rule.replace = *written;
    taken.push_back(std::move(rule));
  }
  return taken;
}

// The first rule that takes the entity decides alone; later ones are neither asked nor merged in.
// With rule 0 dropping layer 3 and rule 1 recolouring everything, an entity on layer 3 is dropped
// and the others are recoloured, so narrow rules must come before wide ones.
JwwGaibu::EntityChoice ChoiceBy(const TJGdata& d, const std::vector<Rule>& rules,
                                const TJwwEntNo& entry) {
  JwwGaibu::EntityChoice choice;
  const auto traits = TraitsOf(d, entry);
  if (!traits) return choice;
  const auto rule =
      std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return Takes(r, *traits); });
  if (rule == rules.end()) return choice;
  const se2arc_overrides& o = rule->plain.overrides;
  choice.drop = rule->plain.drop != 0;
  choice.lgrp = o.layer_group, choice.lay = o.layer, choice.col = o.colour;
  choice.ltp = o.line_type, choice.wid = o.width, choice.tcol = o.text_colour;
  choice.mbs = o.base_point, choice.scol = o.solid_rgb;
  if (const std::u16string* text = TextOf(d, entry)) choice.text = Replaced(*text, *rule);
  return choice;
}

}  // namespace

extern "C" {

int se2arc_reemit_rules(se2arc_drawing* d, const se2arc_rule* rules, int32_t rule_count,
                        int32_t grouped) {
  if (d == nullptr) return NoHandle();
  return Se2arcC::Guarded(d, [&] {
    if (d->course.reemitted)
      return Fail(d, SE2ARC_COURSE,
                  "the drawing was already re-emitted into this queue; se2arc_queue_clear starts "
                  "a new one");
    const auto taken = TakeRules(d, rules, rule_count);
    // Relies on TakeRules having recorded its failure on this drawing. A new way for it to return
    // nothing must do that too, or an older code would be returned here.
    if (!taken) return d->messageCode;
    TJGdata& store = *d->store;
    // Taken before the first line is emitted, so that a re-emission that throws midway can be
    // undone; the exception then goes on to Guarded, which makes it a result code.
    Se2arcC::WriterState before(store);
    JwwGaibu::SelectionReport report;
    try {
      report = JwwGaibu::ReemitSelection(
          store, [&](const TJwwEntNo& entry) { return ChoiceBy(store, *taken, entry); },
          grouped != 0);
    } catch (...) {
      before.Restore();
      throw;
    }
    // Set only after success, so that a caller whose re-emission failed may try again on the same
    // queue.
    d->course.reemitted = true;
    d->course.written = report.written;
    d->course.dropped = report.dropped;
    return SE2ARC_OK;
  });
}

// All zero before the first re-emission. The total is summed here from the counts by kind: 2 lines
// and 3 texts dropped give 5.
int se2arc_reemit_report_get(const se2arc_drawing* d, se2arc_reemit_report* out) {
  if (d == nullptr) return NoHandle();
  if (out == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the report");
  se2arc_reemit_report report{};
  report.written = d->course.written;
  for (std::size_t kind = 0; kind < d->course.dropped.size(); ++kind) {
    report.dropped[kind] = d->course.dropped[kind];
    report.dropped_total += d->course.dropped[kind];
  }
  *out = report;
  return SE2ARC_OK;
}

}  // extern "C"
