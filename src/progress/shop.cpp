// The shop lists the goods into one canvas and shows it through its scroll window.
#include "progress/shop.h"

#include <cmath>
#include <string>

#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "content/upcalls.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "progress/inventory.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"
#include "ui/overlays.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// Runs the coin shop, from opening the screen to paying for a good. open_shop makes a
// shop_selector, which creates the scroll view, close button and page tab and fills the list
// through refresh(). Goods are drawn into one canvas kept by the shop, while each shp_item handles
// its own taps and opens one of two dialogs, depending on the coins. Dialogs, goods and tab carry
// the shop's entity id and look it up when needed, so a missing shop is noticed instead of
// followed. Purchases go through buy_good, which changes the global coins and inventory and saves
// them.
constexpr colour c_magenta{255, 0, 255};
constexpr double button_half = 65;  // half the round button's width

std::string number_text(double v) { return count_text(v, most_coins_shown); }

bool shop_dialog_open(const world& w) {
  return w.exists<shop_confirm>(true) || w.exists<shop_notenough>(true);
}

// While a dialog is open the shop's own controls hold still beneath it.
void hold_shop_controls(world& w, entity_id shop_id, bool hold) {
  // Holds the close button, the scroll view and the scroll view's bar. The goods and the page tab
  // are not in the list: they ask shop_dialog_open themselves. Whoever holds must also let go:
  // shop_confirm does it with hold = false, the other dialog through its accept button.
  shop_selector* s = w.get<shop_selector>(shop_id);
  if (!s) return;
  entity_id bar = no_entity;
  if (scroll* sc = w.get<scroll>(s->my_scroll)) bar = sc->my_ctrl;
  for (entity_id e : {s->my_close, s->my_scroll, bar}) {
    if (e == no_entity) continue;
    if (hold)
      w.suspend(e);
    else
      w.resume(e);
  }
}

}  // namespace

bool in_menu_scene(const world& w) { return w.scene_name() == "menu"; }

bool side_menu_at_rest(world& w) {
  const upcalls& up = upcalls_of(w);
  // With no hook installed the menu counts as resting, so the shop still opens and its goods still
  // wake.
  return !up.menu_at_rest || up.menu_at_rest(w);
}

// -- opening and buying ----------------------------------------------------------------------

void open_shop(world& w) {
  if (confirm_open(w) || popup_open(w)) return;
  const view& v = w.current_view();
  const double sw = w.current().width, sh = w.current().height;
  if (in_menu_scene(w)) {
    if (!side_menu_at_rest(w)) return;
    if (const upcalls& up = upcalls_of(w); up.menu_glide_right) up.menu_glide_right(w);
    // A shop left from an earlier visit is reused, and only the camera moves. The panel is 900
    // wide, so taking off 450 centres it at one and a half scene widths.
    if (!w.exists<shop_selector>(true))
      w.create<shop_selector>(round_even(1.5 * sw) - 450, v.y + 200);
    return;
  }
  if (w.exists<shop_selector>(true)) return;
  // Starts just below the view and slides up. target_y has to be set after creation, because
  // create() sets it to the starting y. With a view at 0 and a height of 720, the shop starts at
  // 695 (create() takes off 25) and stops at 73.
  shop_selector* s = w.create<shop_selector>(v.x + sw / 2 - 450, v.y + sh);
  s->target_y = v.y + sh / 2 - 287;
}

bool buy_good(world& w, const std::string& item, double price) {
  globals& g = glob(w);
  // A negative price would add coins, so it is refused too. Coins equal to the price are enough.
  if (price < 0 || g.coins < price) return false;
  play_sfx(w, "snd_buy");
  g.coins -= price;
  kv_map& inv = g.inventory;
  // A missing or negative count is treated as 0, so a purchase leaves at least 1: a stored -2
  // becomes 1, a stored 2 becomes 3.
  inv.set(item, std::max(0.0, inv.number(item, 0)) + 1);
  play_sfx(w, "snd_item");
  // The purse is copied into the inventory before the save, so that the lower coins and the higher
  // count are written together.
  inv.set("vm_coins", g.coins);
  if (const upcalls& up = upcalls_of(w); up.goods_changed) up.goods_changed(w);
  save_inventory(w);
  return true;
}

constexpr double shop_play_depth = -700;

// -- the shop screen -------------------------------------------------------------------------

void shop_selector::create() {
  frame::create();
  // Over the board the shop stands in front of the pause panel and the result message, whose
  // buttons it covers; its dialogs stay in front of it.
  if (!in_menu_scene(w())) depth = shop_play_depth;
  // Keeps the controls as far from the panel in depth as depth_control is from depth_panel,
  // whichever depth the shop itself took above.
  const double controls = depth + (depth_control - depth_panel);
  width = 900;
  height = 575;
  title = message(w(), 22);
  title_col = c_cyan;
  title_vert_adj = -75;
  world& wd = w();
  // Must come before the children are made, since they are placed relative to y.
  y -= 25;
  // At its target from the start, so a shop in the menu does not slide; open_shop sets another
  // target in play.
  target_y = y;
  scroll* sc = wd.create<scroll>(x + 25, y + 50);
  sc->width = 800;
  sc->height = 305;
  sc->ctrl = 1;
  sc->depth = controls;
  my_scroll = sc->id();
  mb_back_settings* close = wd.create<mb_back_settings>(x + 835, y - 25);
  close->depth = controls;
  my_close = close->id();
  shop_pager* pager = wd.create<shop_pager>(x + 20, y + 370);
  pager->shop = id();
  pager->depth = controls;
  my_pager = pager->id();
  // Needs my_scroll, which gives the goods their places; without a scroll view refresh() would
  // leave the list empty.
  refresh();
}

void shop_selector::refresh() {
  world& wd = w();
  // Only this shop's goods are removed, told by their shop id, so calling refresh() again does not
  // double the list.
  for (shp_item* it : wd.each<shp_item>(true))
    if (it->shop == id()) it->destroy();
  scroll* sc = wd.get<scroll>(my_scroll);
  if (!sc) return;
  sc->max_y_scroll = 0;
  int k = 0;
  for (const good& gd : goods()) {
    if (!gd.active) continue;
    // A good is placed by its centre: 59 is half its height of 118, so the first one touches the
    // top of the window. Rows are 135 apart, which leaves a gap of 17. k counts active goods only,
    // so an inactive one leaves no hole.
    shp_item* it = wd.create<shp_item>(sc->x + sc->width / 2, sc->y + 59 + 135.0 * k);
    it->shop = id();
    it->item = gd.item;
    it->price = gd.price;
    it->title = message(w(), gd.title_message);
    it->description = message(w(), gd.title_message + 1);
    it->description2 = message(w(), gd.title_message + 2);
    it->icon = art_registry::get().picture(gd.icon);
    it->width = 800;
    sc->max_y_scroll += 135;
    ++k;
  }
  // Turns the length of the list into the distance it can scroll. Four goods give 540 - 305 = 235;
  // two give 270 - 305, which is held at 0.
  sc->max_y_scroll = std::max(0.0, sc->max_y_scroll - sc->height);
  sc->y_offset = 0;
  sc->prevy = 0;
  empty_surf = 1;
}

void shop_selector::step() {
  world& wd = w();
  // Only in play does the shop answer its close button here. The button's flag is cleared as it is
  // taken, and `leaving` keeps the slide out from being started twice.
  if (!in_menu_scene(wd) && !truthy(leaving)) {
    if (auto* close = wd.get<mb_back_settings>(my_close); close && truthy(close->activated)) {
      close->activated = 0;
      leaving = 1;
      // Ten beyond the panel's height, so that the test below is met: at y = -585, y + 575 is -10
      // and the shop is destroyed.
      target_y = -height - 10;
    }
  }
  // Both slides go upwards, at most 60 a step: in from below, out over the top. The last step is
  // cut to land exactly on target_y, which at_target() relies on because it compares with ==.
  if (y > target_y) {
    const double old = y;
    y = std::max(y - 60, target_y);
    // Controls and goods have places of their own and must move by the distance really covered,
    // which can be under 60 on the last step: from 95 to 73 it is -22.
    const double dy = y - old;
    for (entity_id e : {my_pager, my_close, my_scroll})
      if (entity* c = wd.get<entity>(e)) c->y += dy;
    for (shp_item* it : wd.each<shp_item>(true))
      if (it->shop == id()) it->y += dy;
    if (truthy(leaving) && y + height < 0) {
      destroy();
      return;
    }
    // On arrival the goods are listed again at the final place, with the scroll offset back at 0.
    if (at_target() && !truthy(leaving)) refresh();
  }
  // Goods are resumed only once the camera (menu) or the panel (play) is at rest.
  const bool still = in_menu_scene(wd) ? side_menu_at_rest(wd) : at_target();
  if (still)
    for (shp_item* it : wd.each<shp_item>(true))
      if (it->shop == id()) wd.resume(it->id());
}

void shop_selector::draw(gfx& g) {
  world& wd = w();
  draw_panel(g);
  if (in_menu_scene(wd)) g.sprite(art_registry::get().picture("icon_shop"), 0, x + 450, y - 100);
  // A canvas that no longer exists is made again and marked empty, so it is repainted before it is
  // shown.
  if (!g.canvas_exists(surf)) {
    surf = g.canvas_create(1024, 512);
    empty_surf = 1;
  }
  scroll* sc = wd.get<scroll>(my_scroll);
  const bool still = in_menu_scene(wd) ? side_menu_at_rest(wd) : at_target();
  // During a slide the picture painted earlier is reused. It stays right because draw_into places
  // goods relative to the scroll view, which moves along with them. At rest it is repainted at
  // each draw, to follow scrolling and presses.
  if (sc && g.canvas_exists(surf) && (truthy(empty_surf) || still)) {
    g.canvas_target(surf);
    g.canvas_clear(c_black, 1);
    for (shp_item* it : wd.each<shp_item>(true))
      if (it->shop == id()) it->draw_into(g);
    g.canvas_reset();
    empty_surf = 0;
  }
  // Copying just the top 305 rows of the canvas is what cuts the list off at the window's lower
  // edge.
  if (sc && g.canvas_exists(surf)) g.canvas_draw_part(surf, 0, 0, 801, 305, sc->x - 1, sc->y);
  // The purse.
  const double px1 = x + 450 - 210, py1 = y + 470;
  draw_box(g, px1, py1, px1 + 420, py1 + 85, false);
  const double mid = py1 + 42.5;
  g.sprite(art_registry::get().picture("icon_coins"), 0, px1 + 50, mid);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  text_sourronded(g, x + 450 + 25, mid, number_text(glob(w()).coins), c_yellow);
}

// What the shop made goes with it: goods and dialogs are found by their shop id, controls by the
// ids kept in create(), and the canvas is freed by hand.
void shop_selector::removed() {
  world& wd = w();
  for (shp_item* it : wd.each<shp_item>(true))
    if (it->shop == id()) it->destroy();
  for (entity_id e : {my_close, my_scroll, my_pager}) destroy_if_exists(wd, e);
  // A question about a shop that is gone would buy from nowhere.
  for (shop_confirm* d : wd.each<shop_confirm>(true))
    if (d->shop == id()) d->destroy();
  for (shop_notenough* d : wd.each<shop_notenough>(true))
    if (d->shop == id()) d->destroy();
  gfx& g = *wd.svc().graphics;
  if (g.canvas_exists(surf)) g.canvas_free(surf);
}

// -- one good --------------------------------------------------------------------------------

void shp_item::step() {
  world& wd = w();
  shop_selector* s = wd.get<shop_selector>(shop);
  scroll* sc = s ? wd.get<scroll>(s->my_scroll) : nullptr;
  if (!sc) return;
  const pointer_state& p = wd.pointer();
  // Scrolling changes the offsets, not x and y, so the place on screen has to be worked out: a
  // good 329 below the window's top with an offset of 100 is seen at 229.
  const double cx = x - sc->x_offset, cy = y - sc->y_offset;
  const bool on_entry = std::fabs(p.x - cx) <= width / 2 && std::fabs(p.y - cy) <= height / 2;
  const bool in_window =
      p.x >= sc->x && p.x <= sc->x + sc->width && p.y >= sc->y && p.y <= sc->y + sc->height - 10;
  // A tap goes through no dialog: with either one open the goods beneath take nothing.
  if (p.pressed && !truthy(pressing) && on_entry && in_window && !shop_dialog_open(wd)) {
    pressing = 1;
    press_x = p.x;
    press_y = p.y;
    return;
  }
  if (!truthy(pressing)) return;
  // Leaving the good or the window's height while pressing drops the tap for good; coming back
  // does not revive it.
  if (p.y < sc->y || p.y > sc->y + sc->height - 10 || !on_entry) {
    pressing = 0;
    return;
  }
  if (p.released) {
    pressing = 0;
    // Tells a tap from a drag of the list: a release 2 away from the press still counts, 3 away on
    // either axis does not.
    if (std::fabs(p.x - press_x) >= 3 || std::fabs(p.y - press_y) >= 3) return;
    play_sfx(w(), "click");
    // Only chooses the dialog. No coins move yet, and buy_good compares them with the price again
    // when the player says yes.
    if (glob(w()).coins >= price) {
      shop_confirm* d = wd.create<shop_confirm>(s->x, s->y);
      d->width = 900;
      d->height = 470;
      d->title = message(w(), 24);
      d->title_col = c_yellow;
      d->q_text = message(w(), 60) + " " + title + "#" + message(w(), 61) + " " +
                  number_text(price) + " " + message(w(), 62) + message(w(), 63);
      d->shop = shop;
      d->item = item;
      d->price = price;
      d->icon = icon;
      hold_shop_controls(wd, shop, true);
    } else {
      shop_notenough* d = wd.create<shop_notenough>(s->x, s->y);
      d->shop = shop;
      hold_shop_controls(wd, shop, true);
    }
  }
}

void shp_item::focus_targets(std::vector<focus_target>& out) const {
  const world& wd = w();
  const shop_selector* s = wd.get<shop_selector>(shop);
  const scroll* sc = s ? wd.get<scroll>(s->my_scroll) : nullptr;
  if (!sc || shop_dialog_open(wd)) return;
  // The same rectangle that step() tests for a press, given by its top left corner.
  out.push_back(
      {{x - sc->x_offset - width / 2, y - sc->y_offset - height / 2, width, height}, sc->id()});
}

void shp_item::draw_into(gfx& g) const {
  const world& wd = w();
  const shop_selector* s = wd.get<shop_selector>(shop);
  const scroll* sc = s ? wd.get<scroll>(s->my_scroll) : nullptr;
  if (!sc) return;
  // From world to canvas coordinates, whose origin is the scroll view's corner. The first good,
  // unscrolled, has its centre at (400, 59) and so fills 0 to 800 by 0 to 118.
  const double cx = x - sc->x - sc->x_offset, cy = y - sc->y - sc->y_offset;
  const double left = cx - width / 2, right = cx + width / 2;
  draw_box(g, left, cy - height / 2, right, cy + height / 2, truthy(pressing));
  const auto& reg = art_registry::get();
  const double bx = right - button_half + 10;
  g.sprite(reg.picture("ui_button"), 0, bx, cy);
  g.sprite(icon, 0, bx, cy);
  g.set_valign(valign::middle);
  g.set_halign(halign::left);
  g.set_font(font_role::menu);
  text_sourronded(g, left + 30, cy - 30, title, c_white);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::left);
  text_sourronded(g, left + 30, cy + 10, description, c_cyan);
  g.set_halign(halign::left);
  text_sourronded(g, left + 30, cy + 40, description2, c_cyan);
  g.set_font(font_role::menu);
  g.set_halign(halign::right);
  text_sourronded(g, right - 120, cy, number_text(price), c_yellow);
  g.sprite(reg.picture("icon_coins"), 0, right - 240, cy);
}

// -- the page tab ----------------------------------------------------------------------------

void shop_pager::create() { depth = depth_control; }

void shop_pager::step() {
  world& wd = w();
  const pointer_state& p = wd.pointer();
  const bool inside = p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  if (p.pressed && inside && !shop_dialog_open(wd)) {
    pressed = 1;
    play_sfx(w(), "click");
    if (shop_selector* s = wd.get<shop_selector>(shop)) s->refresh();
  }
  if (p.released || !inside) pressed = 0;
}

void shop_pager::focus_targets(std::vector<focus_target>& out) const {
  if (!shop_dialog_open(w())) out.push_back({{x, y, width, height}});
}

void shop_pager::draw(gfx& g) {
  g.set_colour(c_magenta);
  g.set_alpha(0.35);
  draw_box_filled(g, x, y, x + width, y + height);
  // Only the fill is translucent; without this the outline and the label would be too.
  g.set_alpha(1);
  g.set_colour(c_magenta);
  draw_box_primitive(g, x, y, x + width, y + height);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  text_sourronded(g, x + width / 2, y + height / 2, message(w(), 25), c_magenta);
}

// -- the dialogs -----------------------------------------------------------------------------

void shop_confirm::step() {
  confirm::step();
  // 0 means no answer yet; above 0 is yes, below 0 is no.
  if (answer == 0) return;
  world& wd = w();
  const upcalls& up = upcalls_of(wd);
  // buy_good must stand before the hook in this condition: the other way round, nothing would be
  // bought when no hook is set. A refused purchase shows no burst.
  if (answer > 0 && buy_good(wd, item, price) && up.powerup_burst)
    up.powerup_burst(wd, x + width / 2, y + height / 2, icon);
  hold_shop_controls(wd, shop, false);
  destroy();
}

void shop_notenough::create() {
  frame::create();
  depth = depth_dialog;
  width = 900;
  height = 470;
  title = message(w(), 64);
  title_col = c_yellow;
  // Placed from the lower right corner, so width and height have to be set first.
  shop_ne_accept* a = w().create<shop_ne_accept>(x + width - 65, y + height - 66);
  a->dialog = id();
  my_accept = a->id();
}

void shop_notenough::draw(gfx& g) {
  draw_panel(g);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  text_sourronded(g, x + width / 2, y + 150, message(w(), 65), c_white);
}

void shop_notenough::removed() { destroy_if_exists(w(), my_accept); }

void shop_ne_accept::create() {
  generic_button::create();
  depth = depth_dialog - 1;
  icon = art_registry::get().picture("ui_icon_accept");
}

void shop_ne_accept::release() {
  // A release counts only if the press began on this button.
  if (!truthy(pressed)) return;
  button_release();
  world& wd = w();
  // The dialog's removed() destroys this button as well. The region resumed afterwards is the
  // whole view, which takes in the controls that were held.
  destroy_if_exists(wd, dialog);
  const view& v = wd.current_view();
  wd.resume_region(rect{v.x, v.y, v.w, v.h});
}

}  // namespace vm::game
