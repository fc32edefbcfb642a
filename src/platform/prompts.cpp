// Message boxes and questions drawn as an in-game overlay, answered by async events.
#include <cmath>
#include <string>

#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/world.h"

namespace vm {
namespace {

// place() uses these sizes for both the drawn buttons and the areas that prompt_input tests, so a
// change here moves the two together.
constexpr double panel_w = 760;
constexpr double panel_h = 320;
constexpr double button_w = 200;
constexpr double button_h = 64;

struct layout {
  rect panel;
  rect ok;      // OK / Yes
  rect cancel;  // No / Cancel; zero-sized for a plain message
};

// Works from the view's size on each call and stores nothing, so input and drawing agree as long
// as both pass the same view.
layout place(const pending_prompt& p, double screen_w, double screen_h) {
  layout l;
  l.panel = {(screen_w - panel_w) / 2, (screen_h - panel_h) / 2, panel_w, panel_h};
  // Buttons end 28 above the panel's bottom edge, so they start at panel.y + 228. The integer
  // entry box, drawn from 130 to 186, must stay above that.
  const double by = l.panel.bottom() - button_h - 28;
  if (p.k == pending_prompt::kind::message) {
    l.ok = {l.panel.x + (panel_w - button_w) / 2, by, button_w, button_h};
  } else {
    // The pair sits evenly about the middle with a gap of 60: OK covers panel.x + 150 to 350, the
    // other 410 to 610.
    l.ok = {l.panel.x + panel_w / 2 - button_w - 30, by, button_w, button_h};
    l.cancel = {l.panel.x + panel_w / 2 + 30, by, button_w, button_h};
  }
  return l;
}

void button(gfx& g, const rect& r, const char* label) {
  g.round_rect(r.x, r.y, r.right(), r.bottom(), 14, false, colour{0, 60, 70}, 0.9);
  g.round_rect(r.x, r.y, r.right(), r.bottom(), 14, true, c_cyan, 1);
  g.set_colour(c_white);
  g.set_alpha(1);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.text(r.x + r.w / 2, r.y + r.h / 2, label);
}

}  // namespace

int world::show_message(const std::string& text) {
  // All three kinds draw ids from one counter, so an id names one prompt whatever its kind. A
  // prompt waits in the queue while another is open.
  pending_prompt p{pending_prompt::kind::message, next_prompt_id_++, text, ""};
  (prompt_ ? prompt_queue_.push_back(p) : void(prompt_ = p));
  return p.id;
}

int world::ask_yes_no(const std::string& text) {
  pending_prompt p{pending_prompt::kind::yes_no, next_prompt_id_++, text, ""};
  (prompt_ ? prompt_queue_.push_back(p) : void(prompt_ = p));
  return p.id;
}

int world::ask_integer(const std::string& text, int def) {
  pending_prompt p{pending_prompt::kind::integer, next_prompt_id_++, text, std::to_string(def)};
  (prompt_ ? prompt_queue_.push_back(p) : void(prompt_ = p));
  return p.id;
}

// A message still queued vanishes without an event, while the one on screen is closed as if OK
// were pressed, so its event is sent and the next prompt opens. Ids of questions are ignored.
void world::withdraw_message(int id) {
  std::erase_if(prompt_queue_, [id](const pending_prompt& p) {
    return p.id == id && p.k == pending_prompt::kind::message;
  });
  if (prompt_ && prompt_->id == id && prompt_->k == pending_prompt::kind::message)
    answer_prompt(true);
}

void world::answer_prompt(bool yes) {
  if (!prompt_) return;
  async_event ev;
  ev.from = prompt_->k == pending_prompt::kind::integer ? async_event::source::prompt
                                                        : async_event::source::dialog;
  ev.id = prompt_->id;
  ev.status = yes ? 1 : 0;
  if (prompt_->k == pending_prompt::kind::integer) {
    try {
      // An empty entry or a lone minus has no digits, and stod would throw on it, so both count as
      // 0. A cancelled question still carries the typed value, with status 0.
      ev.value = prompt_->entry.empty() || prompt_->entry == "-" ? 0 : std::stod(prompt_->entry);
    } catch (...) {
      ev.value = 0;
    }
  }
  queue_async(std::move(ev));
  // The event has to be filled in before this, as it reads the open prompt. The oldest queued
  // prompt then takes its place.
  prompt_.reset();
  if (!prompt_queue_.empty()) {
    prompt_ = prompt_queue_.front();
    prompt_queue_.erase(prompt_queue_.begin());
  }
}

bool world::prompt_input(const input_event& ev) {
  if (!prompt_) return false;
  pending_prompt& p = *prompt_;
  const view& v = current().view0;
  const layout l = place(p, v.w, v.h);
  switch (ev.kind) {
    case input_kind::release:
      if (l.ok.contains(ev.x, ev.y))
        answer_prompt(true);
      else if (l.cancel.contains(ev.x, ev.y))
        answer_prompt(false);
      return true;
    // Buttons act on release only; presses and moves are still reported as handled while a prompt
    // is open.
    case input_kind::press:
    case input_kind::move:
      return true;
    case input_kind::key: {
      const bool integer = p.k == pending_prompt::kind::integer;
      // Escape gives status 1 for a message and 0 for a question. answer_prompt resets or replaces
      // what p refers to, so p must not be relied on after the call.
      if (ev.key == key_escape)
        answer_prompt(p.k == pending_prompt::kind::message);
      else if (ev.key == key_enter || (ev.key == key_space && !integer))
        answer_prompt(true);
      else if (ev.key == key_back && integer) {
        if (!p.entry.empty()) p.entry.pop_back();
      } else if (ev.key == key_back) {
        // With no entry to edit, back acts like escape.
        answer_prompt(p.k == pending_prompt::kind::message);
      } else if (integer && ev.key >= '0' && ev.key <= '9' && p.entry.size() < 9) {
        // A lone 0 is replaced, so 0 then 7 gives 7, not 07. The limit of 9 characters counts the
        // minus, so typing reaches at most 999999999 or -99999999, both within a 32-bit int.
        if (p.entry == "0") p.entry.clear();
        p.entry.push_back(char(ev.key));
      } else if (integer && ev.key == key_minus && p.entry.empty()) {
        p.entry = "-";
      }
      return true;
    }
    default:
      return false;
  }
}

void world::draw_prompt(gfx& g) {
  if (!prompt_) return;
  const pending_prompt& p = *prompt_;
  const view& v = current().view0;
  const layout l = place(p, v.w, v.h);
  // Copied because the drawing below, button() included, changes blend, font, colour, alpha and
  // alignment; the last line puts the caller's settings back.
  const draw_state saved = g.state();
  g.set_blend(blend_mode::normal);
  g.rectangle(0, 0, v.w, v.h, false, c_black, 0.6);
  g.round_rect(l.panel.x, l.panel.y, l.panel.right(), l.panel.bottom(), 24, false,
               colour{8, 16, 28}, 0.95);
  g.round_rect(l.panel.x, l.panel.y, l.panel.right(), l.panel.bottom(), 24, true, c_cyan, 1);
  g.set_font(font_role::medium_menu);
  g.set_colour(c_white);
  g.set_alpha(1);
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  g.text(l.panel.x + panel_w / 2, l.panel.y + 36, p.text);
  if (p.k == pending_prompt::kind::integer) {
    const double ey = l.panel.y + 130;
    g.rectangle(l.panel.x + 180, ey, l.panel.right() - 180, ey + 56, false, c_black, 1);
    g.rectangle(l.panel.x + 180, ey, l.panel.right() - 180, ey + 56, true, c_cyan, 1);
    g.set_valign(valign::middle);
    g.text(l.panel.x + panel_w / 2, ey + 28, p.entry + "_");
  }
  switch (p.k) {
    case pending_prompt::kind::message:
      button(g, l.ok, "OK");
      break;
    case pending_prompt::kind::yes_no:
      button(g, l.ok, "Yes");
      button(g, l.cancel, "No");
      break;
    case pending_prompt::kind::integer:
      button(g, l.ok, "OK");
      button(g, l.cancel, "Cancel");
      break;
  }
  g.state() = saved;
}

}  // namespace vm
