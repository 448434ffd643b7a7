// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/selection_rules.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"

// Reads both the algorithm and the family, so callers must set these first. The EEPROM test comes
// after the table lookup because it overrides the table's value.
void derive_vcc(Selection& s) {
  s.vcc = index_of(vccForAlgorithm[s.algorithm]);
  if (family_is_eeprom(s.family)) s.vcc = index_of(Vcc::v5_0);
  set_selection_text(s.vccText, vccTexts[s.vcc]);
}

// The maker itself is not stored. selected_type() combines typeEntry with s.manufacturer, so a
// caller that keeps the Selection must have set the same maker there beforehand.
void choose_type(Selection& s, int manufacturer, int type) {
  const DeviceType& d = device_type(manufacturer, type);
  set_selection_text(s.type, d.name);
  s.vpp = index_of(d.vpp);
  set_selection_text(s.vppText, vppTexts[s.vpp]);
  s.algorithm = index_of(d.algorithm);
  set_selection_text(s.algorithmText, algorithmTexts[s.algorithm]);
  s.family = index_of(d.family);
  set_selection_text(s.familyText, familyNames[s.family]);
  s.typeSelected = true;
  s.typeEntry = uint16_t(type);
  // Must stay last: run before the family is set, it would apply the EEPROM rule to the previously
  // chosen type.
  derive_vcc(s);
}

// A change is detected by the maker's text, not its index, and the index is stored before that
// test. On a change only texts and the type entry are cleared; the family, Vpp, algorithm and Vcc
// indices keep their old values, and so does the family text. typeSelected therefore tells whether
// they belong to a type.
bool choose_manufacturer(Selection& s, int manufacturer) {
  s.manufacturer = uint16_t(manufacturer);
  if (std::strcmp(s.manufacturerText, manufacturerNames[manufacturer]) == 0) return false;
  set_selection_text(s.manufacturerText, manufacturerNames[manufacturer]);
  set_selection_text(s.type, " ");
  set_selection_text(s.algorithmText, "   ");
  set_selection_text(s.vppText, "   ");
  set_selection_text(s.vccText, "    ");
  s.typeSelected = false;
  s.typeEntry.reset();
  return true;
}

void choose_algorithm(Selection& s, int algorithm) {
  s.algorithm = uint16_t(algorithm);
  set_selection_text(s.algorithmText, algorithmTexts[s.algorithm]);
  // Quick-pulse parts are specified at 12.75 V, the other 12-volt algorithms at 12.5 V.
  // The Vpp text changes only with the rule: after a maker choice it stays blank.
  const uint16_t vpp = s.vpp;
  const bool quickPulse = s.algorithm == index_of(Algorithm::quickPulse);
  // Only 12.5 V and 12.75 V are exchanged; a type at 21 V, for example, keeps its Vpp under every
  // algorithm. The two tests exclude each other through quickPulse, so the second cannot undo the
  // first.
  if (!quickPulse && s.vpp == index_of(Vpp::v12_75)) s.vpp = index_of(Vpp::v12_5);
  if (quickPulse && s.vpp == index_of(Vpp::v12_5)) s.vpp = index_of(Vpp::v12_75);
  if (s.vpp != vpp) set_selection_text(s.vppText, vppTexts[s.vpp]);
  derive_vcc(s);
}

void choose_gang(Selection& s, int gang) {
  s.gang = uint16_t(gang);
  set_selection_text(s.gangText, gangTexts[s.gang]);
}

void set_vcc_for_algorithm(const SelectionContext& ctx) {
  derive_vcc(ctx.selection);
  ctx.console.show_status_field(2, 68, ctx.selection.vccText);
}

void apply_type_choice(const SelectionContext& ctx, int manufacturer, int type) {
  Selection& s = ctx.selection;
  choose_type(s, manufacturer, type);
  ctx.console.show_status_field(1, 48, s.type);
  ctx.console.show_status_field(2, 48, s.vppText);
  ctx.console.show_status_field(1, 68, s.algorithmText);
  // chipEnd is inclusive, hence the - 1: a size of 8192 bytes gives the range 0 to 8191. The size
  // is looked up by the family, so choose_type has to run first.
  ctx.range = OperationRange{0, familySizes[s.family] - 1, 0};
  ctx.checksumStale = true;
  ctx.console.show_status_field(2, 68, s.vccText);
}

void apply_manufacturer_choice(const SelectionContext& ctx, int manufacturer) {
  Selection& s = ctx.selection;
  // With the maker unchanged, the type and its texts stay as they are and nothing needs redrawing.
  if (!choose_manufacturer(s, manufacturer)) return;
  ctx.console.show_status_field(0, 48, s.manufacturerText);
  ctx.console.show_status_field(1, 48, s.type);
  ctx.console.show_status_field(1, 68, s.algorithmText);
  ctx.console.show_status_field(2, 48, s.vppText);
  ctx.console.show_status_field(2, 68, s.vccText);
}
