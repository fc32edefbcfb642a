// The SDL drawing back-end: an SDL renderer on the game window, or the software renderer on
// a memory surface for headless runs and real-pixel tests.
#pragma once

#include <SDL.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/gfx.h"

namespace vm {

class sdl_gfx final : public gfx {
 public:
  // Draws into the window, accelerated when the device allows it, synchronised to nothing
  // (the app paces the frames itself).
  explicit sdl_gfx(SDL_Window* window);
  // Draws with the software renderer into the surface (which stays the caller's).
  explicit sdl_gfx(SDL_Surface* surface);
  ~sdl_gfx() override;
  sdl_gfx(const sdl_gfx&) = delete;
  sdl_gfx& operator=(const sdl_gfx&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  const font_set& fonts() const { return *fonts_; }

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
  void lines(const std::vector<line_piece>& pieces) override;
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
  void flush_textures() override;
  bool wants_picture(picture_id pic) const override;
  void take_picture(picture_id pic, image strip) override;
  double picture_scale() const override { return paint_scale_; }

  bool save_png(const std::string& path) override;

  // How many line textures the text cache holds (for the benchmarks).
  std::size_t cached_text_count() const { return text_cache_.size(); }
  // The size in texels of a picture's texture (made if it was not yet), or 0 x 0.
  std::pair<int, int> picture_texture_size(picture_id pic);
  // The paint scale for a screen of `output` real pixels a design pixel: a quarter step, from
  // 1 (a smaller window shows the design's own pixels shrunk) to 4.
  static double paint_scale_for(double output);
  // The renderer SDL chose ("opengl", "software", ...).
  std::string renderer_name() const;
  // The pixels covered by every copy and shape drawn so far, on the screen and in canvases
  // (each clipped to its target; clears not counted): the fill a frame costs, for measuring.
  double pixels_filled() const { return pixels_filled_; }

 private:
  struct texture_deleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using texture_ptr = std::unique_ptr<SDL_Texture, texture_deleter>;

  struct text_entry {
    texture_ptr tex;
    int w = 0;
    int h = 0;
    std::list<std::string>::iterator age;
  };

  void init();
  // Follows the renderer's output size: when the real pixels a design pixel change, every
  // picture, text and canvas is let go of, to be made again at the new scale.
  void follow_output_scale();
  // Real pixels a design pixel on the current target.
  double render_scale() const { return canvases_.on_screen() ? screen_scale_ : paint_scale_; }
  const font_set& drawing_fonts() const { return scaled_fonts_ ? *scaled_fonts_ : *fonts_; }
  // Drawing aimed at a screen nobody will see this frame (canvases are always drawn).
  bool unseen() const { return frame_unseen() && canvases_.on_screen(); }
  // The frame's clear, when it is still to be made and the screen is the target.
  void clear_if_pending();
  // A copy about to replace the whole view needs no clear under it: only the bars round the
  // view are cleared then. Does nothing unless the clear is pending and `dst` covers the view.
  void clear_around(const SDL_FRect& dst);
  // Whether a drawing call goes ahead (false when unseen); the screen gets its clear first.
  bool drawing_seen();
  SDL_Texture* picture_texture(picture_id pic);
  // Makes the picture's texture from its painted strip; null when it cannot.
  SDL_Texture* make_picture_texture(picture_id pic, const image& strip);
  // The texture of one line of text in white; null for an empty line or no font.
  const text_entry* text_texture(font_role role, std::string_view line);
  void prepare(SDL_Texture* tex, colour tint, double alpha);
  // `design_w` x `design_h` is the copied part's size in design pixels, `texels` the texture's
  // texels a design pixel.
  void choose_sampling(SDL_Texture* tex, double design_w, double design_h, const SDL_FRect& dst,
                       double angle, double texels);
  void apply_draw_blend();
  void geometry(const std::vector<SDL_Vertex>& v, const std::vector<int>* indices = nullptr);
  SDL_Vertex vert(double x, double y, colour c, double alpha) const;
  void quad_line(double x1, double y1, double x2, double y2, double width, colour c1, colour c2,
                 double alpha);
  // Appends the two triangles of a line to a batch.
  void add_quad_line(const line_piece& p, std::vector<SDL_Vertex>& v, std::vector<int>& idx) const;
  void fan(double cx, double cy, double rx, double ry, colour centre, colour rim, double alpha);
  void ring(double cx, double cy, double rx, double ry, colour c, double alpha);
  void set_render_target(canvas_id id);
  void count_rect(const SDL_FRect& dst);
  void count_triangles(const std::vector<SDL_Vertex>& v, const int* indices, int count);
  void draw_text_lines(double x, double y, std::string_view s, double xscale, double yscale,
                       double angle);

  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<const font_set> fonts_;
  // The fonts text is drawn with when pictures are painted above 1x; metrics stay the design's.
  std::unique_ptr<const font_set> scaled_fonts_;
  double paint_scale_ = 1;
  double screen_scale_ = 1;
  int logical_w_ = 1366;
  int logical_h_ = 768;

  std::vector<texture_ptr> pictures_;  // by picture id, made on first use
  // Strips painted off the game's thread, waiting for their picture's first use. Letting go of
  // the textures keeps them: they are not textures yet.
  std::unordered_map<picture_id, image> painted_ahead_;
  std::unordered_map<std::string, text_entry> text_cache_;
  std::list<std::string> text_age_;  // most recently used first

  canvas_table canvases_;
  std::unordered_map<canvas_id, texture_ptr> canvas_textures_;

  bool clear_pending_ = false;
  colour clear_colour_ = c_black;

  bool in_primitive_ = false;
  primitive_kind prim_kind_ = primitive_kind::triangle_list;
  std::vector<SDL_Vertex> prim_;

  double pixels_filled_ = 0;
};

}  // namespace vm
