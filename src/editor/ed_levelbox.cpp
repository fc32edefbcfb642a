// The level box steps through levels.dat, saves, deletes and adds levels, and shows the verdict.
#include "editor/ed_levelbox.h"

#include <string>

#include "content/globals.h"
#include "content/helpers.h"
#include "editor/ed_commands.h"
#include "editor/ed_ops.h"
#include "editor/ed_verdict.h"
#include "editor/editor.h"
#include "editor/level.h"
#include "editor/level_file.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::editor {

namespace {

constexpr double line_h = 16;

// Each button made here stands at y 48. BACK finds the buttons to destroy by that y and an x above
// 500, so one placed elsewhere needs its own removal there, as HINT at 478 has.
template <class T>
T* make_button(world& w, double x) {
  return w.create<T>(x, 48);
}

template <class T>
void remove_all(world& w) {
  for (T* e : w.each<T>()) e->destroy();
}

const level* compiler_of(const world& w) { return w.first<level>(true); }

}  // namespace

// The bar is suspended before the buttons are made, because they stand inside the same region and
// must stay active. BACK resumes it.
void ed_levelbox::create() {
  depth = -100;
  world& wd = w();
  wd.suspend_region({16, 16, 1024, 64});
  const editor* ed = editor_of(wd);
  const int n = edited_level(wd);
  const int highest = ed ? ed->level_number : 0;
  // PREV and NEXT exist only where there is a level to step to. With a highest level of 5, level 5
  // gets PREV but no NEXT, and level 0 the reverse.
  if (n > 0) make_button<ed_b_prevl>(wd, 622);
  if (n < highest) make_button<ed_b_nextl>(wd, 694);
  if (highest > 0) make_button<ed_b_loadl>(wd, 766);
  make_button<ed_b_dell>(wd, 838);
  make_button<ed_b_newl>(wd, 910);
  make_button<ed_b_bck>(wd, 982);
  // Left of the level commands, where the box's own texts leave room.
  make_button<ed_b_hint>(wd, 478);
}

// Checked on every step, so SAVE comes and goes with the board's errors while the box is open. The
// exists test keeps a second SAVE from being stacked on the first.
void ed_levelbox::step() {
  const level* compiler = compiler_of(w());
  const bool valid = compiler && compiler->error == 0;
  if (valid && !w().exists<ed_b_savelevel>()) make_button<ed_b_savelevel>(w(), 550);
  if (!valid) remove_all<ed_b_savelevel>(w());
}

void ed_levelbox::draw(gfx& g) {
  g.rectangle(x, y, x + 1024, y + 96, false, c_white, 1);
  g.rectangle(x, y, x + 1024, y + 96, true, c_black, 1);
  g.set_font(font_role::editor_small);
  g.set_halign(halign::left);
  g.set_valign(valign::top);
  g.set_colour(c_black);
  g.set_alpha(1);
  g.text(200, 0, "Level: " + std::to_string(edited_level(w())));
  if (const level* compiler = compiler_of(w())) {
    double ly = 0;
    for (const std::string& line : error_lines(compiler->error)) {
      g.text(0, ly, line);
      ly += line_h;
    }
  }
  // A verdict with its reason is wrapped short of the command buttons.
  if (const ed_verdict* verdict = w().first<ed_verdict>())
    g.text(200, 18, game::string_width_wrap(g, verdict_line(verdict->current()), 240, '#'));
  // The reason stays on show until a later write or delete succeeds and clears it.
  if (const editor* ed = editor_of(w()); ed && !ed->write_failure.empty()) {
    g.set_colour(c_red);
    g.text(200, 78, ed->write_failure);
  }
}

void ed_b_savelevel::create() {
  g_ed_bt_text::create();
  title = "SAVE";
}

// The result is not needed here: when the file can't be written, the reason is kept in the editor
// and the box draws it.
void ed_b_savelevel::act() { write_edited_level(w()); }

void ed_b_prevl::create() {
  g_ed_bt_text::create();
  title = "PREV";
}

// Loading changes the edited level, so the tests after it see the new number. With a highest level
// of 3, PREV on 3 loads 2 and brings NEXT back; PREV on 1 loads 0 and removes itself.
void ed_b_prevl::act() {
  world& wd = w();
  const editor* ed = editor_of(wd);
  if (!ed) return;
  if (edited_level(wd) > 0) ed_load_level(wd, edited_level(wd) - 1);
  if (edited_level(wd) < ed->level_number && !wd.exists<ed_b_nextl>())
    make_button<ed_b_nextl>(wd, 694);
  if (edited_level(wd) == 0) destroy();
}

void ed_b_nextl::create() {
  g_ed_bt_text::create();
  title = "NEXT";
}

void ed_b_nextl::act() {
  world& wd = w();
  const editor* ed = editor_of(wd);
  if (!ed) return;
  if (edited_level(wd) < ed->level_number) ed_load_level(wd, edited_level(wd) + 1);
  if (edited_level(wd) > 0 && !wd.exists<ed_b_prevl>()) make_button<ed_b_prevl>(wd, 622);
  if (edited_level(wd) >= ed->level_number) destroy();
}

void ed_b_loadl::create() {
  g_ed_bt_text::create();
  title = "LOAD";
}

void ed_b_loadl::act() {
  const editor* ed = editor_of(w());
  // A dialog id of 0 or more means a prompt is still open, so further presses are ignored.
  if (!ed || dialog >= 0) return;
  dialog = w().ask_integer("Cargar nivel 0-" + std::to_string(ed->level_number), ed->last_load);
}

void ed_b_loadl::async(const async_event& ev) {
  if (ev.from != async_event::source::prompt || ev.id != dialog) return;
  // Cleared before the status is looked at, so a cancelled prompt doesn't leave the button dead.
  dialog = -1;
  editor* ed = editor_of(w());
  if (ev.status != 1 || !ed) return;
  const int n = int(ev.value);
  // Kept even when out of range: with a highest level of 12, entering 40 loads nothing, but 40 is
  // handed to the next prompt.
  ed->last_load = n;
  if (n >= 0 && n <= ed->level_number) ed_load_level(w(), n);
}

void ed_b_dell::create() {
  g_ed_bt_text::create();
  title = "DEL";
}

void ed_b_dell::act() {
  if (dialog < 0) dialog = w().ask_yes_no("¿Estás seguro de querer borrar este nivel?");
}

void ed_b_dell::async(const async_event& ev) {
  if (ev.from != async_event::source::dialog || ev.id != dialog) return;
  dialog = -1;
  world& wd = w();
  editor* ed = editor_of(wd);
  if (ev.status != 1 || !ed) return;
  // A working copy: the editor's own number changes only once the delete has succeeded.
  int highest = ed->level_number;
  const file_outcome out = delete_level(wd, edited_level(wd), ed->level_number, highest);
  if (!out.ok) {
    ed->write_failure = failure_line(out);
    return;
  }
  ed->write_failure.clear();
  ed->level_number = highest;
  // The board moves to the highest remaining level, so NEXT has nowhere to go, and PREV goes too
  // when that level is 0.
  ed_load_level(wd, highest);
  if (highest < 1) remove_all<ed_b_prevl>(wd);
  remove_all<ed_b_nextl>(wd);
}

void ed_b_newl::create() {
  g_ed_bt_text::create();
  title = "NEW";
}

void ed_b_newl::act() {
  editor* ed = editor_of(w());
  if (!ed) return;
  // Raised first, so the level loaded is one past the old highest: 7 becomes 8.
  ++ed->level_number;
  ed_load_level(w(), ed->level_number);
}

void ed_b_hint::create() {
  g_ed_bt_text::create();
  title = "HINT";
}

void ed_b_hint::act() {
  // The flag lives in the verdict keeper, which BACK doesn't destroy, so the hints stay on after
  // the box closes.
  if (ed_verdict* verdict = w().first<ed_verdict>()) verdict->show_hints = !verdict->show_hints;
}

void ed_b_hint::draw(gfx& g) {
  g_ed_bt_text::draw(g);
  // While the hints show, the button is marked as the armed link tool is.
  const ed_verdict* verdict = w().first<ed_verdict>();
  if (verdict && verdict->show_hints) g.sprite(sprite, 0, x, y, 1, 1, 180, colour{0, 0, 255}, 0.5);
}

}  // namespace vm::editor
