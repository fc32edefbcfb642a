// A reminder exists only after the player has turned the switch on; start-up schedules none.
#include "online/ms_notifications.h"

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/settings.h"
#include "platform/numbers.h"
#include "platform/social.h"
#include "platform/system.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {
// Keeps one stored setting, the switch on the screen and the scheduled reminder in agreement. The
// switch takes its state from the setting when created; after that, each step compares the two and
// acts only when they differ. A change updates the setting, then schedules or cancels the
// reminder, then saves. Reminders are found again by their tag, not by a remembered id.
constexpr colour magenta{255, 0, 255};
constexpr colour dim_grey{128, 128, 128};
constexpr int message_reminders_not_offered = 199;

bool offered(world& w) { return w.svc().notify->offered(); }
}  // namespace

void notification_play_reminder(world& w) {
  const double at = w.svc().sys->now() + reminder_delay;
  w.svc().notify->schedule(at, "Voltmender", message(w, 168), play_reminder_tag);
}

void remove_notifications(world& w) {
  notifications& n = *w.svc().notify;
  for (const pending_notification& p : n.pending())
    if (p.tag == play_reminder_tag) n.cancel(p.id);
  if (truthy(glob(w).notifications)) notification_play_reminder(w);
}

void ms_notifications::create() {
  boxed_switch::create();
  width = 410;
  icon = art_registry::get().picture(art::icon_reminder);
  status = truthy(glob(w()).notifications) ? 1 : 0;
}

void ms_notifications::step() {
  // Where the device offers no reminders the switch stays off and takes no taps; the setting
  // is kept as it is, for a device that has them.
  clickable = offered(w()) ? 1 : 0;
  if (!truthy(clickable)) status = 0;
  // Leaving here keeps the forced 0 above from reaching the comparison below, where a stored 1
  // would count as switched off and be overwritten.
  if (popup_open(w()) || !truthy(clickable)) return;
  boxed_switch::step();
  globals& g = glob(w());
  if (truthy(status) == truthy(g.notifications)) return;
  // The setting must change before the branch: remove_notifications reads it and would schedule a
  // fresh reminder if it still said on.
  g.notifications = truthy(status) ? 1 : 0;
  if (truthy(g.notifications))
    notification_play_reminder(w());
  else
    remove_notifications(w());
  save_setting(w(), "SETTINGS", "notifications", g.notifications);
}

void ms_notifications::draw(gfx& g) {
  world& wd = w();
  const bool dim = !offered(wd);
  const double saved_alpha = alpha;
  if (dim) {
    alpha = 0.3;
    g.set_alpha(0.3);
  }
  boxed_switch::draw(g);
  // x is the middle of the box: with the width of 410 the text starts at x - 195, 10 inside the
  // left edge.
  const double left = x - idiv(width, 2) + 10;
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  g.set_font(font_role::medium_menu);
  text_sourronded(g, left, y - 25, message(wd, 145), dim ? dim_grey : magenta);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  g.set_font(font_role::small_menu);
  const colour line_colour = dim ? dim_grey : c_white;
  text_sourronded(g, left, y + 10, message(wd, dim ? message_reminders_not_offered : 146),
                  line_colour);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y + 40, message(wd, dim ? message_reminders_not_offered + 1 : 147),
                  line_colour);
  g.set_font(font_role::menu);
  // alpha belongs to the entity and outlives this call, so the dimmed 0.3 must not stay in it.
  alpha = saved_alpha;
  g.set_alpha(1);
}

}  // namespace vm::game
