// The drawing kit draws the shapes it promises and leaves the drawing state its callers rely on.
#include "ui/draw_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/numbers.h"
#include "ui/frame.h"
#include "ui_fixture.h"

namespace vm::game::test_ui {
namespace {

// Checks drawing code by recording it instead of looking at pixels. A test sets some drawing
// state, calls the kit through g(), then reads rec(), where each record keeps the operation, its
// arguments and the state in force when it was drawn. What a call leaves behind is read from
// g().state() afterwards, or from the next thing drawn. Records stand in drawing order, so a later
// one lies on top, and several tests rely on that. The parameterised fixtures further down add a
// table of cases to this same set-up.
class draw_kit_test : public ui_test {
 protected:
  gfx& g() { return game.graphics(); }
  void SetUp() override {
    ui_test::SetUp();
    // Must follow the base set-up: anything recorded there would upset the exact counts and the
    // checks on the first and last records.
    rec().clear();
  }
};

// -- text ----------------------------------------------------------------------------------------

TEST_F(draw_kit_test, outlined_text_is_eight_straight_black_copies_under_the_text) {
  // Left and top differ from the centred alignment the call leaves behind, so letters drawn after
  // an early switch to centre would be caught.
  g().set_halign(halign::left);
  g().set_valign(valign::top);
  text_sourronded(g(), 100, 50, "Volt", c_yellow);

  const auto texts = rec().of("text");
  ASSERT_EQ(texts.size(), 9u);
  // A set leaves the order of the copies free, yet still catches a repeated position, because the
  // set would then hold fewer than eight points.
  std::set<std::pair<double, double>> halo;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(texts[std::size_t(i)]->state.col, c_black);
    halo.insert({texts[std::size_t(i)]->args[0], texts[std::size_t(i)]->args[1]});
  }
  // One and two pixels out along each axis and none on the diagonals: x = 100 gives 98, 99, 101
  // and 102 at the unchanged y of 50.
  const std::set<std::pair<double, double>> straight{{98, 50},  {99, 50},  {101, 50}, {102, 50},
                                                     {100, 48}, {100, 49}, {100, 51}, {100, 52}};
  EXPECT_EQ(halo, straight);
  const draw_record* top = texts.back();
  EXPECT_EQ(top->state.col, c_yellow);
  EXPECT_EQ(top->args, (std::vector<double>{100, 50}));
  for (const draw_record* t : texts) {
    EXPECT_EQ(t->text, "Volt");
    EXPECT_EQ(t->state.h, halign::left) << "drawn with the alignment current at the call";
    EXPECT_EQ(t->state.v, valign::top);
  }
}

TEST_F(draw_kit_test, after_outlined_text_the_next_text_is_centred_both_ways_in_its_colour) {
  g().set_halign(halign::left);
  g().set_valign(valign::bottom);
  text_sourronded(g(), 10, 10, "first", c_red);
  // A plain text call that sets nothing itself, so its record shows exactly what the outlined text
  // left in force.
  g().text(200, 200, "second");
  const draw_record* next = rec().last("text");
  EXPECT_EQ(next->state.h, halign::center);
  EXPECT_EQ(next->state.v, valign::middle);
  EXPECT_EQ(next->state.col, c_red);
}

TEST_F(draw_kit_test, glow_ellipse_is_additive_around_the_point_and_restores_normal_blending) {
  g().set_font(font_role::title);
  g().set_halign(halign::left);  // the glow stays centred on the point whatever the alignment
  // Colour and alpha are treated differently by the call: this red has to survive it, while the
  // 0.4 below ends up as 1 and not as 0.4 again.
  g().set_colour(c_red);
  g().set_alpha(0.4);
  // Measured after the title font is set and before the glow is drawn, because the expected
  // ellipse is built from the text's size in the font current at the call.
  const double w = g().text_width("Quit?");
  const double h = g().text_height("Quit?");
  dtag_ellipse(g(), 500, 300, "Quit?", c_cyan, 0.2);

  ASSERT_EQ(rec().count("ellipse"), 1);
  const draw_record* e = rec().last("ellipse");
  ASSERT_EQ(e->args.size(), 4u);
  // The full text width plus 20 goes to each side of the point, and the full height above and
  // below, so the ellipse is twice the text's height and over twice its width.
  EXPECT_DOUBLE_EQ(e->args[0], 500 - w - 20);
  EXPECT_DOUBLE_EQ(e->args[1], 300 - h);
  EXPECT_DOUBLE_EQ(e->args[2], 500 + w + 20);
  EXPECT_DOUBLE_EQ(e->args[3], 300 + h);
  EXPECT_FALSE(e->outline);
  EXPECT_EQ(e->col, c_cyan) << "the given colour at the centre";
  EXPECT_EQ(e->col2, c_black) << "black at the rim adds nothing";
  EXPECT_EQ(e->state.blend, blend_mode::additive);
  EXPECT_DOUBLE_EQ(e->state.alpha, 0.2);
  EXPECT_EQ(g().state().blend, blend_mode::normal);
  EXPECT_DOUBLE_EQ(g().state().alpha, 1);
  EXPECT_EQ(g().state().col, c_red);
}

TEST_F(draw_kit_test, glow_text_is_the_glow_then_the_outlined_text) {
  g().set_halign(halign::left);
  // Additive blending is already on before the call, so finding normal blending on the text shows
  // that the glow step switched it back before the letters were drawn.
  g().set_blend(blend_mode::additive);
  draw_text_alpha_grad(g(), 40, 60, "Sure?", c_white, 0.2);
  // One ellipse and nine text records, the eight outline copies and the letters themselves, make
  // at least ten.
  ASSERT_GE(rec().records.size(), 10u);
  EXPECT_EQ(rec().records[0].op, "ellipse");
  EXPECT_EQ(rec().count("text"), 9);
  EXPECT_EQ(rec().last("text")->state.blend, blend_mode::normal);
  EXPECT_EQ(g().state().h, halign::center);
  EXPECT_EQ(g().state().v, valign::middle);
  EXPECT_EQ(g().state().col, c_white);
}

// -- the nine-piece frame
// --------------------------------------------------------------------------

struct frame_case {
  // Also becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* what;
  double w, h;
  // The width less two 48-pixel corners, rounded up to a whole pixel and never below zero: 200.5 -
  // 96 = 104.5 gives 105, and 60 - 96 gives 0.
  int top_edges;   // pixels the top edge covers, as many the bottom one
  int side_edges;  // pixels the left edge covers, as many the right one
  // True in the table only where both edge lengths are above zero; room in one direction alone
  // leaves no inside to fill.
  bool background;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct to be used in failure messages.
void PrintTo(const frame_case& c, std::ostream* os) {
  *os << std::boolalpha << c.what << ": " << c.w << " x " << c.h << ", top edges " << c.top_edges
      << ", side edges " << c.side_edges << ", background " << c.background;
}

class frame_pieces_test : public draw_kit_test, public ::testing::WithParamInterface<frame_case> {};

TEST_P(frame_pieces_test, edges_stretch_over_every_pixel_between_the_corners_which_draw_last) {
  const frame_case c = GetParam();
  const double x = 10, y = 20;
  // Neither value is the default, so the checks at the end prove that the frame resets blending
  // and alpha before its first piece and does not put the caller's values back.
  g().set_blend(blend_mode::additive);
  g().set_alpha(0.3);
  draw_frame(g(), x, y, c.w, c.h);

  // Expected positions follow these sizes, but the lengths in the case table are fixed numbers for
  // 48-pixel corners, so pieces of another size need new table values.
  const frame_metrics m = frame_piece_sizes();
  ASSERT_GT(m.tl_w, 0) << "the frame pieces are registered";
  EXPECT_TRUE(rec().of("sprite").size() == 4) << "only the corners are drawn unstretched";
  // Picks records by picture, which leaves the edges and the background free to come in any order
  // among themselves. The pointers refer to the recorder's own records, so nothing may clear it
  // while they are in use.
  const auto stretched_of = [&](picture_id p) {
    std::vector<const draw_record*> out;
    for (const draw_record* r : rec().of("sprite_stretched"))
      if (r->pic == p) out.push_back(r);
    return out;
  };
  // Each edge once, over the pixels between its corners (frame, x, y, w, h), or not at all.
  struct edge {
    const char* piece;
    int length;
    std::vector<double> args;
  };
  // In the roomy case the top edge starts at 10 + 48 = 58 and runs 104 pixels to 162, just where
  // the right corner begins. With a width of 200.5 it runs 105 to 163, half a pixel under the
  // corner at 162.5. The left edge takes its thickness from the top-left corner's width, the other
  // three from their own pictures.
  const std::vector<edge> edges{
      {art::frame_top, c.top_edges, {0, x + m.tl_w, y, double(c.top_edges), m.top_h}},
      {art::frame_bottom,
       c.top_edges,
       {0, x + m.tl_w, y + c.h - m.bottom_h, double(c.top_edges), m.bottom_h}},
      {art::frame_left, c.side_edges, {0, x, y + m.tl_h, m.tl_w, double(c.side_edges)}},
      {art::frame_right,
       c.side_edges,
       {0, x + c.w - m.right_w, y + m.tl_h, m.right_w, double(c.side_edges)}}};
  for (const edge& e : edges) {
    SCOPED_TRACE(e.piece);
    const auto drawn = stretched_of(pic(e.piece));
    ASSERT_EQ(drawn.size(), e.length > 0 ? 1u : 0u);
    if (e.length > 0) {
      EXPECT_EQ(drawn[0]->args, e.args);
    }
  }

  const auto stretched = stretched_of(pic(art::frame_background));
  if (c.background) {
    ASSERT_EQ(stretched.size(), 1u);
    // The background keeps the fractional size where the edges round up: a width of 200.5 gives
    // 104.5 here but 105 for the top edge.
    EXPECT_EQ(stretched[0]->args,
              (std::vector<double>{0, x + m.tl_w, y + m.tl_h, c.w - 2 * m.br_w, c.h - 2 * m.br_h}));
  } else {
    EXPECT_TRUE(stretched.empty()) << "a frame smaller than its corners has no inside";
  }

  // The corners come last, in their places, so they cover the edges' ends.
  const auto& all = rec().records;
  // Guards the unsigned subtraction below, which would wrap round to a huge index with fewer than
  // four records.
  ASSERT_GE(all.size(), 4u);
  const std::vector<std::pair<const char*, std::vector<double>>> corners{
      {art::frame_top_left, {x, y}},
      {art::frame_top_right, {x + c.w - m.tr_w, y}},
      {art::frame_bottom_left, {x, y + c.h - m.bl_h}},
      {art::frame_bottom_right, {x + c.w - m.br_w, y + c.h - m.br_h}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const draw_record& r = all[all.size() - 4 + i];
    EXPECT_EQ(r.pic, pic(corners[i].first));
    // A sprite record holds its position in arguments 1 and 2, while a text record's position
    // starts at argument 0.
    EXPECT_EQ(r.args[1], corners[i].second[0]);
    EXPECT_EQ(r.args[2], corners[i].second[1]);
  }
  for (const draw_record& r : all) {
    EXPECT_EQ(r.state.blend, blend_mode::normal);
    EXPECT_DOUBLE_EQ(r.state.alpha, 1);
  }
  EXPECT_EQ(g().state().blend, blend_mode::normal);
  EXPECT_DOUBLE_EQ(g().state().alpha, 1);
}

// The corners are 48 square and the edges 48 thick.
INSTANTIATE_TEST_SUITE_P(
    sizes, frame_pieces_test,
    ::testing::Values(frame_case{"roomy", 200, 150, 104, 54, true},
                      frame_case{"narrower_than_its_corners", 60, 150, 0, 54, false},
                      frame_case{"lower_than_its_corners", 200, 60, 104, 0, false},
                      frame_case{"exactly_its_corners", 96, 96, 0, 0, false},
                      frame_case{"one_pixel_between_the_corners", 97, 97, 1, 1, true},
                      // A copy at every pixel covered a part pixel at the end too.
                      frame_case{"part_pixels_long", 200.5, 150.25, 105, 55, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(draw_kit_test, frame_title_is_centred_on_the_top_edge_in_its_font_and_colour) {
  // The odd width shows the rounding: half of 301 is taken as 150, so the title is expected at x =
  // 190 and not 190.5.
  frame* f = create_frame(w(), 40, 70, 301, 200);
  EXPECT_EQ(f->width, 301);
  EXPECT_EQ(f->height, 200);
  f->title = "Workshop";
  f->title_col = c_cyan;
  f->title_vert_adj = -75;
  // Right and bottom are values the title must not be drawn with, so the frame has to set its own
  // alignment before lettering.
  g().set_halign(halign::right);
  g().set_valign(valign::bottom);
  f->draw(g());

  const auto texts = rec().of("text");
  ASSERT_EQ(texts.size(), 9u);
  const double top_h = frame_piece_sizes().top_h;
  // Half the top edge's height, then the title's own adjustment: with an edge 48 thick that is 70
  // + 24 - 75 = 19, above the frame's top at 70.
  EXPECT_EQ(texts.back()->args, (std::vector<double>{40 + 150, 70 + idiv(top_h, 2) - 75}));
  EXPECT_EQ(texts.back()->state.col, c_cyan);
  EXPECT_EQ(texts.back()->state.font, font_role::title);
  EXPECT_EQ(texts.back()->state.h, halign::center);
  EXPECT_EQ(texts.back()->state.v, valign::top);
  // The frame itself is under the title.
  const auto& all = rec().records;
  const auto last_piece =
      std::find_if(all.rbegin(), all.rend(), [](const draw_record& r) { return r.op == "sprite"; });
  const auto first_text =
      std::find_if(all.begin(), all.end(), [](const draw_record& r) { return r.op == "text"; });
  // Turns the reverse iterator into a forward index. If nine frame pieces are recorded first,
  // rend() is 9 steps from the last corner, giving index 8, and the first text has index 9.
  EXPECT_LT(all.rend() - last_piece - 1, first_text - all.begin());
}

TEST_F(draw_kit_test, frame_without_a_title_draws_no_text_and_leaves_font_and_alignment_alone) {
  frame* f = create_frame(w(), 0, 0, 300, 200);
  // A titled frame would leave the title font and centred alignment, so these values coming
  // through unchanged shows that the whole title step is skipped, not just the letters.
  g().set_font(font_role::small_menu);
  g().set_halign(halign::left);
  g().set_valign(valign::bottom);
  g().set_colour(c_green);
  f->draw(g());
  EXPECT_EQ(rec().count("text"), 0);
  EXPECT_EQ(g().state().font, font_role::small_menu);
  EXPECT_EQ(g().state().h, halign::left);
  EXPECT_EQ(g().state().v, valign::bottom);
  EXPECT_EQ(g().state().col, c_green);
}

// -- the chamfered box ----------------------------------------------------------------------------

std::vector<std::pair<double, double>> points_of(const draw_record& r) {
  std::vector<std::pair<double, double>> out;
  for (const recorded_vertex& v : r.vertices) out.push_back({v.x, v.y});
  return out;
}

// The box from (100, 200) to (400, 320) with its top-left and bottom-right corners cut by 27: 100
// + 27 = 127 and 320 - 27 = 293. The points run clockwise on screen, and the glow test pairs its
// offsets with them by index, so the order matters.
const std::vector<std::pair<double, double>> hex_100_200_400_320{
    {127, 200}, {400, 200}, {400, 293}, {373, 320}, {100, 320}, {100, 227}};

TEST_F(draw_kit_test, box_outline_is_one_closed_strip_in_the_current_colour_and_state_stays) {
  g().set_colour(c_green);
  g().set_alpha(0.6);
  draw_box_primitive(g(), 100, 200, 400, 320);
  ASSERT_EQ(rec().count("primitive"), 1);
  const draw_record* p = rec().last("primitive");
  EXPECT_EQ(p->kind, primitive_kind::line_strip);
  auto want = hex_100_200_400_320;
  // A line strip does not close itself; the first point must come again, making seven vertices for
  // six corners.
  want.push_back(want.front());
  EXPECT_EQ(points_of(*p), want);
  for (const recorded_vertex& v : p->vertices) {
    EXPECT_EQ(v.col, c_green);
    EXPECT_DOUBLE_EQ(v.alpha, 0.6);
  }
  EXPECT_EQ(g().state().col, c_green);
  EXPECT_DOUBLE_EQ(g().state().alpha, 0.6);
}

TEST_F(draw_kit_test, filled_box_covers_the_hexagon_in_the_current_colour) {
  g().set_colour(c_black);
  g().set_alpha(0.5);
  draw_box_filled(g(), 100, 200, 400, 320);
  const draw_record* p = rec().last("primitive");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, primitive_kind::triangle_fan);
  // Six points suffice here without repeating the first: the hexagon is convex, so a fan from its
  // first corner covers it.
  EXPECT_EQ(points_of(*p), hex_100_200_400_320);
  for (const recorded_vertex& v : p->vertices) {
    EXPECT_EQ(v.col, c_black);
    EXPECT_DOUBLE_EQ(v.alpha, 0.5);
  }
  EXPECT_EQ(g().state().col, c_black);
  EXPECT_DOUBLE_EQ(g().state().alpha, 0.5);
}

TEST_F(draw_kit_test, box_leaves_cyan_at_rest_and_white_when_selected) {
  // Red must not show up anywhere: the box picks its own colour and leaves it set, so whatever the
  // caller draws next takes cyan or white from it.
  g().set_colour(c_red);
  draw_box(g(), 100, 200, 400, 320, false);
  EXPECT_EQ(rec().count("primitive"), 1);
  EXPECT_EQ(rec().last("primitive")->vertices.front().col, c_cyan);
  EXPECT_EQ(g().state().col, c_cyan);

  // Without this the count of three below would include the outline from the unselected box.
  rec().clear();
  draw_box(g(), 100, 200, 400, 320, true);
  const auto prims = rec().of("primitive");
  ASSERT_EQ(prims.size(), 3u) << "two glow strips, then the outline";
  EXPECT_EQ(prims[0]->kind, primitive_kind::triangle_strip);
  EXPECT_EQ(prims[1]->kind, primitive_kind::triangle_strip);
  EXPECT_EQ(prims[2]->kind, primitive_kind::line_strip);
  EXPECT_EQ(prims[2]->vertices.front().col, c_white);
  EXPECT_EQ(g().state().col, c_white);
  EXPECT_EQ(g().state().blend, blend_mode::normal);
}

TEST_F(draw_kit_test, glow_strips_pair_the_outline_with_offsets_w_out_and_w_in) {
  draw_selected_box(g(), 100, 200, 400, 320, 9);  // d = 9 / 2 cut toward zero = 4
  const auto prims = rec().of("primitive");
  ASSERT_EQ(prims.size(), 2u);
  // Points move 9 out across the straight sides and 4 along them: (127, 200) becomes (123, 191),
  // and the inner strip mirrors it at (131, 209). The shift of 4 keeps the glow about as wide
  // beside the cut corners, where it comes to (9 + 4) / √2, roughly 9.2.
  const std::vector<std::pair<double, double>> outer{{123, 191}, {409, 191}, {409, 297},
                                                     {377, 329}, {91, 329},  {91, 223}};
  const std::vector<std::pair<double, double>> inner{{131, 209}, {391, 209}, {391, 289},
                                                     {369, 311}, {109, 311}, {109, 231}};
  for (std::size_t s = 0; s < 2; ++s) {
    const draw_record& strip = *prims[s];
    EXPECT_EQ(strip.kind, primitive_kind::triangle_strip);
    EXPECT_EQ(strip.state.blend, blend_mode::additive);
    ASSERT_EQ(strip.vertices.size(), 14u) << "six pairs and the first again";
    const auto& offsets = s == 0 ? outer : inner;
    // The seventh pair wraps round to the first through i % 6, which closes the ring.
    for (std::size_t i = 0; i < 7; ++i) {
      const recorded_vertex& on = strip.vertices[2 * i];
      const recorded_vertex& off = strip.vertices[2 * i + 1];
      EXPECT_EQ(std::make_pair(on.x, on.y), hex_100_200_400_320[i % 6]);
      EXPECT_EQ(std::make_pair(off.x, off.y), offsets[i % 6]);
      EXPECT_EQ(on.col, c_cyan);
      EXPECT_EQ(off.col, c_cyan);
      // Only the alpha changes across the strip, from half on the outline to nothing at the
      // offset, so the glow fades both outwards and inwards.
      EXPECT_DOUBLE_EQ(on.alpha, 0.5);
      EXPECT_DOUBLE_EQ(off.alpha, 0);
    }
  }
  EXPECT_EQ(g().state().blend, blend_mode::normal);
}

// -- pie sectors ----------------------------------------------------------------------------------

struct sector_case {
  const char* what;
  // In degrees, positive turning counterclockwise on screen and negative clockwise.
  double sweep;
  // A number used as a switch: above 0.5 draws the outline, anything else the filled shape.
  double outline;
  bool whole_circle;
  // A quarter arc has 91: the start angle twice, then one for each of the next 89 degrees. The fan
  // adds the centre and has 92.
  int vertices;  // of the primitive, when it is not a whole circle
};
void PrintTo(const sector_case& c, std::ostream* os) {
  *os << std::boolalpha << c.what << ": sweep " << c.sweep << ", outline " << c.outline
      << ", whole circle " << c.whole_circle << ", vertices " << c.vertices;
}

class circle_part_test : public draw_kit_test, public ::testing::WithParamInterface<sector_case> {};

TEST_P(circle_part_test, draws_a_whole_circle_or_a_fan_or_arc_of_one_vertex_a_degree) {
  const sector_case c = GetParam();
  g().set_colour(c_yellow);
  draw_circle_part(g(), 300, 200, 50, c.sweep, 90, c.outline);
  if (c.whole_circle) {
    EXPECT_EQ(rec().count("primitive"), 0);
    ASSERT_EQ(rec().count("circle"), 1);
    EXPECT_EQ(rec().last("circle")->args, (std::vector<double>{300, 200, 50}));
    EXPECT_EQ(rec().last("circle")->outline, c.outline > 0.5);
    // A whole circle records no primitive, so there is nothing for the checks below to look up.
    return;
  }
  EXPECT_EQ(rec().count("circle"), 0);
  ASSERT_EQ(rec().count("primitive"), 1);
  const draw_record* p = rec().last("primitive");
  EXPECT_EQ(p->kind, c.outline > 0.5 ? primitive_kind::line_strip : primitive_kind::triangle_fan);
  ASSERT_EQ(int(p->vertices.size()), c.vertices);
  // Index of the first rim vertex: 0 for an arc, 1 for a fan, whose first vertex is the centre.
  std::size_t rim = 0;
  if (c.outline <= 0.5) {
    EXPECT_EQ(std::make_pair(p->vertices[0].x, p->vertices[0].y), std::make_pair(300.0, 200.0));
    rim = 1;
  }
  // The start angle (straight up) has two rim vertices when anything is swept, one otherwise.
  for (std::size_t i = rim; i < std::min(rim + 2, p->vertices.size()); ++i) {
    // A tolerance is needed because the cosine of 90 degrees does not come out as exactly zero in
    // floating point.
    EXPECT_NEAR(p->vertices[i].x, 300, 1e-9);
    EXPECT_NEAR(p->vertices[i].y, 150, 1e-9);
  }
  EXPECT_EQ(g().state().col, c_yellow);
}

// The whole circles: 360 and beyond. Every other sweep takes its remainder after whole
// turns: 0 and -360 leave only the centre and one rim vertex, nothing to see.
INSTANTIATE_TEST_SUITE_P(sweeps, circle_part_test,
                         ::testing::Values(sector_case{"full_turn", 360, 0, true, 0},
                                           sector_case{"beyond_a_turn", 400, 0, true, 0},
                                           sector_case{"full_turn_outline", 360, 1, true, 0},
                                           sector_case{"quarter_fan", 90, 0, false, 92},
                                           sector_case{"quarter_arc", 90, 1, false, 91},
                                           sector_case{"clockwise_quarter", -90, 0, false, 92},
                                           sector_case{"no_sweep", 0, 0, false, 2},
                                           sector_case{"clockwise_full_turn", -360, 0, false, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(draw_kit_test, negative_sweep_opens_clockwise_and_ends_one_degree_short) {
  draw_circle_part(g(), 300, 200, 50, -90, 90, 0);
  const draw_record* p = rec().last("primitive");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->vertices.size(), 92u);
  // Clockwise from straight up runs to the right on screen.
  EXPECT_GT(p->vertices[3].x, 300);
  const recorded_vertex& last = p->vertices.back();
  // The last rim vertex is 89 steps from the start, 90 - 89 = 1 degree. The sine is subtracted
  // because y grows downwards on screen.
  EXPECT_NEAR(last.x, 300 + 50 * std::cos(deg_to_rad(1)), 1e-9);
  EXPECT_NEAR(last.y, 200 - 50 * std::sin(deg_to_rad(1)), 1e-9);

  // The pointer and reference above look into the recorded vertices, so their checks have to come
  // before this clear.
  rec().clear();
  draw_circle_part(g(), 300, 200, 50, 90, 90, 0);
  const recorded_vertex& ccw_last = rec().last("primitive")->vertices.back();
  // The same one-degree gap in the other direction: 90 + 89 = 179, not 180.
  EXPECT_NEAR(ccw_last.x, 300 + 50 * std::cos(deg_to_rad(179)), 1e-9);
  EXPECT_NEAR(ccw_last.y, 200 - 50 * std::sin(deg_to_rad(179)), 1e-9);
}

}  // namespace
}  // namespace vm::game::test_ui
