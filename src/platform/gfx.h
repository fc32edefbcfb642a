// The drawing service: pictures, shapes, primitives, text and off-screen canvases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/geometry.h"

namespace vm {

// `replace` writes colour and opacity over what is below: for opaque pictures it draws what
// `normal` draws, without the reading of what is below that blending costs.
enum class blend_mode { normal, additive, replace };
enum class halign { left, center, right };
enum class valign { top, middle, bottom };
enum class primitive_kind { triangle_strip, triangle_fan, triangle_list, line_strip };

// One line of a batch: as gfx::line draws it.
struct line_piece {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 1;
  colour c1 = c_white, c2 = c_white;
  double alpha = 1;
};

// Fonts by the role they play on screen.
enum class font_role {
  menu,         // the ordinary menu text
  small_menu,   // 16 px
  medium_menu,  // 24 px
  credits,
  title,
  editor_small,
  web_address,
  count
};

using canvas_id = int;
inline constexpr canvas_id no_canvas = -1;

// What a drawing call leaves behind. Game helpers document and test their
// effect on it, so it can be read back.
struct draw_state {
  colour col = c_white;
  double alpha = 1;
  font_role font = font_role::menu;
  halign h = halign::left;
  valign v = valign::top;
  blend_mode blend = blend_mode::normal;
};

class gfx {
 public:
  virtual ~gfx() = default;

  // -- state ---------------------------------------------------------------
  draw_state& state() { return state_; }
  const draw_state& state() const { return state_; }
  void set_colour(colour c) { state_.col = c; }
  void set_alpha(double a) { state_.alpha = a; }
  void set_font(font_role f) { state_.font = f; }
  void set_halign(halign h) { state_.h = h; }
  void set_valign(valign v) { state_.v = v; }
  void set_blend(blend_mode b) { state_.blend = b; }

  // Translation applied to every call (the view's top-left in scene drawing,
  // zero in screen-space drawing and inside canvases).
  void set_offset(double dx, double dy) {
    off_x_ = dx;
    off_y_ = dy;
  }
  double offset_x() const { return off_x_; }
  double offset_y() const { return off_y_; }

  // Size of what is drawn on (the screen's logical size or the canvas's).
  virtual int target_width() const = 0;
  virtual int target_height() const = 0;
  // Sets the logical screen size (scene width x 768).
  virtual void set_logical_size(int w, int h) = 0;

  // -- frame ---------------------------------------------------------------
  virtual void begin_frame(colour clear) = 0;
  virtual void present() = 0;

  // A screen in memory is only ever looked at through the pictures saved of it. A back-end
  // told so leaves the screen unrasterised on frames the world begins with no picture due:
  // drawing into canvases goes on, and so does everything a call does besides its pixels, so
  // the frame of a picture comes out as if every frame before it had been drawn.
  void skip_unseen_frames(bool skip) { skip_unseen_ = skip; }
  bool skips_unseen_frames() const { return skip_unseen_; }
  // Whether a picture of the frame about to be drawn will be saved; the world says so before
  // each frame's drawing and sets it back once the frame is presented.
  void set_picture_due(bool due) { picture_due_ = due; }
  // Nobody will see the screen's pixels of this frame. A canvas that only feeds the screen
  // may then be left as it is, to be painted on the next frame that is seen.
  bool frame_unseen() const { return skip_unseen_ && !picture_due_; }

  // -- pictures --------------------------------------------------------------
  // Draws frame `frame` (wrapped into the picture's frame count) with its
  // origin at (x, y), scaled, turned counter-clockwise by angle degrees,
  // tinted and with opacity alpha.
  virtual void sprite(picture_id pic, double frame, double x, double y, double xscale = 1,
                      double yscale = 1, double angle = 0, colour tint = c_white,
                      double alpha = 1) = 0;
  // Draws a frame stretched to the rectangle (origin ignored).
  virtual void sprite_stretched(picture_id pic, double frame, double x, double y, double w,
                                double h, colour tint = c_white, double alpha = 1) = 0;
  // Draws the part (left, top, w, h) of a frame with its top-left at (x, y).
  virtual void sprite_part(picture_id pic, double frame, double left, double top, double w,
                           double h, double x, double y, double xscale = 1, double yscale = 1,
                           colour tint = c_white, double alpha = 1) = 0;

  // -- shapes (colour and alpha from the state unless given) -----------------
  virtual void line(double x1, double y1, double x2, double y2, double width, colour c1, colour c2,
                    double alpha) = 0;
  void line(double x1, double y1, double x2, double y2, double width = 1) {
    line(x1, y1, x2, y2, width, state_.col, state_.col, state_.alpha);
  }
  // The lines in order, each as `line` draws it; a device may send them all in one call, which
  // for many overlapping glow lines is far cheaper than one call a line.
  virtual void lines(const std::vector<line_piece>& pieces) {
    for (const line_piece& p : pieces) line(p.x1, p.y1, p.x2, p.y2, p.width, p.c1, p.c2, p.alpha);
  }
  virtual void rectangle(double x1, double y1, double x2, double y2, bool outline, colour c,
                         double alpha) = 0;
  void rectangle(double x1, double y1, double x2, double y2, bool outline) {
    rectangle(x1, y1, x2, y2, outline, state_.col, state_.alpha);
  }
  virtual void round_rect(double x1, double y1, double x2, double y2, double radius, bool outline,
                          colour c, double alpha) = 0;
  // Circles and ellipses go from the centre colour to the rim colour.
  virtual void circle(double x, double y, double r, bool outline, colour centre, colour rim,
                      double alpha) = 0;
  void circle(double x, double y, double r, bool outline) {
    circle(x, y, r, outline, state_.col, state_.col, state_.alpha);
  }
  virtual void ellipse(double x1, double y1, double x2, double y2, bool outline, colour centre,
                       colour rim, double alpha) = 0;

  // -- primitives: begin, vertices with their own colour and alpha, end -----
  virtual void primitive_begin(primitive_kind kind) = 0;
  virtual void vertex(double x, double y, colour c, double alpha) = 0;
  void vertex(double x, double y) { vertex(x, y, state_.col, state_.alpha); }
  virtual void primitive_end() = 0;

  // -- text ("#" starts a new line; font, alignment, colour, alpha from state)
  virtual void text(double x, double y, std::string_view s) = 0;
  virtual void text_transformed(double x, double y, std::string_view s, double xscale,
                                double yscale, double angle) = 0;
  // Width and height of a text in the current font, every line counted.
  virtual double text_width(std::string_view s) const = 0;
  virtual double text_height(std::string_view s) const = 0;

  // -- off-screen canvases ---------------------------------------------------
  // A new canvas cleared to transparent; sizes below 1 are made 1 (with a log line), and
  // no_canvas comes back when the device cannot make it.
  virtual canvas_id canvas_create(int w, int h) = 0;
  virtual bool canvas_exists(canvas_id id) const = 0;
  virtual void canvas_free(canvas_id id) = 0;
  // Drawing goes into the canvas until canvas_reset; the offset is zero there. Targets
  // nest: canvas_reset goes back to the previous target and its offset. A canvas that
  // does not exist is not made the target (a log line says so).
  virtual void canvas_target(canvas_id id) = 0;
  virtual void canvas_reset() = 0;
  // Fills the whole current target (canvas or screen), replacing what is there.
  virtual void canvas_clear(colour c, double alpha) = 0;
  virtual void canvas_draw(canvas_id id, double x, double y, double xscale = 1, double yscale = 1,
                           colour tint = c_white, double alpha = 1) = 0;
  virtual void canvas_draw_part(canvas_id id, double left, double top, double w, double h, double x,
                                double y, colour tint = c_white, double alpha = 1) = 0;
  // The platform dropped every canvas (device reset): they all stop existing.
  virtual void canvases_lost() = 0;
  // Lets go of every cached picture and text texture; each is made again on its next use.
  // The app calls it with canvases_lost() when the device itself was reset.
  virtual void flush_textures() {}
  // Pictures painted ahead of their first use, by work off the game's thread: whether this
  // back-end would still paint the picture itself (a recorder paints nothing, and a screen
  // that only screenshots see paints what they show when they show it), and handing it the
  // painted strip (art_registry::paint_strip), which becomes the picture's texture when the
  // picture is first drawn.
  virtual bool wants_picture(picture_id) const { return false; }
  virtual void take_picture(picture_id, image) {}
  // Real pixels a design pixel that pictures are painted at (art_registry::paint_strip's scale):
  // 1 but on a screen of more pixels than the design has, as a HiDPI display gives.
  virtual double picture_scale() const { return 1; }

  // -- screen -------------------------------------------------------------------
  // Saves what has been drawn on the current target this frame as a PNG (call it after
  // drawing and before present); false on failure. The folder must exist.
  virtual bool save_png(const std::string& path) = 0;

  // Extents of a picture (for hit tests and layout), the same on every back-end.
  static const picture_def* picture_info(picture_id pic) {
    return art_registry::get().picture_at(pic);
  }

 protected:
  draw_state state_;
  double off_x_ = 0;
  double off_y_ = 0;

 private:
  bool skip_unseen_ = false;
  bool picture_due_ = true;
};

// Splits a drawn text into its lines at "#". The empty text is one empty line, and a
// trailing "#" ends with an empty line, as every line counts towards the text's height.
std::vector<std::string_view> split_lines(std::string_view s);

// The frame of a picture that a frame number shows: whole part, wrapped into 0..frames-1
// both ways (-1 is the last frame).
int wrap_frame(double frame, int frames);

// The canvases of a back-end and the stack of drawing targets, kept alike on every
// back-end. Ids are never reused, so an entity holding the id of a lost or freed canvas
// can never find someone else's canvas under it.
class canvas_table final {
 public:
  struct target {
    canvas_id id = no_canvas;
    double saved_off_x = 0;  // the offset to restore when the target is left
    double saved_off_y = 0;
  };

  canvas_id create(int w, int h);
  bool exists(canvas_id id) const;
  int width(canvas_id id) const;  // 0 when it does not exist
  int height(canvas_id id) const;
  // Forgets a canvas. If it was a drawing target, the targets from it upwards are left:
  // true, and `left` is the lowest of them (its saved offset is the one to restore).
  bool free(canvas_id id, target& left);
  // Every canvas is gone and drawing is back on the screen: true when a canvas was the
  // target, and `left` holds the screen's saved offset.
  bool lose_all(target& left);
  // The number of ids handed out so far (ids run from 0).
  int ids_used() const { return int(sizes_.size()); }

  void push_target(canvas_id id, double off_x, double off_y) {
    stack_.push_back({id, off_x, off_y});
  }
  // Leaves the current canvas target; false when drawing is on the screen already.
  bool pop_target(target& left);
  canvas_id current_target() const { return stack_.empty() ? no_canvas : stack_.back().id; }
  bool on_screen() const { return stack_.empty(); }

 private:
  struct size {
    int w = 0;
    int h = 0;
    bool alive = false;
  };
  std::vector<size> sizes_;
  std::vector<target> stack_;
};

}  // namespace vm
