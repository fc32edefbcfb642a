// Dialogs and popups sit in front of every other control, so "beneath" is a matter of depth.
#include "ui/overlays.h"

#include "ui/confirm.h"
#include "ui/frame.h"
#include "ui/g_menu_msg.h"

namespace vm::game {

bool confirm_open(const world& w) { return w.exists<confirm>(); }
bool popup_open(const world& w) { return w.exists<g_menu_msg>(); }
bool shop_open(const world& w) { return w.exists<blocking_panel>(); }

bool beneath_overlay(const entity& e) {
  const world& w = e.w();
  for (const confirm* d : w.each<confirm>())
    if (d != &e && e.depth >= d->depth) return true;
  for (const g_menu_msg* m : w.each<g_menu_msg>())
    if (m != &e && e.depth >= m->depth) return true;
  return false;
}

}  // namespace vm::game
