// The test drawing back-end: draws nothing, records every call with the state it was made in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/gfx.h"

namespace vm {

struct recorded_vertex {
  double x = 0;  // offset applied, as the real back-end places it
  double y = 0;
  colour col;
  double alpha = 1;
};

// One call. Coordinates have the offset already added, as on the real back-end; the
// offset itself is kept too.
struct draw_record {
  // "begin_frame", "present", "sprite", "sprite_stretched", "sprite_part", "line",
  // "rectangle", "round_rect", "circle", "ellipse", "primitive", "text",
  // "text_transformed", "canvas_create", "canvas_free", "canvas_target", "canvas_reset",
  // "canvas_clear", "canvas_draw", "canvas_draw_part", "save_png"
  std::string op;
  // The call's numbers in the order of its parameters, colours and flags left out:
  // sprite: frame, x, y, xscale, yscale, angle; sprite_stretched: frame, x, y, w, h;
  // sprite_part: frame, left, top, w, h, x, y, xscale, yscale; line: x1, y1, x2, y2, width;
  // rectangle: x1, y1, x2, y2; round_rect: x1, y1, x2, y2, radius; circle: x, y, r;
  // ellipse: x1, y1, x2, y2; text: x, y; text_transformed: x, y, xscale, yscale, angle;
  // canvas_create: w, h; canvas_draw: x, y, xscale, yscale;
  // canvas_draw_part: left, top, w, h, x, y.
  std::vector<double> args;
  std::string text;              // the text drawn, or the path saved
  picture_id pic = no_picture;   // the picture drawn
  canvas_id canvas = no_canvas;  // the canvas made, freed, targeted or drawn
  colour col = c_white;          // the call's own colour: tint, first end, centre, fill
  colour col2 = c_white;         // the second end of a line, the rim of a circle
  double alpha = 1;              // the call's own opacity (the state's for text)
  bool outline = false;
  primitive_kind kind = primitive_kind::triangle_list;
  std::vector<recorded_vertex> vertices;
  draw_state state;              // colour, alpha, font, alignments, blend at the call
  canvas_id target = no_canvas;  // the canvas drawn into, no_canvas for the screen
  double off_x = 0;
  double off_y = 0;
};

class recording_gfx final : public gfx {
 public:
  // Measures with the shared fonts unless given a set.
  explicit recording_gfx(std::shared_ptr<const font_set> fonts = font_set::shared());

  std::vector<draw_record> records;

  // Records whose op is `op`, oldest first.
  std::vector<const draw_record*> of(std::string_view op) const;
  int count(std::string_view op) const;
  // The latest record of `op`, or null.
  const draw_record* last(std::string_view op) const;
  void clear() { records.clear(); }
  const font_set& fonts() const { return *fonts_; }
  // How many frames were begun.
  int frames() const { return frames_; }

  int target_width() const override;
  int target_height() const override;
  void set_logical_size(int w, int h) override;

  void begin_frame(colour clear) override;
  void present() override;

  void sprite(picture_id pic, double frame, double x, double y, double xscale, double yscale,
              double angle, colour tint, double alpha) override;
  void sprite_stretched(picture_id pic, double frame, double x, double y, double w, double h,
                        colour tint, double alpha) override;
  void sprite_part(picture_id pic, double frame, double left, double top, double w, double h,
                   double x, double y, double xscale, double yscale, colour tint,
                   double alpha) override;

  using gfx::circle;
  using gfx::line;
  using gfx::rectangle;
  using gfx::vertex;
  void line(double x1, double y1, double x2, double y2, double width, colour c1, colour c2,
            double alpha) override;
  void rectangle(double x1, double y1, double x2, double y2, bool outline, colour c,
                 double alpha) override;
  void round_rect(double x1, double y1, double x2, double y2, double radius, bool outline, colour c,
                  double alpha) override;
  void circle(double x, double y, double r, bool outline, colour centre, colour rim,
              double alpha) override;
  void ellipse(double x1, double y1, double x2, double y2, bool outline, colour centre, colour rim,
               double alpha) override;

  void primitive_begin(primitive_kind kind) override;
  void vertex(double x, double y, colour c, double alpha) override;
  void primitive_end() override;

  void text(double x, double y, std::string_view s) override;
  void text_transformed(double x, double y, std::string_view s, double xscale, double yscale,
                        double angle) override;
  double text_width(std::string_view s) const override;
  double text_height(std::string_view s) const override;

  canvas_id canvas_create(int w, int h) override;
  bool canvas_exists(canvas_id id) const override;
  void canvas_free(canvas_id id) override;
  void canvas_target(canvas_id id) override;
  void canvas_reset() override;
  void canvas_clear(colour c, double alpha) override;
  void canvas_draw(canvas_id id, double x, double y, double xscale, double yscale, colour tint,
                   double alpha) override;
  void canvas_draw_part(canvas_id id, double left, double top, double w, double h, double x,
                        double y, colour tint, double alpha) override;
  void canvases_lost() override;

  // Records the call and writes nothing; true.
  bool save_png(const std::string& path) override;

 private:
  draw_record& add(std::string op);

  std::shared_ptr<const font_set> fonts_;
  canvas_table canvases_;
  int logical_w_ = 1366;
  int logical_h_ = 768;
  int frames_ = 0;
  bool in_primitive_ = false;
  draw_record pending_;
};

}  // namespace vm
