// EDIT and LEVL open their boxes over the command bar; TEST writes the level and plays it.
#include "editor/ed_commands.h"

#include "content/globals.h"
#include "editor/ed_bit.h"
#include "editor/ed_edbitbox.h"
#include "editor/ed_levelbox.h"
#include "editor/ed_object.h"
#include "editor/ed_ops.h"
#include "editor/editor.h"
#include "editor/level.h"
#include "editor/level_file.h"
#include "platform/log.h"
#include "platform/world.h"
#include "progress/trial.h"

namespace vm::editor {

bool write_edited_level(world& w) {
  editor* ed = editor_of(w);
  const level* compiler = w.first<level>(true);
  if (!ed || !compiler) return false;
  const file_outcome out =
      save_level(w, ed->bytes_per_obj, ed->level_number, edited_level(w), compiler->level_string);
  if (!out.ok) {
    ed->write_failure = failure_line(out);
    log_line("Level " + std::to_string(edited_level(w)) + " not written: " + out.reason);
    return false;
  }
  ed->write_failure.clear();
  w.svc().sys->set_clipboard(compiler->level_string);
  return true;
}

void open_level_box(world& w) { w.create<ed_levelbox>(0, 0); }

void ed_b_edit::create() {
  g_ed_bt_text::create();
  title = "EDIT";
}

void ed_b_edit::act() { w().create<ed_edbitbox>(288, 0); }

void ed_b_level::create() {
  g_ed_bt_text::create();
  title = "LEVL";
}

void ed_b_level::act() { open_level_box(w()); }

void ed_b_test::create() {
  g_ed_bt_text::create();
  title = "TEST";
}

void ed_b_test::act() {
  world& wd = w();
  // Play reads the level from the file, so a level that could not be written is not played:
  // the level box opens on the reason instead.
  if (!write_edited_level(wd)) {
    open_level_box(wd);
    return;
  }
  game::globals& g = game::glob(wd);
  g.level_selected = edited_level(wd);
  game::begin_trial(wd);
  wd.goto_scene("playground");
}

void ed_b_bck::create() {
  g_ed_bt_text::create();
  title = "BACK";
}

void ed_b_bck::act() {
  world& wd = w();
  for (ed_edbitbox* b : wd.each<ed_edbitbox>(true)) b->destroy();
  for (ed_bit* b : wd.each<ed_bit>(true)) b->destroy();
  for (ed_levelbox* b : wd.each<ed_levelbox>(true)) b->destroy();
  for (ed_b_hint* b : wd.each<ed_b_hint>(true)) b->destroy();
  // The open box's buttons stand on the bar's line right of the byte boxes.
  for (g_ed_bt_text* b : wd.each<g_ed_bt_text>())
    if (b != this && b->y == 48 && b->x > 500) b->destroy();
  wd.resume_all();
  if (editor* ed = editor_of(wd))
    if (ed_object* s = ed->selection()) refresh_into_boxes(wd, *s);
  destroy();
}

}  // namespace vm::editor
