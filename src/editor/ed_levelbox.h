// The level box: the edited level's number and errors, and the commands on levels.dat.
#pragma once

#include "editor/g_ed_bt_text.h"
#include "platform/entity.h"

namespace vm::editor {

class ed_levelbox final : public entity {
 public:
  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

class ed_b_savelevel final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_prevl final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_nextl final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_loadl final : public g_ed_bt_text {
 public:
  int dialog = -1;

  void create() override;
  void async(const async_event& ev) override;

 protected:
  void act() override;
};

class ed_b_dell final : public g_ed_bt_text {
 public:
  int dialog = -1;

  void create() override;
  void async(const async_event& ev) override;

 protected:
  void act() override;
};

class ed_b_newl final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

// Turns on and off the drawing of the win's position on each mirror of the board.
class ed_b_hint final : public g_ed_bt_text {
 public:
  void create() override;
  void draw(gfx& g) override;

 protected:
  void act() override;
};

}  // namespace vm::editor
