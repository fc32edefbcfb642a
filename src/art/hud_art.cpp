// The HUD's frame round the board and the pulse of its heartbeat channel.
#include "art/hud_art.h"

#include <cmath>
#include <utility>
#include <vector>

#include "art/shapes.h"
#include "platform/art.h"

namespace vm::art {
namespace {

constexpr colour heart_green{60, 255, 120};

// The frame's coordinates are the design space shifted 170 px left.
constexpr double board_x0 = 32, board_y0 = 96, board_x1 = 992, board_y1 = 672;
constexpr double meter_x0 = 2, meter_x1 = 22, meter_y0 = 75, meter_y1 = 637;
// Mirroring about x = 1023 / 2 carries the left meter strip onto the right one exactly.
constexpr double mirror2 = 1023;
constexpr point clock_c{511, 727};
constexpr double clock_hole = 38;
constexpr double score_x0 = 633, score_y0 = 723, score_x1 = 893, score_y1 = 757;
constexpr double pulse_y = 742;
constexpr double channel_y0 = 731, channel_y1 = 753;
constexpr double channel_left_x0 = 130, channel_left_x1 = 456;
constexpr double channel_right_x0 = 566, channel_right_x1 = 621;
constexpr double top_icon_x[3] = {253, 378, 638};
constexpr double top_number_x[3] = {313, 433, 698};
// The pause button's centre (the HUD centre less 2) and the radius its picture covers.
constexpr point pause_c{511, 35};
constexpr double pause_clear = 34;
constexpr point lamp_left{29, 50};
constexpr point lamp_right{991, 50};

field left_and_right(const field& left) { return unite({left, mirrored(left, mirror2)}); }

field hud_clear_f() {
  return unite({rect_f(board_x0, board_y0, board_x1, board_y1),
                left_and_right(rect_f(meter_x0, meter_y0, meter_x1, meter_y1)),
                circle_f(clock_c.x, clock_c.y, clock_hole),
                rect_f(score_x0, score_y0, score_x1, score_y1),
                rect_f(channel_left_x0, channel_y0, channel_left_x1, channel_y1),
                rect_f(channel_right_x0, channel_y0, channel_right_x1, channel_y1)});
}

void paint_top_plate(image& img) {
  const field bar = polygon_f({{170, -4}, {856, -4}, {856, 22}, {826, 52}, {200, 52}, {170, 22}});
  const field rail = rect_f(58, -4, 966, 12, 3);
  const field cap =
      polygon_f({{-4, -4}, {80, -4}, {80, 60}, {52, 88}, {22, 88}, {22, 74}, {-4, 74}});
  const field top = unite({bar, rail, left_and_right(cap)});
  plate(img, top, colour{26, 36, 48}, 0, 88, 0.5);
  stroke(img, top, 0.8, 1.2, steel_rim, 0.8);
  // The lit trim under the plate and the caps.
  const field below = [](double, double y) { return 10 - y; };
  stroke(img, top, 2.2, 1.6, colour{110, 240, 255}, 0.9, below);
  edge_glow(img, top, 9, beam_cyan, 0.35, side::outside, below);
  for (double x = 96; x < 160; x += 16) rivet(img, x, 5, 1.8);
  for (double x = 866; x < 930; x += 16) rivet(img, x, 5, 1.8);
  for (const double x : {190.0, 836.0}) rivet(img, x, 14, 2.2);
  // Slots for the pack, robot and level readings: an icon socket and a number window each.
  for (int i = 0; i < 3; ++i) {
    const double ix = top_icon_x[i];
    const double nx = top_number_x[i];
    const field slot = rect_f(ix - 28, 7, nx + 30, 44, 8);
    fill(img, slot, [&](double x, double y, double d) {
      const colour c = merge_colour(colour{2, 6, 10}, colour{12, 22, 32}, clamp01((y - 8) / 36));
      return bevel(slot, c, x, y, d, 3, -0.5);
    });
    stroke(img, slot, -0.5, 1, colour{70, 200, 230}, 0.55);
    edge_glow(img, slot, 5, beam_cyan, 0.18, side::inside);
    img.ring(ix, 25.5, 16.5, 1, colour{50, 80, 100}, 0.9);
    img.line(ix + 22, 12, ix + 22, 39, 1, colour{40, 64, 82});
  }
  // The pause button is drawn over the plate's centre, so the chevrons flank it in the narrow
  // gaps it leaves beside the readings and the maker's bolt takes the wider gap on its right.
  for (const double s : {-1.0, 1.0}) {
    for (int k = 0; k < 2; ++k) {
      const double cx = pause_c.x + s * (pause_clear + 4 + 6 * k);
      polyline(img, {{cx - s * 2.5, 20}, {cx + s * 2.5, 25}, {cx - s * 2.5, 30}}, 1.6, beam_cyan,
               0.45 + 0.25 * k);
    }
  }
  const point e{584, 25};
  std::vector<point> hex;
  for (int i = 0; i < 6; ++i) hex.push_back(at_angle(e, 13, 30 + 60 * i));
  img.glow(e.x, e.y, 18, colour{0, 110, 150}, 0.45);
  img.fill_polygon(hex, colour{6, 16, 26});
  hex.push_back(hex.front());
  neon(img, hex, beam_cyan, 1.5, 5, 0.5);
  neon(img, {{e.x + 2, e.y - 8}, {e.x - 3, e.y + 1}, {e.x + 3, e.y - 1}, {e.x - 2, e.y + 8}}, amber,
       1.7, 5, 0.6);
  // Signal lights filling the plate's right wing.
  for (int k = 0; k < 5; ++k) {
    const double x = 752 + 13 * k;
    const double h = 6 + 4 * k;
    const bool lit = k < 4;
    img.fill_rect(x, 38 - h, 7, h, lit ? colour{70, 230, 255} : colour{20, 40, 52}, 0.95);
    if (lit) img.glow(x + 3.5, 38 - h / 2, 9, beam_cyan, 0.12);
  }
  paint_warning_lamp(img, lamp_left);
  paint_warning_lamp(img, lamp_right);
}

void paint_board_surround(image& img) {
  // The band between the meters and the board, and the meters' own thin tracks.
  const field band = cut(rect_f(22, 86, 1001, 680), rect_f(board_x0, board_y0, board_x1, board_y1));
  plate(img, band, colour{34, 46, 60}, 86, 680, 0.5, 2.5);
  const colour track{96, 196, 222};
  for (const bool right : {false, true}) {
    auto X = [right](double x0, double w) { return right ? mirror2 - x0 - w : x0; };
    img.fill_rect(X(1, 1), 74, 1, 564, track, 0.9);
    img.fill_rect(X(22, 1), 74, 1, 564, track, 0.9);
    img.fill_rect(X(1, 22), 74, 22, 1, track, 0.9);
    img.fill_rect(X(1, 22), 637, 22, 1, track, 0.9);
    // Notches every tenth of the meter's height, longer at the half.
    for (int k = 1; k < 10; ++k) {
      const double y = meter_y1 - (meter_y1 - meter_y0) * k / 10.0;
      const double len = k == 5 ? 6 : 3.5;
      img.fill_rect(X(23, len), y - 0.75, len, 1.5, k == 5 ? ice : colour{120, 150, 170}, 0.8);
    }
  }
  // The glowing line around the board, brighter at the corners.
  const field line = rect_f(board_x0 - 2.5, board_y0 - 2.5, board_x1 + 2.5, board_y1 + 2.5, 3);
  edge_glow(img, line, 11, beam_cyan, 0.5);
  stroke(img, line, 0, 2.2, colour{120, 246, 255});
  stroke(img, line, 0, 0.9, ice);
  const double bx[2] = {board_x0 - 5.5, board_x1 + 5.5};
  const double by[2] = {board_y0 - 5.5, board_y1 + 5.5};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const double x = bx[i], y = by[j];
      const double sx = i == 0 ? 1 : -1, sy = j == 0 ? 1 : -1;
      neon(img, {{x + sx * 52, y}, {x, y}, {x, y + sy * 52}}, beam_cyan, 2.6, 10, 0.55);
      img.fill_rect(x - 2.5, y - 2.5, 5, 5, c_white);
    }
  }
  // Centre marks above and below the board.
  const double mid = (board_x0 + board_x1) / 2;
  for (const double y : {board_y0 - 5.0, board_y1 + 5.0}) {
    const double s = y < board_y0 ? 1 : -1;  // pointing in at the board
    const field tri = polygon_f({{mid - 7, y - s * 3}, {mid + 7, y - s * 3}, {mid, y + s * 3}});
    fill(img, tri, ice);
    edge_glow(img, tri, 5, beam_cyan, 0.5, side::outside);
  }
}

void paint_bottom_bar(image& img) {
  const field solid = unite({rect_f(-10, 680, 1032, 800), circle_f(clock_c.x, clock_c.y, 49),
                             left_and_right(rect_f(-10, 637, 22, 700))});
  const field bar = cut(solid, hud_clear_f());
  plate(img, bar, colour{24, 34, 46}, 660, 768, 0.55);
  stroke(img, solid, 0.8, 1.2, steel_rim, 0.9);
  const field above = [](double, double y) { return y - 700; };
  stroke(img, solid, 2.4, 1.4, colour{90, 220, 245}, 0.7, above);
  // Mounts at both ends, where the rotate buttons sit when they are shown.
  for (const point m : {point{50, 718}, point{974, 718}}) {
    const field mount = circle_f(m.x, m.y, 40);
    fill(img, mount, [&](double x, double y, double d) {
      return bevel(mount, colour{10, 16, 22}, x, y, d, 3, -0.6);
    });
    for (int ring = 0; ring < 3; ++ring) {
      for (int k = 0; k < 6 + ring * 6; ++k) {
        const point p = at_angle(m, 9 + ring * 9.5, k * 360.0 / (6 + ring * 6) + ring * 15);
        img.fill_circle(p.x, p.y, 1.8, c_black, 0.9);
        img.fill_circle(p.x + 0.4, p.y + 0.6, 1, colour{60, 80, 96}, 0.7);
      }
    }
    img.ring(m.x, m.y, 38.5, 1, colour{70, 150, 180}, 0.6);
  }
  // The clock socket: a machined ring with a dial of ticks on its collar.
  const field socket = ring_f(clock_c.x, clock_c.y, 41, 3);
  plate(img, socket, colour{70, 92, 112}, clock_c.y - 44, clock_c.y + 44, 0.7, 2.5, 0.02);
  stroke(img, circle_f(clock_c.x, clock_c.y, clock_hole), -0.7, 1.4, colour{130, 248, 255});
  edge_glow(img, circle_f(clock_c.x, clock_c.y, 44), 7, beam_cyan, 0.35, side::outside,
            circle_f(clock_c.x, clock_c.y, 49));
  for (int k = 0; k < 24; ++k) {
    const double a = 90 - k * 15;
    const bool major = k % 6 == 0;
    const point p0 = at_angle(clock_c, 45.5, a);
    const point p1 = at_angle(clock_c, major ? 49 : 47.5, a);
    img.line(p0.x, p0.y, p1.x, p1.y, major ? 2 : 1.1, major ? ice : colour{110, 150, 176}, 0.9);
  }
  // The score window's bezel.
  const field score_hole = rect_f(score_x0, score_y0, score_x1, score_y1, 2);
  const field bezel =
      cut(rect_f(score_x0 - 7, score_y0 - 7, score_x1 + 7, score_y1 + 7, 7), score_hole);
  plate(img, bezel, colour{52, 68, 84}, score_y0 - 7, score_y1 + 7, 0.6, 2.5, 0.02);
  stroke(img, score_hole, -0.8, 1.6, colour{120, 246, 255});
  edge_glow(img, score_hole, 7, beam_cyan, 0.4, side::outside);
  for (const double x : {score_x0 - 3.5, score_x1 + 3.5}) {
    rivet(img, x, score_y0 - 2, 1.5);
    rivet(img, x, score_y1 + 2, 1.5);
  }
  // The heartbeat channel: a green-lit slot with a scale of ticks above it.
  for (const auto& [x0, x1] : {std::pair{channel_left_x0, channel_left_x1},
                               std::pair{channel_right_x0, channel_right_x1}}) {
    const field slot = rect_f(x0, channel_y0, x1, channel_y1, 3);
    stroke(img, slot, -0.8, 1.3, colour{90, 230, 150});
    edge_glow(img, slot, 6, heart_green, 0.28, side::outside);
    for (double x = x0 + 6; x < x1 - 3; x += 12) {
      const bool major = int(std::lround((x - x0 - 6) / 12)) % 4 == 0;
      img.line(x, channel_y0 - 5, x, channel_y0 - (major ? 10 : 7), 1, colour{70, 170, 110},
               major ? 0.8 : 0.5);
    }
    for (const double y : {channel_y0 - 2.0, channel_y1 + 2.0}) {
      img.fill_rect(x0 - 6, y - 0.5, 3, 1, heart_green, 0.7);
      img.fill_rect(x1 + 3, y - 0.5, 3, 1, heart_green, 0.7);
    }
  }
  // Arrow marks on the baseline's ends, pointing the way the pulses run.
  for (const double x : {channel_left_x0 - 14.0, channel_right_x1 + 10.0}) {
    fill(img, polygon_f({{x, pulse_y - 4}, {x + 5, pulse_y}, {x, pulse_y + 4}}), heart_green, 0.8);
  }
}

void paint_hud_frame(image& img, int) {
  paint_board_surround(img);
  paint_bottom_bar(img);
  paint_top_plate(img);
  punch(img, hud_clear_f());
}

void paint_heartbeat_pulse(image& img, int) {
  img.glow(12, 12, 12, heart_green, 0.8);
  img.glow(12, 12, 6.5, colour{160, 255, 190}, 0.9);
  img.fill_circle(12, 12, 3.4, colour{210, 255, 220});
  img.fill_circle(12, 12, 1.6, c_white);
}

}  // namespace

void paint_warning_lamp(image& img, point c) {
  const field socket = circle_f(c.x, c.y, 16);
  plate(img, socket, colour{54, 70, 86}, c.y - 16, c.y + 16, 0.6, 3);
  img.ring(c.x, c.y, 12.6, 1.2, colour{8, 12, 16});
  // Red glass, unlit: the controller adds its flickering light here while the beam overloads.
  fill(img, circle_f(c.x, c.y, 12), [c](double x, double y, double) {
    const double t = clamp01(mag(x - c.x + 3, y - c.y + 3) / 15);
    return merge_colour(colour{150, 26, 22}, colour{40, 6, 6}, t);
  });
  for (int i = -1; i <= 1; ++i)
    img.line(c.x - 9, c.y + 5 * i, c.x + 9, c.y + 5 * i, 0.8, c_black, 0.3);
  img.fill_circle(c.x - 4, c.y - 4.5, 3, c_white, 0.45);
  img.glow(c.x, c.y, 20, danger_red, 0.12);
}

std::array<picture_rect, 4> hud_frame_parts() {
  constexpr int w = 1022, h = 768;
  constexpr int x0 = int(board_x0), y0 = int(board_y0), x1 = int(board_x1), y1 = int(board_y1);
  return {{{0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}}};
}

void register_hud_art() {
  auto& reg = art_registry::get();
  reg.add_picture({"hud_frame", 1022, 768, 0, 0, 1, paint_hud_frame});
  reg.add_picture({"heartbeat_pulse", 24, 24, 12, 12, 1, paint_heartbeat_pulse});
}

}  // namespace vm::art
