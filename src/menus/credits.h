// The credits side screen, the maker's logo that opens it, and its contact and rate links.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/frame.h"

namespace vm::game {

class maker_logo final : public entity {
 public:
  void create() override;
  void release() override;
  void draw(gfx& g) override;
};

class credits final : public frame {
 public:
  canvas_id surf = no_canvas;
  entity_id my_close = no_entity;

  void create() override;
  void draw(gfx& g) override;
  void removed() override;
  void refresh(gfx& g);
};

// Frame n of four: 0 the social page, 1 the short-message page, 2 the web site, 3 e-mail.
class contact_button final : public entity {
 public:
  void create() override;
  void release() override;
};

class mb_rate final : public frame_button {
 protected:
  std::string label() const override;
  void clicked() override;
};

// The address a contact button of frame n opens.
std::string contact_link(int n);
// The game's page in the store of the running platform.
std::string store_link(world& w);
// The texts of the credits, as drawn into their canvas.
std::string credits_title();
std::string credits_roles();
std::string credits_body();

// Creates the credits at their place in column 1 unless they exist.
void open_credits(world& w);

}  // namespace vm::game
