// The drawing kit: outlined and glowing text, the nine-piece frame, the chamfered box, pie sectors.
#pragma once

#include <string_view>

#include "platform/gfx.h"

namespace vm::game {

// Colours with a fixed meaning on every screen (cyan, white, black, yellow and red are the
// platform's own).
inline constexpr colour c_grey_cyan = colour::hex(0x9EC0C0);
inline constexpr colour c_green{0, 255, 0};

// How far the chamfered box cuts its top-left and bottom-right corners.
inline constexpr double box_cut = 27;

// Depths of the UI, all in front of the board (its elements are at 100, the beam at 50).
// A dialog's own buttons go one layer in front of it; nothing of the UI is in front of
// the dialogs.
inline constexpr double depth_panel = -100;
inline constexpr double depth_control = -110;
inline constexpr double depth_dialog = -1000;

// Outlined text: eight black copies one and two pixels left, right, above and below (no
// diagonals), then the text in `col`, all with the alignment current at the call. Leaves
// the colour `col` and both alignments centred.
void text_sourronded(gfx& g, double x, double y, std::string_view text, colour col);

// The additive glow behind a text: an ellipse around (x, y), `col` at its centre fading to
// black at its rim, w + 20 wider and h taller than the text on each side. Centred on (x, y)
// whatever the alignment. Leaves normal blending and opacity 1.
void dtag_ellipse(gfx& g, double x, double y, std::string_view text, colour col, double alpha);

// Glow text: dtag_ellipse, then text_sourronded. Leaves what text_sourronded leaves.
void draw_text_alpha_grad(gfx& g, double x, double y, std::string_view text, colour col,
                          double alpha);

// The sizes of the nine frame pieces, as the frame's layout uses them.
struct frame_metrics {
  double tl_w = 0, tl_h = 0;  // top-left corner
  double tr_w = 0;            // top-right corner
  double bl_h = 0;            // bottom-left corner
  double br_w = 0, br_h = 0;  // bottom-right corner
  double top_h = 0;           // top edge
  double bottom_h = 0;        // bottom edge
  double right_w = 0;         // right edge
};
frame_metrics frame_piece_sizes();

// The nine-piece frame over the rectangle from (x, y), w wide and h high: the background
// stretched over the inside, the one-pixel edges stretched along the sides, the corners last. A
// frame too small for its corners gets no background (it would be turned inside out) and no edges
// along the short side; its corners still draw. Leaves normal blending and opacity 1.
void draw_frame(gfx& g, double x, double y, double w, double h);

// The chamfered box: the hexagon through (x1 + 27, y1), (x2, y1), (x2, y2 - 27),
// (x2 - 27, y2), (x1, y2), (x1, y1 + 27).
// Its outline in one-pixel lines, in the current colour and opacity; the state is unchanged.
void draw_box_primitive(gfx& g, double x1, double y1, double x2, double y2);
// Glow bands w wide inside and outside the outline, cyan at opacity 0.5 on the outline
// fading to nothing at their far sides, added to what is below. Leaves normal blending.
void draw_selected_box(gfx& g, double x1, double y1, double x2, double y2, double w);
// The outline in cyan, or, when selected, the glow bands (8 wide) and the outline in white.
// Leaves the colour cyan or white.
void draw_box(gfx& g, double x1, double y1, double x2, double y2, bool selected);
// The hexagon filled with the current colour and opacity; the state is unchanged.
void draw_box_filled(gfx& g, double x1, double y1, double x2, double y2);

// A pie sector (outline 0) or an arc (outline 1) of radius r around (x, y), from `start`
// degrees through `sweep` degrees (negative runs clockwise), one rim vertex a degree. A
// sweep of 360 or more is a whole circle; otherwise only the sweep's remainder after whole
// turns counts, so -360 draws nothing visible. The state is unchanged.
void draw_circle_part(gfx& g, double x, double y, double r, double sweep, double start,
                      double outline);

}  // namespace vm::game
