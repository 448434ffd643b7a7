// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"

void set_vcc_for_algorithm(const SelectionContext& ctx) {
  Selection& s = ctx.selection;
  s.vcc = index_of(vccForAlgorithm[s.algorithm]);
  if (family_is_eeprom(s.family)) s.vcc = index_of(Vcc::v5_0);
  set_selection_text(s.vccText, vccTexts[s.vcc]);
  ctx.console.show_status_field(2, 68, s.vccText);
}

void apply_type_choice(const SelectionContext& ctx, int manufacturer, int type) {
  Selection& s = ctx.selection;
  const DeviceType& d = device_type(manufacturer, type);
  set_selection_text(s.type, d.name);
  ctx.console.show_status_field(1, 48, s.type);
  s.vpp = index_of(d.vpp);
  set_selection_text(s.vppText, vppTexts[s.vpp]);
  ctx.console.show_status_field(2, 48, s.vppText);
  s.algorithm = index_of(d.algorithm);
  set_selection_text(s.algorithmText, algorithmTexts[s.algorithm]);
  ctx.console.show_status_field(1, 68, s.algorithmText);
  s.family = index_of(d.family);
  set_selection_text(s.familyText, familyNames[s.family]);
  ctx.range = OperationRange{0, familySizes[s.family] - 1, 0};
  ctx.checksumStale = true;
  s.typeSelected = true;
  s.typeEntry = uint16_t(type);
  set_vcc_for_algorithm(ctx);
}

void apply_manufacturer_choice(const SelectionContext& ctx, int manufacturer) {
  Selection& s = ctx.selection;
  s.manufacturer = uint16_t(manufacturer);
  if (std::strcmp(s.manufacturerText, manufacturerNames[manufacturer]) == 0) return;
  set_selection_text(s.manufacturerText, manufacturerNames[manufacturer]);
  ctx.console.show_status_field(0, 48, s.manufacturerText);
  set_selection_text(s.type, " ");
  ctx.console.show_status_field(1, 48, s.type);
  set_selection_text(s.algorithmText, "   ");
  ctx.console.show_status_field(1, 68, s.algorithmText);
  set_selection_text(s.vppText, "   ");
  ctx.console.show_status_field(2, 48, s.vppText);
  set_selection_text(s.vccText, "    ");
  ctx.console.show_status_field(2, 68, s.vccText);
  s.typeSelected = false;
  s.typeEntry.reset();
}
