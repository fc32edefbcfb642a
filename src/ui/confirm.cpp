// The answer buttons wait off-screen until the dialog's first update knows where it stands.
#include "ui/confirm.h"

#include "art/ui_art.h"
#include "content/helpers.h"
#include "platform/input.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {

// Builds a dialog whose result the opener polls from `answer`. Creation makes both buttons
// off-screen and links them with the dialog by id in both directions. The first step moves them
// into place, because `open_confirm` fills in the size only after creation. A release on a button
// writes 1 or -1, and removing the dialog takes both buttons along.
void confirm::create() {
  frame::create();
  depth = depth_dialog;
  auto* yes = w().create<confirm_yes>(-100, -100);
  yes->dialog = id();
  yes->depth = depth - 1;
  but_yes = yes->id();
  auto* no = w().create<confirm_no>(-100, -100);
  no->dialog = id();
  no->depth = depth - 1;
  but_no = no->id();
}

void confirm::step() {
  auto* yes = w().get<confirm_yes>(but_yes);
  // The off-screen y doubles as the mark for "not placed yet": once yes stands at 0 or lower on
  // the screen, later steps stop here.
  if (!yes || yes->y >= 0) return;
  auto* no = w().get<confirm_no>(but_no);
  const picture_def* pic = gfx::picture_info(yes->sprite);
  const double bw = pic ? pic->width : 0;
  const double bh = pic ? pic->height : 0;
  // A dialog at x 100, 400 wide, with a picture 50 wide puts yes at 200 and no at 400.
  yes->x = x + width / 2 - 2 * bw;
  yes->y = y + height - bh;
  yes->depth = depth - 1;
  if (no) {
    no->x = x + width / 2 + 2 * bw;
    no->y = y + height - bh;
    no->depth = depth - 1;
  }
}

void confirm::draw(gfx& g) {
  draw_panel(g);
  double yy = y + frame_piece_sizes().top_h / 2;
  if (!title.empty()) {
    // The title's font must be current before its height is measured on the next line.
    g.set_font(title_fnt);
    yy += 2 * g.text_height(title);
  }
  g.set_font(q_font);
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  draw_text_alpha_grad(g, x + width / 2, yy, q_text, q_color, 0.2);
}

void confirm::removed() {
  destroy_if_exists(w(), but_yes);
  destroy_if_exists(w(), but_no);
}

void confirm_yes::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_yes);
}

void confirm_yes::release() {
  button_release();
  // Looked up by id at each release, so an answer for a dialog already gone is dropped.
  if (auto* d = w().get<confirm>(dialog)) d->answer = 1;
}

void confirm_no::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_no);
}

void confirm_no::release() {
  button_release();
  if (auto* d = w().get<confirm>(dialog)) d->answer = -1;
}

void confirm_no::key(int code) {
  if (code == key_back) release();
}

confirm* open_confirm(world& w, double x, double y, double width, double height,
                      const std::string& title, colour title_col, const std::string& q_text) {
  if (confirm_open(w)) return nullptr;
  confirm* d = w.create<confirm>(x, y);
  d->width = width;
  d->height = height;
  d->title = title;
  d->title_col = title_col;
  d->q_text = q_text;
  return d;
}

}  // namespace vm::game
