// A device whose social service has no invite dialog keeps the button dimmed, saying so.
#include "online/mb_fb_invite.h"

#include <string>

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "online/fb_init.h"
#include "online/mb_facebook.h"
#include "platform/social.h"
#include "platform/world.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "ui/draw_kit.h"
#include "ui/g_menu_msg.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

// Sends invites and pays for them in separate steps. A release in step() sends the request,
// async() only stores the matching answer in invite_map, and a later step() that finds "to" there
// pays through reward_invites(). As step() returns early under a popup, the reward waits until the
// popup has closed.
constexpr int message_invites_need_the_app = 197;
constexpr colour c_dim_grey{128, 128, 128};

// The number of friends in an invite's "to": a list of ids, separated by commas.
int invited_count(const kv_map& m) {
  if (const auto v = m.get("to")) {
    // A lone id can be held as a number, and then counts as one friend if positive.
    if (const double* n = std::get_if<double>(&*v)) return *n > 0 ? 1 : 0;
    const std::string& s = std::get<std::string>(*v);
    int count = 0;
    bool in_id = false;
    for (const char c : s) {
      const bool separator = c == ',' || c == ' ' || c == '[' || c == ']' || c == '"';
      // An id is counted at its first character, so "[12, 34]" gives 2 and a text of separators
      // alone gives 0.
      if (!separator && !in_id) ++count;
      in_id = !separator;
    }
    return count;
  }
  return 0;
}

}  // namespace

void mb_fb_invite::create() {
  boxed_button::create();
  width = 410;
  icon = art_registry::get().picture(art::icon_invite);
}

void mb_fb_invite::step() {
  world& wd = w();
  if (popup_open(wd)) return;
  social& net = *wd.svc().social_net;
  clickable = net.invites_available() ? 1 : 0;
  if (truthy(pressed) && !wd.pointer().held) {
    // An invite needs Auth. Without it the press only starts the sign-in, and the player has to
    // press again to invite.
    if (truthy(glob(wd).Auth)) {
      invite_request = net.invite(message(wd, 5), message(wd, 6), build().invite_picture_url, "");
    } else if (sign_in_available(wd)) {
      start_fb_init(wd);
    }
  }
  if (invite_map.has("to")) reward_invites();
  boxed_button::step();
}

void mb_fb_invite::async(const async_event& ev) {
  if (ev.from != async_event::source::social || ev.id != invite_request) return;
  invite_map = ev.map;
}

void mb_fb_invite::reward_invites() {
  world& wd = w();
  globals& g = glob(wd);
  const int n = invited_count(invite_map);
  if (g_menu_msg* m = open_menu_msg(wd, screen_top + 50)) {
    m->w_obj = 800;
    m->my_x_close = 0;
    m->gm_title = 153;
    m->gm_title_colour = c_cyan;
    m->gm_mess1 = 8;
    m->gm_mess2 = 152;
    m->gm_mess_colour = c_yellow;
  }
  // Slot 152 is the second line of the popup above, so its text is written here; three friends
  // give 10 * 3 = 30 coins. The size check keeps the write inside the list.
  if (g.mess.size() > 152)
    g.mess[152] =
        message(wd, 9) + " " + std::to_string(int(coins_per_invite) * n) + " " + message(wd, 62);
  set_coins(wd, g.coins + coins_per_invite * n);
  // Clearing the map removes "to", which keeps the next step() from paying for the same answer
  // again.
  invite_map.clear();
  achievement_do(wd, 8);
}

void mb_fb_invite::draw(gfx& g) {
  world& wd = w();
  // The button is also dimmed until the player's id is known, but that is only its look: clickable
  // follows the invite dialog alone, so a press can still start the sign-in.
  const bool dim = !(glob(wd).my_fb_id > 0) || !wd.svc().social_net->invites_available();
  const double saved_alpha = alpha;
  if (dim) {
    // Both the button's own alpha and the drawing opacity are lowered for the frame and the text,
    // and both are set back at the end.
    alpha = 0.3;
    g.set_alpha(0.3);
  }
  draw_boxed(g);
  const colour title_colour = dim ? c_dim_grey : c_yellow;
  const colour line_colour = dim ? c_dim_grey : c_white;
  const double left = x - idiv(width, 2) + 10;
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  g.set_font(font_role::medium_menu);
  text_sourronded(g, left, y - 25, message(wd, 148), title_colour);
  g.set_font(font_role::small_menu);
  const bool no_dialog = !wd.svc().social_net->invites_available();
  const std::string& line1 = message(wd, no_dialog ? message_invites_need_the_app : 149);
  const std::string& line2 = message(wd, no_dialog ? message_invites_need_the_app + 1 : 150);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y + 10, line1, line_colour);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y + 40, line2, line_colour);
  g.set_font(font_role::menu);
  alpha = saved_alpha;
  g.set_alpha(1);
}

}  // namespace vm::game
