// The drawing back-ends: line splitting, frame wrapping, the canvas target stack, and real
// pixels from the SDL software renderer.
#include "platform/gfx.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/art.h"
#include "platform/fonts.h"
#include "platform/headless/recording_gfx.h"
#include "platform/log.h"
#include "platform/sdl/sdl_gfx.h"
#include "platform/world.h"
#include "test_world.h"

namespace vm {
namespace {

// -- pure helpers -------------------------------------------------------------------------

TEST(split_lines, cuts_at_every_hash_and_keeps_empty_lines) {
  // Text with n hashes gives n + 1 lines, so a trailing hash adds an empty line and an empty text
  // is still one line. The views point into the literals, which last as long as the program.
  struct split_case {
    const char* text;
    std::vector<std::string_view> lines;
  };
  const split_case cases[] = {
      {"", {""}},      {"plain", {"plain"}}, {"a#b", {"a", "b"}},      {"a#", {"a", ""}},
      {"#", {"", ""}}, {"#a", {"", "a"}},    {"a##b", {"a", "", "b"}}, {"##", {"", "", ""}},
  };
  for (const split_case& c : cases) {
    EXPECT_EQ(split_lines(c.text), c.lines) << '"' << c.text << '"';
  }
}

TEST(wrap_frame, takes_the_whole_part_and_wraps_both_ways) {
  struct wrap_case {
    double frame;
    int frames;
    int expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The fraction is floored before wrapping, so -0.5 becomes -1 and then frame 3 of 4, while 3.99
  // stays 3. 1e12 + 2 is beyond an int, so the wrap must come before the conversion. A count of
  // zero or less, an infinity or a NaN gives frame 0, which keeps the result usable as an index.
  const wrap_case cases[] = {
      {0, 4, 0},
      {3, 4, 3},
      {3.99, 4, 3},
      {4, 4, 0},
      {9, 4, 1},
      {-1, 4, 3},
      {-4, 4, 0},
      {-5, 4, 3},
      {-0.5, 4, 3},
      {1e12 + 2, 4, 2},
      {7, 1, 0},
      {-3, 1, 0},
      {5, 0, 0},
      {2, -3, 0},
      {inf, 4, 0},
      {-inf, 4, 0},
      {std::nan(""), 4, 0},
  };
  for (const wrap_case& c : cases) {
    EXPECT_EQ(wrap_frame(c.frame, c.frames), c.expected) << c.frame << " of " << c.frames;
  }
}

TEST(canvas_table, leaving_a_freed_or_lost_target_hands_back_the_lowest_saved_offset) {
  canvas_table t;
  const canvas_id a = t.create(10, 10);
  const canvas_id b = t.create(20, 20);
  const canvas_id c = t.create(30, 30);
  // The two numbers are the offset that was in force before the push, kept so that leaving the
  // target can restore it.
  t.push_target(a, 1, 1);
  t.push_target(b, 2, 2);
  t.push_target(c, 3, 3);
  canvas_table::target left;
  // free returns true when the canvas was a target and so drawing has to move, and fills left with
  // the entry to restore from. Leaving b takes its own saved offset of 2 and not the 3 saved for
  // c, because b is the lowest entry left.
  ASSERT_TRUE(t.free(b, left));
  EXPECT_EQ(left.id, b);
  EXPECT_EQ(left.saved_off_x, 2);
  EXPECT_EQ(t.current_target(), a);  // c sat above b and is left too
  EXPECT_TRUE(t.exists(c));
  EXPECT_FALSE(t.free(c, left));  // alive, but no longer a target
  EXPECT_FALSE(t.free(c, left));  // and now gone
  EXPECT_EQ(t.width(c), 0);

  // The stack now holds a twice, with saved offsets 1 and 5, and the lower entry's 1 is the one
  // that belongs to the screen.
  t.push_target(a, 5, 6);  // the same canvas twice: the lowest entry decides
  ASSERT_TRUE(t.lose_all(left));
  EXPECT_EQ(left.saved_off_x, 1);
  EXPECT_TRUE(t.on_screen());
  EXPECT_FALSE(t.exists(a));
  // Ids 0 to 2 went to a, b and c. Going on with 3 means that an old id held somewhere cannot come
  // to name a new canvas.
  EXPECT_EQ(t.create(1, 1), 3);  // ids run on after a loss
  EXPECT_EQ(t.ids_used(), 4);
}

// -- SDL set-up -----------------------------------------------------------------------------

void start_sdl_once() {
  // A function's static is initialised once, so the set-up runs a single time however many tests
  // call this.
  static const bool started = [] {
    // The last argument, 0, keeps a driver already named in the environment; otherwise the dummy
    // driver lets the tests run without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    return true;
  }();
  (void)started;
}

// Lets unique_ptr release surfaces through SDL, which allocated them.
struct free_surface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using owned_surface = std::unique_ptr<SDL_Surface, free_surface>;

// The fixed 32-bit format is what pixel_at relies on when it reads a pixel as one Uint32. The
// result is null if SDL cannot make the surface.
owned_surface make_surface(int w, int h) {
  return owned_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

struct rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

rgba pixel_at(const SDL_Surface* s, int x, int y) {
  // pitch counts bytes and may be more than four times the width, so the row is found in bytes
  // before the cast to pixels. The caller must keep x and y inside the surface, as nothing here
  // checks them.
  const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
  const Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

::testing::AssertionResult looks(const SDL_Surface* s, int x, int y, colour want, int tol = 2) {
  // Compares red, green and blue and leaves alpha out. The default tolerance of 2 absorbs rounding
  // in the blending; tests that need an exact match pass 0.
  const rgba p = pixel_at(s, x, y);
  if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol &&
      std::abs(p.b - want.b) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << p.r << ", " << p.g << ", " << p.b
         << "), wanted (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// Pictures of the tests, registered once (the registry keeps the first definition).
picture_id test_picture(const char* name, int w, int h, double xo, double yo, int frames,
                        std::function<void(image&, int)> paint) {
  // The origin is the point of the picture that lands on the position given to sprite. paint is
  // called with the number of the frame to fill, from 0. Since the first definition of a name
  // stays, a name must stand for the same picture wherever it is used.
  picture_def def;
  def.name = name;
  def.width = w;
  def.height = h;
  def.xorigin = xo;
  def.yorigin = yo;
  def.frames = frames;
  def.paint = std::move(paint);
  return art_registry::get().add_picture(std::move(def));
}

// 8x8 opaque white, origin in the middle.
picture_id white_square() {
  // With its origin at (4, 4) it covers four pixels before its position and three after: drawn at
  // 50 it takes up 46 to 53.
  return test_picture("gfx_test.white_square", 8, 8, 4, 4, 1,
                      [](image& im, int) { im.fill_rect(0, 0, 8, 8, c_white); });
}

// 20x10 pointing right from its origin at the left middle: red near the origin, green at the tip.
picture_id arrow() {
  return test_picture("gfx_test.arrow", 20, 10, 0, 5, 1, [](image& im, int) {
    im.fill_rect(0, 0, 10, 10, c_red);
    im.fill_rect(10, 0, 10, 10, {0, 255, 0});
  });
}

// Two 4x4 frames: red, then blue.
picture_id two_frames() {
  return test_picture("gfx_test.two_frames", 4, 4, 0, 0, 2, [](image& im, int f) {
    im.fill_rect(0, 0, 4, 4, f == 0 ? c_red : colour{0, 0, 255});
  });
}

using points = std::initializer_list<std::pair<int, int>>;

constexpr colour c_green{0, 255, 0};
constexpr colour c_blue{0, 0, 255};
// Three different values, none of them zero, so that swapped channels or a plain black screen do
// not pass for the background.
constexpr colour background{10, 20, 30};

// A software renderer over a 320x240 surface, cleared to the background colour.
class sdl_pixels : public ::testing::Test {
 protected:
  // Runs before the fixture object is built, which the renderer among its members needs.
  static void SetUpTestSuite() { start_sdl_once(); }
  void SetUp() override {
    log_to_stderr(false);
    ASSERT_NE(surface_, nullptr);
    ASSERT_NE(real_.renderer(), nullptr);
    g_.begin_frame(background);
  }
  void TearDown() override { log_to_stderr(true); }

  // Finishes the frame so that every queued call has reached the surface.
  const SDL_Surface* shown() {
    // present flushes the drawing SDL has queued; read earlier, the pixels could still lack it.
    // The pointer is to the one surface the fixture owns, so the next frame changes what it shows.
    g_.present();
    return surface_.get();
  }

  // The renderer draws straight into this surface, so it is declared first and destroyed last.
  owned_surface surface_ = make_surface(320, 240);
  sdl_gfx real_{surface_.get()};
  gfx& g_ = real_;  // through the interface, as the game draws
};

TEST_F(sdl_pixels, a_rectangle_covers_both_corners_it_is_given) {
  g_.rectangle(10, 20, 29, 39, false, c_red, 1);
  // The offset applies to calls made after it: the first rectangle stays at x = 10 and the second
  // moves to 110.
  g_.set_offset(100, 0);
  g_.rectangle(10, 20, 29, 39, true, c_green, 1);
  const SDL_Surface* s = shown();
  // Both corners are part of the rectangle, so 10 to 29 is twenty pixels, and the pixels one step
  // outside, checked next, stay clear.
  for (const auto& [x, y] : points{{10, 20}, {29, 20}, {10, 39}, {29, 39}, {20, 30}}) {
    EXPECT_TRUE(looks(s, x, y, c_red));
  }
  for (const auto& [x, y] : points{{9, 20}, {30, 20}, {10, 19}, {10, 40}}) {
    EXPECT_TRUE(looks(s, x, y, background));
  }
  // The outline is a one-pixel band inside the same extent, moved by the offset.
  EXPECT_TRUE(looks(s, 110, 20, c_green));
  EXPECT_TRUE(looks(s, 129, 39, c_green));
  EXPECT_TRUE(looks(s, 129, 30, c_green));
  EXPECT_TRUE(looks(s, 111, 21, background));
  EXPECT_TRUE(looks(s, 130, 30, background));
}

TEST_F(sdl_pixels, blending_mixes_or_adds_light_over_the_colour_below) {
  struct blend_case {
    const char* name;
    colour under;
    blend_mode mode;
    colour over;
    double alpha;
    colour expected;
  };
  // Normal mode mixes by alpha: half of (100, 50, 0) and half of (0, 0, 200) make (50, 25, 100).
  // Additive scales the new colour by alpha and adds it, so 100 at a half lifts 100 to 150, and a
  // sum such as 200 + 100 stops at 255.
  const blend_case cases[] = {
      {"opaque replaces", {100, 50, 0}, blend_mode::normal, {0, 0, 200}, 1, {0, 0, 200}},
      {"half mixes", {100, 50, 0}, blend_mode::normal, {0, 0, 200}, 0.5, {50, 25, 100}},
      {"additive adds", {100, 50, 0}, blend_mode::additive, {100, 100, 100}, 1, {200, 150, 100}},
      {"additive clamps", {200, 50, 0}, blend_mode::additive, {100, 100, 100}, 1, {255, 150, 100}},
      {"additive by alpha",
       {100, 50, 0},
       blend_mode::additive,
       {100, 100, 100},
       0.5,
       {150, 100, 50}},
  };
  for (const blend_case& c : cases) {
    // A frame per case starts again from the colour below, which additive drawing would otherwise
    // keep piling on to.
    g_.begin_frame(c.under);
    g_.set_blend(c.mode);
    // Upright shapes matter: SDL's software renderer draws some of them another way.
    g_.rectangle(0, 0, 19, 19, false, c.over, c.alpha);
    g_.line(40, 10, 80, 10, 6, c.over, c.over, c.alpha);
    // Drawn downwards here and upwards in the next call: the direction of a line must not change
    // its colour or leave it out.
    g_.line(100, 0, 100, 30, 6, c.over, c.over, c.alpha);
    g_.line(120, 30, 120, 0, 6, c.over, c.over, c.alpha);
    g_.circle(150, 10, 8, false, c.over, c.over, c.alpha);
    // Four corners given in order round the square make two triangles that share the first corner.
    // The pixel tested at (180, 10) lies in the middle, on the edge between them, where a double
    // blend would show.
    g_.primitive_begin(primitive_kind::triangle_fan);
    for (const auto& [x, y] : points{{170, 0}, {190, 0}, {190, 20}, {170, 20}}) {
      g_.vertex(x, y, c.over, c.alpha);
    }
    g_.primitive_end();
    const SDL_Surface* s = shown();
    EXPECT_TRUE(looks(s, 10, 10, c.expected)) << c.name << " (rectangle)";
    EXPECT_TRUE(looks(s, 60, 10, c.expected)) << c.name << " (across)";
    EXPECT_TRUE(looks(s, 100, 15, c.expected)) << c.name << " (down)";
    EXPECT_TRUE(looks(s, 120, 15, c.expected)) << c.name << " (up)";
    EXPECT_TRUE(looks(s, 150, 10, c.expected)) << c.name << " (circle)";
    EXPECT_TRUE(looks(s, 180, 10, c.expected)) << c.name << " (fan)";
    // A point between the shapes, to show that the blending did not spill over its neighbours.
    EXPECT_TRUE(looks(s, 30, 10, c.under)) << c.name;
  }
}

TEST_F(sdl_pixels, a_batch_of_lines_draws_exactly_what_the_lines_one_by_one_draw) {
  // Overlapping glow lines as the beam draws them: upright, slanted, a dot, two-coloured.
  std::vector<line_piece> pieces;
  // Widths run from 4 to 24 and from 3 to 18 along the same two paths, so the pieces cover one
  // another and a change in their order or blending can change the result.
  for (int k = 1; k <= 6; ++k) {
    pieces.push_back({20, 40, 200, 40, 4.0 * k, c_red, c_red, 0.2});
    pieces.push_back({30, 200, 180, 90, 3.0 * k, c_green, c_blue, 0.3});
  }
  // Both ends are the same point, so the piece has no direction and has to come out as a dot.
  pieces.push_back({250, 120, 250, 120, 9, c_white, c_white, 0.5});
  pieces.push_back({260, 20, 260, 220, 5, c_blue, c_white, 1});
  for (const blend_mode mode : {blend_mode::additive, blend_mode::normal}) {
    SCOPED_TRACE(mode == blend_mode::additive ? "additive" : "normal");
    g_.begin_frame(background);
    g_.set_blend(mode);
    for (const line_piece& p : pieces)
      g_.line(p.x1, p.y1, p.x2, p.y2, p.width, p.c1, p.c2, p.alpha);
    const SDL_Surface* s = shown();
    // The pixels are copied out because the batch is drawn into the same surface next. Rows are
    // copied one at a time, leaving out any padding the pitch adds.
    std::vector<Uint32> one_by_one(std::size_t(s->w) * std::size_t(s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&one_by_one[std::size_t(y) * std::size_t(s->w)],
                  static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                  std::size_t(s->w) * 4);
    g_.begin_frame(background);
    g_.lines(pieces);
    s = shown();
    // Counts rows, not pixels: a row adds one when any of its bytes differs.
    int differing = 0;
    for (int y = 0; y < s->h; ++y)
      differing += std::memcmp(&one_by_one[std::size_t(y) * std::size_t(s->w)],
                               static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                               std::size_t(s->w) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
    // Two empty pictures would be equal as well, so a pixel on the horizontal lines has to differ
    // from the background.
    EXPECT_FALSE(looks(s, 100, 40, background, 0)) << "the lines are drawn";
  }
}

TEST_F(sdl_pixels, a_picture_lands_by_its_origin_tinted_and_stretched) {
  const picture_id sq = white_square();
  g_.sprite(sq, 0, 50, 50, 1, 1, 0, c_orange, 1);
  // Stretched, the picture's top-left corner goes to the position given and its origin plays no
  // part, so this covers 200 to 239 across and 50 to 69 down. The points tested keep two pixels
  // off the edge, where the scaling may blend.
  g_.sprite_stretched(sq, 0, 200, 50, 40, 20, c_cyan, 1);
  g_.sprite(sq, 0, 50, 150, 1, 1, 0, c_white, 0.5);
  const SDL_Surface* s = shown();
  EXPECT_TRUE(looks(s, 46, 46, c_orange));
  EXPECT_TRUE(looks(s, 53, 53, c_orange));
  for (const auto& [x, y] : points{{45, 50}, {54, 50}, {50, 45}, {50, 54}}) {
    EXPECT_TRUE(looks(s, x, y, background));
  }
  EXPECT_TRUE(looks(s, 202, 52, c_cyan));
  EXPECT_TRUE(looks(s, 237, 67, c_cyan));
  EXPECT_TRUE(looks(s, 242, 60, background));
  EXPECT_TRUE(looks(s, 220, 72, background));
  // White at half alpha gives the midpoint between the background and white, which merge_colour
  // works out on its own.
  EXPECT_TRUE(looks(s, 50, 150, merge_colour(background, c_white, 0.5)));
}

TEST_F(sdl_pixels, the_frame_number_picks_the_frame_wrapped) {
  const picture_id pic = two_frames();
  // With two frames, 3 and 5 wrap to frame 1, -2 wraps to frame 0, and 1.5 counts as 1. The sprite
  // calls must all follow the same rule.
  g_.sprite(pic, 3, 100, 100);
  g_.sprite(pic, -2, 120, 100);
  g_.sprite_stretched(pic, 1.5, 140, 100, 8, 8);
  // Takes the 2x2 piece at (1, 1) of the frame and puts its top-left corner at (160, 100).
  g_.sprite_part(pic, 5, 1, 1, 2, 2, 160, 100);
  const SDL_Surface* s = shown();
  EXPECT_TRUE(looks(s, 101, 101, c_blue));
  EXPECT_TRUE(looks(s, 121, 101, c_red));
  EXPECT_TRUE(looks(s, 143, 103, c_blue));
  EXPECT_TRUE(looks(s, 160, 100, c_blue));
  EXPECT_TRUE(looks(s, 161, 101, c_blue));
  EXPECT_TRUE(looks(s, 162, 100, background));  // only the 2x2 part
}

TEST_F(sdl_pixels, turning_is_counter_clockwise_about_the_origin) {
  struct turn_case {
    const char* name;
    double angle;
    double xscale;
    std::pair<int, int> red, green, empty;
  };
  // The arrow's origin is at (100, 100); red lies 0..10 from it, green 10..20.
  const turn_case cases[] = {
      {"unturned", 0, 1, {104, 100}, {115, 100}, {95, 100}},
      {"90 points up", 90, 1, {100, 96}, {100, 85}, {100, 115}},
      {"-90 points down", -90, 1, {100, 104}, {100, 115}, {100, 85}},
      {"180 points left", 180, 1, {96, 100}, {85, 100}, {115, 100}},
      {"mirrored points left", 0, -1, {96, 100}, {85, 100}, {115, 100}},
      {"mirrored and 90 points down", 90, -1, {100, 104}, {100, 115}, {100, 85}},
  };
  const picture_id pic = arrow();
  for (const turn_case& c : cases) {
    g_.begin_frame(background);
    g_.sprite(pic, 0, 100, 100, c.xscale, 1, c.angle);
    const SDL_Surface* s = shown();
    EXPECT_TRUE(looks(s, c.red.first, c.red.second, c_red)) << c.name;
    EXPECT_TRUE(looks(s, c.green.first, c.green.second, c_green)) << c.name;
    EXPECT_TRUE(looks(s, c.empty.first, c.empty.second, background)) << c.name;
  }
}

TEST_F(sdl_pixels, a_canvas_is_drawn_whole_or_by_a_part_clipped_to_it) {
  const canvas_id c = g_.canvas_create(40, 40);
  ASSERT_TRUE(g_.canvas_exists(c));
  g_.canvas_target(c);
  g_.rectangle(0, 0, 19, 39, false, c_red, 1);
  g_.rectangle(20, 0, 39, 39, false, c_blue, 1);
  g_.canvas_reset();
  g_.canvas_draw(c, 10, 100);
  // The arguments are the source corner, the size and then the position. This takes the blue right
  // half, columns 20 to 39, to 200 to 219.
  g_.canvas_draw_part(c, 20, 0, 20, 40, 200, 100);
  // Clipping drops the missing columns without moving the rest: the source's column 0 still lands
  // at 105. Red columns 0 to 19 fill 105 to 124, and blue columns 20 to 24 fill 125 to 129.
  g_.canvas_draw_part(c, -5, 0, 30, 10, 100, 10);  // 5 columns cut off on the left
  const SDL_Surface* s = shown();
  EXPECT_TRUE(looks(s, 10, 100, c_red));
  EXPECT_TRUE(looks(s, 49, 139, c_blue));
  EXPECT_TRUE(looks(s, 50, 120, background));
  EXPECT_TRUE(looks(s, 200, 100, c_blue));
  EXPECT_TRUE(looks(s, 219, 139, c_blue));
  EXPECT_TRUE(looks(s, 199, 120, background));
  EXPECT_TRUE(looks(s, 220, 120, background));
  EXPECT_TRUE(looks(s, 210, 140, background));
  EXPECT_TRUE(looks(s, 104, 15, background));
  EXPECT_TRUE(looks(s, 105, 15, c_red));
  EXPECT_TRUE(looks(s, 124, 15, c_red));
  EXPECT_TRUE(looks(s, 125, 15, c_blue));
  EXPECT_TRUE(looks(s, 129, 19, c_blue));
  EXPECT_TRUE(looks(s, 130, 15, background));
  EXPECT_TRUE(looks(s, 110, 9, background));
  EXPECT_TRUE(looks(s, 110, 20, background));
}

TEST_F(sdl_pixels, a_copy_replacing_the_whole_view_leaves_only_the_bars_to_the_clear) {
  struct cover_case {
    const char* what;
    int canvas_w;  // the canvas is copied to the view's top-left corner
    bool replace;
  };
  // A view half the surface's width stands between two bars, 80 pixels each.
  const cover_case cases[] = {{"the whole view replaced", 160, true},
                              {"part of the view replaced", 120, true},
                              {"the whole view blended", 160, false}};
  for (const cover_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Red left on every pixel by the frame before, bars included.
    g_.set_logical_size(320, 240);
    // Any red found later is a pixel that the second frame failed to clear.
    g_.begin_frame(c_red);
    shown();
    g_.set_logical_size(160, 240);
    g_.begin_frame(c_black);
    const canvas_id cv = g_.canvas_create(c.canvas_w, 240);
    g_.canvas_target(cv);
    // Half alpha is what tells the two modes apart: a replacing copy writes the green at full
    // strength, a blend over black gives 255 times a half, about 128.
    g_.canvas_clear(c_green, 0.5);
    g_.canvas_reset();
    g_.set_blend(c.replace ? blend_mode::replace : blend_mode::normal);
    g_.canvas_draw(cv, 0, 0);
    // The blend mode is state that would carry over into the next case, so it goes back to normal.
    g_.set_blend(blend_mode::normal);
    const SDL_Surface* s = shown();
    // Replaced, the canvas's own half-clear green stands; blended, it mixes with the black.
    const colour copied = c.replace ? c_green : colour{0, 128, 0};
    for (const auto& [x, y] : points{{80, 0}, {80, 239}, {80 + c.canvas_w - 1, 120}})
      EXPECT_TRUE(looks(s, x, y, copied)) << x << ", " << y;
    // The outer and inner edges of both bars, which the canvas does not reach.
    for (const auto& [x, y] : points{{0, 0}, {79, 120}, {240, 120}, {319, 239}})
      EXPECT_TRUE(looks(s, x, y, c_black)) << x << ", " << y;
    if (c.canvas_w < 160) {
      // The first column past the narrower canvas, 80 + 120 = 200, has to show the black of the
      // clear and not the red of the frame before.
      EXPECT_TRUE(looks(s, 80 + c.canvas_w, 120, c_black));
    }
    g_.canvas_free(cv);
  }
}

TEST_F(sdl_pixels, drawing_inside_a_canvas_ignores_the_offset_and_gets_it_back_after) {
  const canvas_id c = g_.canvas_create(10, 10);
  g_.set_offset(30, 40);
  // Making the canvas the target saves the offset (30, 40) and starts again from zero, so the
  // green square lands in the canvas's own corner.
  g_.canvas_target(c);
  g_.rectangle(0, 0, 1, 1, false, c_green, 1);
  g_.canvas_reset();
  g_.rectangle(0, 0, 1, 1, false, c_red, 1);
  // The restored offset moves the canvas as well: drawn at (100, 0), it appears at (130, 40).
  g_.canvas_draw(c, 100, 0);
  const SDL_Surface* s = shown();
  EXPECT_TRUE(looks(s, 30, 40, c_red));
  EXPECT_TRUE(looks(s, 130, 40, c_green));
  EXPECT_TRUE(looks(s, 132, 42, background));  // the rest of the canvas is transparent
}

TEST_F(sdl_pixels, a_freed_or_lost_target_sends_drawing_back_to_the_screen) {
  const canvas_id a = g_.canvas_create(10, 10);
  const canvas_id b = g_.canvas_create(10, 10);
  g_.canvas_target(a);
  g_.canvas_target(b);
  // b is the target, but it was entered from a, so freeing a leaves both and the red rectangle
  // goes to the screen.
  g_.canvas_free(a);
  g_.rectangle(0, 0, 3, 3, false, c_red, 1);
  // b outlived the freeing of a and can be targeted again, which gives canvases_lost a target to
  // leave.
  g_.canvas_target(b);
  g_.canvases_lost();
  g_.rectangle(10, 0, 13, 3, false, c_blue, 1);
  g_.canvas_draw(b, 50, 50);  // gone: draws nothing
  const SDL_Surface* s = shown();
  EXPECT_TRUE(looks(s, 2, 2, c_red));
  EXPECT_TRUE(looks(s, 12, 2, c_blue));
  EXPECT_TRUE(looks(s, 50, 50, background));
}

TEST_F(sdl_pixels, a_canvas_keeps_its_own_size_when_the_screen_size_is_set_inside_it) {
  // The frame loop sets the screen size every frame, possibly while a canvas is the target.
  const canvas_id c = g_.canvas_create(40, 40);
  g_.canvas_target(c);
  g_.set_logical_size(320, 240);
  // Reaches the canvas's last row and column. Had the screen's size been applied to the canvas,
  // the square would come out scaled and the corners tested below would miss.
  g_.rectangle(0, 0, 39, 39, false, c_green, 1);
  g_.canvas_reset();
  g_.canvas_draw(c, 100, 100);
  const SDL_Surface* s = shown();
  EXPECT_TRUE(looks(s, 100, 100, c_green));
  EXPECT_TRUE(looks(s, 139, 139, c_green));
  EXPECT_TRUE(looks(s, 140, 120, background));
}

// The box of pixels that differ from the background.
struct lit_box {
  // The limits start inside out, so the first pixel found sets all four. With nothing lit, count
  // stays 0 and the limits mean nothing, which is why callers check count first.
  int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
  int right = -1, bottom = -1;
  int count = 0;
};

lit_box lit_pixels(const SDL_Surface* s) {
  lit_box box;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      // No tolerance: the faintest edge of a glyph counts as lit, so the box is not drawn too
      // small.
      if (looks(s, x, y, background, 0)) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
      ++box.count;
    }
  }
  return box;
}

TEST_F(sdl_pixels, text_is_drawn_inside_its_measured_box_in_the_state_colour) {
  // Without a font there would be nothing to measure, and the later checks would fail for a
  // misleading reason.
  ASSERT_TRUE(real_.fonts().loaded(font_role::menu)) << "no font file could be opened";
  const std::string s = "Voltmender";
  g_.set_font(font_role::menu);
  g_.set_colour(c_red);
  const double w = g_.text_width(s);
  const int skip = real_.fonts().line_skip(font_role::menu);
  int tw = 0, th = 0;
  ASSERT_EQ(TTF_SizeUTF8(real_.fonts().font(font_role::menu), s.c_str(), &tw, &th), 0);
  EXPECT_EQ(w, tw);
  // The hashes make three lines, "ab", the word and an empty one, and the widest sets the width.
  EXPECT_EQ(g_.text_width("ab#" + s + "#"), w);  // the widest line counts
  EXPECT_EQ(g_.text_height(s), skip);
  // Height counts lines, the empty one after the last hash included.
  EXPECT_EQ(g_.text_height("a#" + s + "#"), 3 * skip);

  g_.text(20, 20, s);
  const SDL_Surface* shot = shown();
  const lit_box box = lit_pixels(shot);
  ASSERT_GT(box.count, 50);
  // One pixel of slack on the near sides, for a glyph that reaches slightly past its box.
  EXPECT_GE(box.left, 19);
  EXPECT_LE(box.right, 20 + tw);
  EXPECT_GT(box.right - box.left, tw * 3 / 4);  // the whole word, not one letter
  EXPECT_GE(box.top, 19);
  EXPECT_LE(box.bottom, 20 + skip);
  // Every pixel lies between the background and full red: the glyphs' edges only mix the two.
  int full = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const rgba p = pixel_at(shot, x, y);
      // The share of red is worked out from the red channel: 10 gives 0 and 255 gives 1. Pure red
      // has no green or blue, so both must fall by that same share; at a half, green is 10 and
      // blue is 15. A wrong tint or a dark fringe would break this.
      const double t = (p.r - background.r) / double(255 - background.r);
      ASSERT_NEAR(p.g, background.g * (1 - t), 3) << "(" << x << ", " << y << ")";
      ASSERT_NEAR(p.b, background.b * (1 - t), 3) << "(" << x << ", " << y << ")";
      if (p.r >= 250) ++full;
    }
  }
  // Thin edges alone could pass the mixing check, so some pixels have to reach nearly full red.
  EXPECT_GT(full, 20);
}

TEST_F(sdl_pixels, aligned_text_ends_at_its_anchor) {
  const std::string s = "Mirror#beam";
  g_.set_font(font_role::medium_menu);
  g_.set_halign(halign::right);
  // With bottom alignment the anchor is the foot of the whole block, not of its first line, so
  // both lines stand above y = 200.
  g_.set_valign(valign::bottom);
  const double w = g_.text_width(s);
  const double h = g_.text_height(s);
  g_.text(300, 200, s);
  const lit_box box = lit_pixels(shown());
  ASSERT_GT(box.count, 20);
  EXPECT_LE(box.right, 300);
  // The box is as wide as the widest line, so measuring and drawing must agree on the width for
  // the left edge to hold.
  EXPECT_GE(box.left, 300 - w - 1);
  EXPECT_LE(box.bottom, 200);
  EXPECT_GE(box.top, 200 - h - 1);
  EXPECT_LT(box.top, 200 - h / 2);  // two lines, the first above the middle
}

TEST_F(sdl_pixels, save_png_writes_what_is_on_the_target) {
  temp_folder dir;
  g_.rectangle(5, 5, 14, 14, false, c_red, 1);
  // Saved before the frame is presented, so save_png has to take in drawing that is still queued.
  ASSERT_TRUE(g_.save_png(dir.file("screen.png")));
  const canvas_id c = g_.canvas_create(16, 8);
  g_.canvas_target(c);
  g_.canvas_clear(c_blue, 1);
  // The canvas is the target now, so its 16x8 pixels are written and not the screen's.
  ASSERT_TRUE(g_.save_png(dir.file("canvas.png")));
  // The folder does not exist; the save reports false and does not create it.
  EXPECT_FALSE(g_.save_png(dir.file("missing/folder.png")));
  g_.canvas_reset();
  g_.rectangle(20, 5, 24, 9, false, c_green, 1);  // the screen still takes drawing after a save
  const SDL_Surface* after = shown();
  EXPECT_TRUE(looks(after, 22, 7, c_green));

  // A picture that failed to load comes back as null for the caller's ASSERT. In here EXPECT has
  // to do, since ASSERT can only be used in a function that returns nothing.
  auto load = [](const std::string& path) {
    owned_surface raw(IMG_Load(path.c_str()));
    EXPECT_NE(raw, nullptr) << IMG_GetError();
    return owned_surface(raw ? SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                             : nullptr);
  };
  const owned_surface screen = load(dir.file("screen.png"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 320);
  EXPECT_EQ(screen->h, 240);
  // PNG loses nothing, so the colours have to match exactly.
  EXPECT_TRUE(looks(screen.get(), 10, 10, c_red, 0));
  EXPECT_TRUE(looks(screen.get(), 0, 0, background, 0));
  const owned_surface canvas = load(dir.file("canvas.png"));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->w, 16);
  EXPECT_EQ(canvas->h, 8);
  EXPECT_TRUE(looks(canvas.get(), 15, 7, c_blue, 0));
}

TEST_F(sdl_pixels, a_frame_nobody_sees_draws_its_canvases_and_leaves_the_screen_alone) {
  const canvas_id c = g_.canvas_create(16, 16);
  // Skipping takes both settings: the feature switched on here and a picture that is not due, set
  // on the next line.
  g_.skip_unseen_frames(true);
  g_.set_picture_due(false);
  g_.begin_frame(c_blue);
  g_.rectangle(10, 10, 20, 20, false, c_red, 1);
  // Canvas drawing must go on in a skipped frame, because a later frame may show a canvas that is
  // not filled again.
  g_.canvas_target(c);
  g_.canvas_clear(c_green, 1);
  g_.canvas_reset();
  g_.canvas_draw(c, 100, 100);
  // The surface still holds the background of the frame that SetUp began.
  const SDL_Surface* unseen = shown();
  EXPECT_TRUE(looks(unseen, 15, 15, background));  // not even the frame's clear
  EXPECT_TRUE(looks(unseen, 105, 105, background));

  // The next frame's picture is due: it shows the canvas filled while nobody looked.
  g_.set_picture_due(true);
  g_.begin_frame(background);
  g_.canvas_draw(c, 100, 100);
  const SDL_Surface* seen = shown();
  EXPECT_TRUE(looks(seen, 105, 105, c_green));
  EXPECT_TRUE(looks(seen, 15, 15, background));
}

// -- a screen of more real pixels than the design has ---------------------------------------

TEST(sdl_paint_scale, follows_the_output_in_quarter_steps_from_one_to_four) {
  struct scale_case {
    double output, painted;
  };
  // Outputs below 1 are painted at 1 and those above 4 at 4; between them 1.1 gives 1 and 1.8
  // gives 1.75. Quarters are exact in a double, so the comparison needs no tolerance.
  for (const scale_case& c : {scale_case{0.5, 1},
                              {1, 1},
                              {1.1, 1},
                              {1.2656, 1.25},
                              {1.5, 1.5},
                              {1.8, 1.75},
                              {2, 2},
                              {3, 3},
                              {9, 4}}) {
    EXPECT_EQ(sdl_gfx::paint_scale_for(c.output), c.painted) << c.output;
  }
}

// The design's 320x240 on a surface of twice as many pixels each way, as a HiDPI window gives.
class sdl_pixels_2x : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_sdl_once(); }
  void SetUp() override {
    log_to_stderr(false);
    ASSERT_NE(surface_, nullptr);
    ASSERT_NE(real_.renderer(), nullptr);
    // The logical size is set before the frame begins, so the first picture is already painted for
    // two real pixels to a design pixel.
    g_.set_logical_size(320, 240);
    g_.begin_frame(background);
  }
  void TearDown() override { log_to_stderr(true); }
  const SDL_Surface* shown() {
    g_.present();
    return surface_.get();
  }

  owned_surface surface_ = make_surface(640, 480);
  sdl_gfx real_{surface_.get()};
  gfx& g_ = real_;
};

// 8x8, transparent but for a red column one design pixel wide at x = 3.
picture_id thin_column() {
  // One design pixel wide, so any smoothing or half-pixel shift at the larger scale shows beside
  // it.
  return test_picture("gfx_test.thin_column", 8, 8, 0, 0, 1,
                      [](image& im, int) { im.fill_rect(3, 0, 1, 8, c_red); });
}

TEST_F(sdl_pixels_2x, pictures_are_painted_at_twice_their_design_size_and_stay_sharp) {
  EXPECT_EQ(g_.picture_scale(), 2);
  const picture_id col = thin_column();
  // The texture is 8x8 design pixels at scale 2. For the two 4x4 frames below, the width is 2
  // frames x 4 x 2 = 16 and the height 8.
  EXPECT_EQ(real_.picture_texture_size(col), std::make_pair(16, 16));
  EXPECT_EQ(real_.picture_texture_size(two_frames()),
            std::make_pair(16, 8));  // frames side by side
  g_.sprite(col, 0, 100, 50);
  // The part starts at column 2, so the red column 3 lies one design pixel in, at 151, which is
  // the real pixels 302 and 303. Its four rows from 50 cover the real rows 100 to 107.
  g_.sprite_part(col, 0, 2, 4, 4, 4, 150, 50);  // the column's lower half, moved left by 2
  const SDL_Surface* s = shown();
  // The design pixel 103 is the real pixels 206 and 207, and nothing beside them is touched.
  for (const int y : {100, 107, 115}) {
    EXPECT_TRUE(looks(s, 205, y, background, 0));
    EXPECT_TRUE(looks(s, 206, y, c_red, 0));
    EXPECT_TRUE(looks(s, 207, y, c_red, 0));
    EXPECT_TRUE(looks(s, 208, y, background, 0));
  }
  EXPECT_TRUE(looks(s, 302, 100, c_red, 0));
  EXPECT_TRUE(looks(s, 303, 107, c_red, 0));
  EXPECT_TRUE(looks(s, 304, 100, background, 0));
  EXPECT_TRUE(looks(s, 301, 100, background, 0));
  EXPECT_TRUE(looks(s, 302, 108, background, 0));  // the part is 4 design pixels high

  // Back to one real pixel a design pixel: the pictures are painted again at their design size.
  g_.set_logical_size(640, 480);
  g_.begin_frame(background);
  // begin_frame has taken up the new logical size, so the scale follows from one frame to the
  // next, and the texture's size shows that the larger one was not kept.
  EXPECT_EQ(g_.picture_scale(), 1);
  EXPECT_EQ(real_.picture_texture_size(col), std::make_pair(8, 8));
}

TEST_F(sdl_pixels_2x, a_canvas_keeps_a_one_pixel_line_two_real_pixels_wide) {
  const canvas_id c = g_.canvas_create(20, 20);
  g_.canvas_target(c);
  // A line one pixel wide centred on 10.5 fills design row 10 exactly. Centred on 10 it would
  // straddle two rows.
  g_.line(0, 10.5, 20, 10.5, 1, c_green, c_green, 1);
  g_.canvas_reset();
  g_.canvas_draw(c, 100, 100);
  g_.canvas_draw_part(c, 5, 5, 10, 10, 200, 100);
  const SDL_Surface* s = shown();
  // Drawn at 100, the canvas puts design row 10 at 110, the real rows 220 and 221. The rows on
  // either side stay clear, so the canvas was kept at real resolution and not stretched from half
  // of it.
  for (const int x : {205, 230}) {
    EXPECT_TRUE(looks(s, x, 219, background, 0));
    EXPECT_TRUE(looks(s, x, 220, c_green, 0));
    EXPECT_TRUE(looks(s, x, 221, c_green, 0));
    EXPECT_TRUE(looks(s, x, 222, background, 0));
  }
  // The part from (5, 5): the line's design row 10 lands on design row 105.
  EXPECT_TRUE(looks(s, 405, 209, background, 0));
  EXPECT_TRUE(looks(s, 405, 210, c_green, 0));
  EXPECT_TRUE(looks(s, 405, 211, c_green, 0));
  EXPECT_TRUE(looks(s, 405, 212, background, 0));
  // The part's ten columns from 200 end at 209, real pixel 419, so 420 is the first one outside.
  EXPECT_TRUE(looks(s, 420, 210, background, 0));  // ten design pixels wide
}

TEST_F(sdl_pixels_2x, text_is_the_font_at_twice_its_size_drawn_texel_on_pixel) {
  ASSERT_TRUE(real_.fonts().loaded(font_role::medium_menu)) << "no font file could be opened";
  const std::string s = "Mirror";
  g_.set_font(font_role::medium_menu);
  g_.set_colour(c_red);
  const double design_w = g_.text_width(s);
  g_.text(20, 30, s);
  const SDL_Surface* shot = shown();

  // The reference is rendered straight with SDL_ttf at twice the point size, independent of the
  // drawing under test.
  TTF_Font* big = TTF_OpenFont(real_.fonts().file(font_role::medium_menu).c_str(),
                               2 * font_set::point_size(font_role::medium_menu));
  ASSERT_NE(big, nullptr);
  owned_surface glyphs(TTF_RenderUTF8_Blended(big, s.c_str(), {255, 255, 255, 255}));
  // The rendered surface does not depend on the font, so the font can go at once, ahead of any
  // ASSERT that would leave the test early.
  TTF_CloseFont(big);
  ASSERT_NE(glyphs, nullptr);
  // Hinting moves letters by small amounts from size to size, so twice the size is not exactly
  // twice the width.
  EXPECT_NEAR(glyphs->w / 2.0, design_w, 3);  // the design box, near enough
  owned_surface argb(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_NE(argb, nullptr);
  // Every texel of the big glyphs is one real pixel from (40, 60): red over the background by
  // the glyph's coverage.
  int covered = 0;
  for (int y = 0; y < argb->h; ++y) {
    for (int x = 0; x < argb->w; ++x) {
      // The reference was rendered in white, so the coverage sits in the alpha channel alone.
      const double a = pixel_at(argb.get(), x, y).a / 255.0;
      if (a > 0.99) ++covered;
      // Text at design (20, 30) starts at real (40, 60). Where coverage is 0 the formula gives the
      // background, so the empty texels are checked too.
      ASSERT_TRUE(looks(shot, 40 + x, 60 + y, merge_colour(background, c_red, a), 3))
          << "texel (" << x << ", " << y << ")";
    }
  }
  // Guards against a reference that came out blank, which would match an empty screen.
  EXPECT_GT(covered, 100);
}

// A lamp on the board, and its label fixed on the screen.
class lamp final : public entity {
 public:
  void draw(gfx& g) override { g.rectangle(x - 1, y - 1, x + 1, y + 1, false, c_red, 1); }
  void draw_gui(gfx& g) override { g.rectangle(50, 5, 52, 7, false, c_green, 1); }
};

TEST(sdl_harness, a_screenshot_shows_the_board_through_the_view_and_the_gui_on_top) {
  test::test_world game(pixels::real, 1, 64, 48);
  scene sc;
  sc.name = "boot";
  // The view's corner is at (100, 0) on the board and its size is that of the 64x48 window, so
  // board and screen differ by a plain shift of 100.
  sc.view0 = {true, true, 100, 0, 64, 48};
  game.w().add_scene(sc);
  game.w().start_scene("boot");
  // At (110, 20) on the board, the lamp appears at (10, 20) in the picture.
  game.w().create<lamp>(110, 20);
  const std::string path = game.save_file("shot.png");
  ASSERT_TRUE(game.screenshot(path));
  const owned_surface raw(IMG_Load(path.c_str()));
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  const owned_surface shot(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->w, 64);
  ASSERT_EQ(shot->h, 48);
  EXPECT_TRUE(looks(shot.get(), 10, 20, c_red, 0));
  // The label is drawn at 50 to 52 and stays there: the view's shift of 100 would have pushed it
  // off the picture.
  EXPECT_TRUE(looks(shot.get(), 51, 6, c_green, 0));
  EXPECT_TRUE(looks(shot.get(), 30, 30, c_black, 0));
}

// -- the canvas target stack, alike on both back-ends --------------------------------------

enum class backend_kind { recording, software };
// GoogleTest finds this by its name and uses it to print the parameter of a failing test.
void PrintTo(backend_kind k, std::ostream* os) {
  *os << (k == backend_kind::recording ? "recording" : "software");
}

struct backend {
  // Declared before g, so it outlives the renderer that draws into it. The recording back-end
  // leaves it null.
  owned_surface surface;
  std::unique_ptr<gfx> g;
};

backend make_backend(backend_kind k) {
  backend b;
  if (k == backend_kind::recording) {
    b.g = std::make_unique<recording_gfx>();
  } else {
    // The software back-end needs SDL, and this fixture has no suite-wide set-up that starts it.
    start_sdl_once();
    b.surface = make_surface(320, 240);
    b.g = std::make_unique<sdl_gfx>(b.surface.get());
  }
  // The same size for both, so that one set of expected numbers serves either back-end.
  b.g->set_logical_size(320, 240);
  return b;
}

class canvas_stack : public ::testing::TestWithParam<backend_kind> {
 protected:
  void SetUp() override {
    log_to_stderr(false);
    // Captured so that tests can look at the messages; the capture is emptied first, as earlier
    // tests may have left lines in it.
    log_capture(true);
    log_clear_captured();
  }
  void TearDown() override {
    log_capture(false);
    log_clear_captured();
    log_to_stderr(true);
  }
  // The offset and the target's size together tell where drawing goes: (320, 240) means the
  // screen, since the canvases in these tests are smaller.
  void expect_at(double ox, double oy, int w, int h) {
    EXPECT_EQ(g.offset_x(), ox);
    EXPECT_EQ(g.offset_y(), oy);
    EXPECT_EQ(g.target_width(), w);
    EXPECT_EQ(g.target_height(), h);
  }
  backend b = make_backend(GetParam());
  // Bound to the back-end that b owns, so b has to come first.
  gfx& g = *b.g;
};

TEST_P(canvas_stack, targets_nest_and_each_reset_restores_the_offset_before_it) {
  g.set_offset(10, 20);
  const canvas_id a = g.canvas_create(40, 30);
  const canvas_id c = g.canvas_create(16, 8);
  g.canvas_target(a);
  expect_at(0, 0, 40, 30);
  // An offset set inside a canvas belongs to that canvas: entering the next one saves (3, 4), and
  // the reset brings it back.
  g.set_offset(3, 4);
  g.canvas_target(c);
  expect_at(0, 0, 16, 8);
  g.canvas_reset();
  expect_at(3, 4, 40, 30);
  g.canvas_reset();
  expect_at(10, 20, 320, 240);
  // There is nothing left to leave, so a reset too many must not touch the offset.
  g.canvas_reset();  // already on the screen
  expect_at(10, 20, 320, 240);
}

TEST_P(canvas_stack, freeing_a_target_leaves_it_and_every_target_above_it) {
  g.set_offset(7, 8);
  const canvas_id a = g.canvas_create(40, 30);
  const canvas_id c = g.canvas_create(16, 8);
  const canvas_id other = g.canvas_create(5, 5);
  g.canvas_target(a);
  g.set_offset(1, 2);
  g.canvas_target(c);
  g.canvas_free(a);
  EXPECT_FALSE(g.canvas_exists(a));
  EXPECT_TRUE(g.canvas_exists(c));
  // The offset is the (7, 8) saved when a was entered, not the (1, 2) saved for c, since drawing
  // falls all the way back to the screen.
  expect_at(7, 8, 320, 240);

  g.canvas_target(c);
  g.canvas_free(other);  // not a target: drawing stays where it was
  expect_at(0, 0, 16, 8);
  g.canvas_free(c);
  expect_at(7, 8, 320, 240);
  g.canvas_free(c);  // twice, and ids never handed out, are harmless
  g.canvas_free(no_canvas);
  g.canvas_free(1000);
  expect_at(7, 8, 320, 240);
}

TEST_P(canvas_stack, lost_canvases_all_go_and_drawing_returns_to_the_screen) {
  g.set_offset(5, 6);
  const canvas_id a = g.canvas_create(40, 30);
  const canvas_id c = g.canvas_create(16, 8);
  g.canvas_target(a);
  g.canvas_target(c);
  g.canvases_lost();
  EXPECT_FALSE(g.canvas_exists(a));
  EXPECT_FALSE(g.canvas_exists(c));
  expect_at(5, 6, 320, 240);
  const canvas_id fresh = g.canvas_create(4, 4);
  EXPECT_TRUE(g.canvas_exists(fresh));
  // A new canvas must not take over a lost one's id, or code still holding the old id would draw
  // on the wrong canvas.
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, c);
  g.canvases_lost();  // with nothing targeted, the offset stays
  expect_at(5, 6, 320, 240);
}

TEST_P(canvas_stack, ids_are_never_handed_out_twice) {
  std::vector<canvas_id> seen;
  for (int i = 0; i < 4; ++i) {
    const canvas_id id = g.canvas_create(8, 8);
    ASSERT_NE(id, no_canvas);
    EXPECT_GE(id, 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << id;
    seen.push_back(id);
    // Freed before the next is made, the moment at which a table that reuses its slots would hand
    // the same id out again.
    g.canvas_free(id);
    EXPECT_FALSE(g.canvas_exists(id));
  }
}

TEST_P(canvas_stack, a_canvas_that_does_not_exist_is_not_made_the_target) {
  const canvas_id gone = g.canvas_create(8, 8);
  g.canvas_free(gone);
  g.set_offset(3, 3);
  // A freed id and the id that stands for no canvas are both refused with a message, and the
  // offset stays because nothing was entered.
  g.canvas_target(gone);
  g.canvas_target(no_canvas);
  expect_at(3, 3, 320, 240);
  const auto& lines = log_captured();
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& l) { return l.find("does not exist") != std::string::npos; }),
            2);
}

TEST_P(canvas_stack, tiny_canvases_are_made_one_pixel) {
  // Zero and negative sizes are raised to 1 and logged. The caller still gets a canvas that can be
  // targeted, so it needs no failure path of its own.
  const canvas_id c = g.canvas_create(0, -3);
  ASSERT_TRUE(g.canvas_exists(c));
  g.canvas_target(c);
  expect_at(0, 0, 1, 1);
  EXPECT_FALSE(log_captured().empty());
}

TEST_P(canvas_stack, a_new_frame_draws_on_the_screen_whatever_was_left_targeted) {
  const canvas_id c = g.canvas_create(16, 8);
  g.set_offset(9, 9);
  g.canvas_target(c);
  // begin_frame leaves any target and sets the offset to zero. The (9, 9) saved on entering the
  // canvas is dropped too, so the reset after it cannot bring it back.
  g.begin_frame(c_black);
  expect_at(0, 0, 320, 240);
  g.canvas_reset();  // nothing left to leave
  expect_at(0, 0, 320, 240);
  EXPECT_TRUE(g.canvas_exists(c));
}

INSTANTIATE_TEST_SUITE_P(both_back_ends, canvas_stack,
                         ::testing::Values(backend_kind::recording, backend_kind::software),
                         [](const auto& info) {
                           // This becomes the ending of each test's name, which may hold only
                           // letters, digits and underscores.
                           return info.param == backend_kind::recording ? "recording" : "software";
                         });

// -- the recording back-end ---------------------------------------------------------------

TEST(recording_gfx, records_where_each_call_was_drawn_with_the_offset_added) {
  recording_gfx g;
  g.set_offset(100, 50);
  const canvas_id c = g.canvas_create(32, 32);
  // Recorded as the frame, the position with the offset added, the scales and the angle: 10 + 100
  // = 110 and 20 + 50 = 70.
  g.sprite(7, 1, 10, 20, 2, 3, 45, c_red, 0.5);
  g.canvas_target(c);
  g.line(1, 2, 3, 4, 5);
  g.primitive_begin(primitive_kind::triangle_fan);
  g.vertex(1, 1);
  g.canvas_reset();
  g.vertex(2, 2);  // the vertex knows its own offset; the primitive keeps its first target
  g.primitive_end();
  g.set_blend(blend_mode::additive);
  g.text(0, 0, "hi");

  const draw_record* sprite = g.last("sprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->args, (std::vector<double>{1, 110, 70, 2, 3, 45}));
  EXPECT_EQ(sprite->target, no_canvas);
  EXPECT_EQ(sprite->col, c_red);
  const draw_record* line = g.last("line");
  ASSERT_NE(line, nullptr);
  // Entering the canvas set the offset to zero, so the line's numbers are recorded as given.
  EXPECT_EQ(line->args, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(line->target, c);
  const draw_record* prim = g.last("primitive");
  ASSERT_NE(prim, nullptr);
  EXPECT_EQ(prim->target, c);
  ASSERT_EQ(prim->vertices.size(), 2u);
  EXPECT_EQ(prim->vertices[0].x, 1);
  // This vertex came after the reset, when the offset was back at 100, so 2 became 102; the first
  // one was given inside the canvas and stayed 1.
  EXPECT_EQ(prim->vertices[1].x, 102);
  const draw_record* text = g.last("text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->args, (std::vector<double>{100, 50}));
  EXPECT_EQ(text->state.blend, blend_mode::additive);
  // A reset is recorded with the canvas it left, not with the target it returned to.
  EXPECT_EQ(g.last("canvas_reset")->canvas, c);
  EXPECT_EQ(g.count("canvas_target"), 1);
}

TEST(recording_gfx, measures_text_with_the_same_fonts_as_the_screen) {
  // Measuring opens real fonts through SDL_ttf, so it must be started even though nothing is drawn
  // on a screen.
  start_sdl_once();
  recording_gfx g;
  const font_set& f = g.fonts();
  for (const font_role role : {font_role::menu, font_role::small_menu, font_role::title}) {
    g.set_font(role);
    // "Splitter" is the wider of the two lines in these fonts, so its width alone is the text's
    // width.
    EXPECT_EQ(g.text_width("Beam#Splitter"), f.line_width(role, "Splitter"));
    EXPECT_EQ(g.text_height("Beam#Splitter"), 2 * f.line_skip(role));
    // An empty text is one empty line: it has a line's height and no width.
    EXPECT_EQ(g.text_height(""), f.line_skip(role));
    EXPECT_EQ(g.text_width(""), 0);
  }
}

}  // namespace
}  // namespace vm
