#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"
#include "shell/eprog.h"

void set_vcc_for_algorithm(Eprog& e) {
  Selection& s = e.selection;
  s.vcc = vccForAlgorithm[s.algorithm];
  if (family_is_eeprom(s.family)) s.vcc = 0;
  set_selection_text(s.vccText, vccTexts[s.vcc]);
  e.console.show_status_field(2, 68, s.vccText);
}

void apply_type_choice(Eprog& e, int manufacturer, int type) {
  Selection& s = e.selection;
  const DeviceType& d = device_type(manufacturer, type);
  set_selection_text(s.type, d.name);
  e.console.show_status_field(1, 48, s.type);
  s.vpp = d.vpp;
  set_selection_text(s.vppText, vppTexts[s.vpp]);
  e.console.show_status_field(2, 48, s.vppText);
  s.algorithm = d.algorithm;
  set_selection_text(s.algorithmText, algorithmTexts[s.algorithm]);
  e.console.show_status_field(1, 68, s.algorithmText);
  s.family = d.family;
  set_selection_text(s.familyText, familyNames[s.family]);
  e.range = OperationRange{0, familySizes[s.family] - 1, 0};
  e.flags.checksumStale = true;
  s.typeSelected = true;
  set_vcc_for_algorithm(e);
}

void apply_manufacturer_choice(Eprog& e, int manufacturer) {
  Selection& s = e.selection;
  s.manufacturer = uint16_t(manufacturer);
  if (std::strcmp(s.manufacturerText, manufacturerNames[manufacturer]) == 0) return;
  set_selection_text(s.manufacturerText, manufacturerNames[manufacturer]);
  e.console.show_status_field(0, 48, s.manufacturerText);
  set_selection_text(s.type, " ");
  e.console.show_status_field(1, 48, s.type);
  set_selection_text(s.algorithmText, "   ");
  e.console.show_status_field(1, 68, s.algorithmText);
  set_selection_text(s.vppText, "   ");
  e.console.show_status_field(2, 48, s.vppText);
  set_selection_text(s.vccText, "    ");
  e.console.show_status_field(2, 68, s.vccText);
  s.typeSelected = false;
}
