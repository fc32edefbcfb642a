// The command bar's buttons (EDIT, LEVL, TEST) and BACK, which closes either box.
#pragma once

#include "editor/g_ed_bt_text.h"

namespace vm::editor {

class ed_b_edit final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_level final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_test final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_bck final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

// Writes the board under the edited level as SAVE does and puts its string on the clipboard;
// false, with the reason kept for the level box, when the file could not be written.
bool write_edited_level(world& w);
// Opens the level box (what LEVL does).
void open_level_box(world& w);

}  // namespace vm::editor
