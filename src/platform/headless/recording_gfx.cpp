// The recording back-end: every call becomes a record, with the state it was made in.
#include "platform/headless/recording_gfx.h"

#include <algorithm>

#include "platform/log.h"

namespace vm {

// Turns each drawing call into a draw_record appended to records, which of, count and last then
// search by op. Outside primitives, a drawing call goes through add, which stamps the record with
// the current state, target and offset, and then fills in its own values with the offset added to
// its positions. A primitive is gathered in pending_ instead and reaches records only at
// primitive_end. Canvas targets are pushed and popped through canvases_, which keeps the offset of
// each push so that it can be put back on leaving.
recording_gfx::recording_gfx(std::shared_ptr<const font_set> fonts) : fonts_(std::move(fonts)) {}

// The pointers aim into records itself, so they hold only until the next recorded call or clear():
// growing the vector may move its elements.
std::vector<const draw_record*> recording_gfx::of(std::string_view op) const {
  std::vector<const draw_record*> out;
  for (const draw_record& r : records) {
    if (r.op == op) out.push_back(&r);
  }
  return out;
}

int recording_gfx::count(std::string_view op) const {
  return int(std::count_if(records.begin(), records.end(),
                           [op](const draw_record& r) { return r.op == op; }));
}

const draw_record* recording_gfx::last(std::string_view op) const {
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->op == op) return &*it;
  }
  return nullptr;
}

// The size of the screen, 1366 until set_logical_size changes it, counts only while no canvas is
// targeted.
int recording_gfx::target_width() const {
  const canvas_id t = canvases_.current_target();
  return t == no_canvas ? logical_w_ : canvases_.width(t);
}

int recording_gfx::target_height() const {
  const canvas_id t = canvases_.current_target();
  return t == no_canvas ? logical_h_ : canvases_.height(t);
}

void recording_gfx::set_logical_size(int w, int h) {
  logical_w_ = std::max(1, w);
  logical_h_ = std::max(1, h);
}

// The caller must fill in the returned reference before anything else is recorded, as another
// emplace_back may move the records. Target and offset are read at this moment, so a method that
// changes them decides by its order of calls whether the record shows the old or the new ones.
draw_record& recording_gfx::add(std::string op) {
  draw_record& r = records.emplace_back();
  r.op = std::move(op);
  r.state = state_;
  r.target = canvases_.current_target();
  r.off_x = off_x_;
  r.off_y = off_y_;
  return r;
}

// A frame starts on the screen with no offset, as on the real back-end, even when the last
// one left a canvas as the target.
void recording_gfx::begin_frame(colour clear) {
  ++frames_;
  // The offsets popped here are dropped, since the offset is zeroed next. Both steps come before
  // add, so the begin_frame record itself shows the screen and offset 0. The popped targets leave
  // no canvas_reset records.
  canvas_table::target left;
  while (canvases_.pop_target(left)) {
  }
  set_offset(0, 0);
  add("begin_frame").col = clear;
}

void recording_gfx::present() { add("present"); }

void recording_gfx::sprite(picture_id pic, double frame, double x, double y, double xscale,
                           double yscale, double angle, colour tint, double alpha) {
  draw_record& r = add("sprite");
  // Only the position takes the offset: with off_x_ at 10, an x of 5 is stored as 15, while the
  // scales stay as given.
  r.args = {frame, x + off_x_, y + off_y_, xscale, yscale, angle};
  r.pic = pic;
  r.col = tint;
  r.alpha = alpha;
}

void recording_gfx::sprite_stretched(picture_id pic, double frame, double x, double y, double w,
                                     double h, colour tint, double alpha) {
  draw_record& r = add("sprite_stretched");
  r.args = {frame, x + off_x_, y + off_y_, w, h};
  r.pic = pic;
  r.col = tint;
  r.alpha = alpha;
}

void recording_gfx::sprite_part(picture_id pic, double frame, double left, double top, double w,
                                double h, double x, double y, double xscale, double yscale,
                                colour tint, double alpha) {
  draw_record& r = add("sprite_part");
  // left, top, w and h pick an area of the picture, so only the destination x and y are shifted.
  r.args = {frame, left, top, w, h, x + off_x_, y + off_y_, xscale, yscale};
  r.pic = pic;
  r.col = tint;
  r.alpha = alpha;
}

void recording_gfx::line(double x1, double y1, double x2, double y2, double width, colour c1,
                         colour c2, double alpha) {
  draw_record& r = add("line");
  r.args = {x1 + off_x_, y1 + off_y_, x2 + off_x_, y2 + off_y_, width};
  r.col = c1;
  r.col2 = c2;
  r.alpha = alpha;
}

void recording_gfx::rectangle(double x1, double y1, double x2, double y2, bool outline, colour c,
                              double alpha) {
  draw_record& r = add("rectangle");
  r.args = {x1 + off_x_, y1 + off_y_, x2 + off_x_, y2 + off_y_};
  r.outline = outline;
  r.col = c;
  r.alpha = alpha;
}

void recording_gfx::round_rect(double x1, double y1, double x2, double y2, double radius,
                               bool outline, colour c, double alpha) {
  draw_record& r = add("round_rect");
  r.args = {x1 + off_x_, y1 + off_y_, x2 + off_x_, y2 + off_y_, radius};
  r.outline = outline;
  r.col = c;
  r.alpha = alpha;
}

void recording_gfx::circle(double x, double y, double rad, bool outline, colour centre, colour rim,
                           double alpha) {
  draw_record& r = add("circle");
  r.args = {x + off_x_, y + off_y_, rad};
  r.outline = outline;
  r.col = centre;
  r.col2 = rim;
  r.alpha = alpha;
}

void recording_gfx::ellipse(double x1, double y1, double x2, double y2, bool outline, colour centre,
                            colour rim, double alpha) {
  draw_record& r = add("ellipse");
  r.args = {x1 + off_x_, y1 + off_y_, x2 + off_x_, y2 + off_y_};
  r.outline = outline;
  r.col = centre;
  r.col2 = rim;
  r.alpha = alpha;
}

void recording_gfx::primitive_begin(primitive_kind kind) {
  if (in_primitive_) log_line("A primitive was begun inside another; the first is dropped");
  in_primitive_ = true;
  // Built by hand rather than with add, so that nothing enters records before the end. State,
  // target and offset are fixed here, and later changes to them do not alter these fields.
  pending_ = draw_record{};
  pending_.op = "primitive";
  pending_.kind = kind;
  pending_.state = state_;
  pending_.target = canvases_.current_target();
  pending_.off_x = off_x_;
  pending_.off_y = off_y_;
}

void recording_gfx::vertex(double x, double y, colour c, double alpha) {
  if (!in_primitive_) return;
  // Uses the offset in force now, which differs from the off_x and off_y in the record if it was
  // changed since primitive_begin.
  pending_.vertices.push_back({x + off_x_, y + off_y_, c, alpha});
}

void recording_gfx::primitive_end() {
  if (!in_primitive_) return;
  in_primitive_ = false;
  // The record takes its place by its end: calls recorded between begin and end stand before it.
  records.push_back(std::move(pending_));
  pending_ = draw_record{};
}

void recording_gfx::text(double x, double y, std::string_view s) {
  draw_record& r = add("text");
  r.args = {x + off_x_, y + off_y_};
  r.text = std::string(s);
  r.col = state_.col;
  r.alpha = state_.alpha;
}

void recording_gfx::text_transformed(double x, double y, std::string_view s, double xscale,
                                     double yscale, double angle) {
  draw_record& r = add("text_transformed");
  r.args = {x + off_x_, y + off_y_, xscale, yscale, angle};
  r.text = std::string(s);
  r.col = state_.col;
  r.alpha = state_.alpha;
}

// Measures with the font of the current state and leaves no record.
double recording_gfx::text_width(std::string_view s) const {
  return fonts_->text_width(state_.font, s);
}

double recording_gfx::text_height(std::string_view s) const {
  return fonts_->text_height(state_.font, s);
}

canvas_id recording_gfx::canvas_create(int w, int h) {
  // The record holds the raised size, not the one asked for: 0x50 is stored as 1 and 50.
  if (w < 1 || h < 1) {
    log_line("A canvas of " + std::to_string(w) + "x" + std::to_string(h) +
             " was asked for; it is made 1 pixel at least");
    w = std::max(1, w);
    h = std::max(1, h);
  }
  const canvas_id id = canvases_.create(w, h);
  draw_record& r = add("canvas_create");
  r.args = {double(w), double(h)};
  r.canvas = id;
  return id;
}

bool recording_gfx::canvas_exists(canvas_id id) const { return canvases_.exists(id); }

void recording_gfx::canvas_free(canvas_id id) {
  // Recorded before the free, so the target still shows what was drawn into at the call. An id is
  // not checked first, so an unknown one is recorded too.
  draw_record& r = add("canvas_free");
  r.canvas = id;
  canvas_table::target left;
  if (canvases_.free(id, left)) set_offset(left.saved_off_x, left.saved_off_y);
}

void recording_gfx::canvas_target(canvas_id id) {
  // A refused call leaves no record, and the target and offset stay as they were.
  if (!canvases_.exists(id)) {
    log_line("Drawing into canvas " + std::to_string(id) + " was asked for; it does not exist");
    return;
  }
  // Recorded before the push: target and offset are those being left, and canvas names the one
  // entered.
  draw_record& r = add("canvas_target");
  r.canvas = id;
  // The push must come before the offset is zeroed, because it saves the current one. An offset of
  // 30, 20 is kept here, drawing in the canvas starts from 0, 0, and canvas_reset brings 30, 20
  // back.
  canvases_.push_target(id, off_x_, off_y_);
  set_offset(0, 0);
}

void recording_gfx::canvas_reset() {
  canvas_table::target left;
  if (!canvases_.pop_target(left)) return;
  set_offset(left.saved_off_x, left.saved_off_y);
  // Recorded after the pop, so target and offset are those returned to, while canvas names the one
  // left.
  add("canvas_reset").canvas = left.id;
}

void recording_gfx::canvas_clear(colour c, double alpha) {
  draw_record& r = add("canvas_clear");
  r.col = c;
  r.alpha = alpha;
  // The call names no canvas, so the current target is stored; no_canvas means the screen was
  // cleared.
  r.canvas = canvases_.current_target();
}

void recording_gfx::canvas_draw(canvas_id id, double x, double y, double xscale, double yscale,
                                colour tint, double alpha) {
  draw_record& r = add("canvas_draw");
  r.args = {x + off_x_, y + off_y_, xscale, yscale};
  r.canvas = id;
  r.col = tint;
  r.alpha = alpha;
}

void recording_gfx::canvas_draw_part(canvas_id id, double left, double top, double w, double h,
                                     double x, double y, colour tint, double alpha) {
  draw_record& r = add("canvas_draw_part");
  r.args = {left, top, w, h, x + off_x_, y + off_y_};
  r.canvas = id;
  r.col = tint;
  r.alpha = alpha;
}

// Leaves no record; when lose_all returns true, the offset goes back to the one it hands over.
void recording_gfx::canvases_lost() {
  canvas_table::target left;
  if (canvases_.lose_all(left)) set_offset(left.saved_off_x, left.saved_off_y);
}

bool recording_gfx::save_png(const std::string& path) {
  add("save_png").text = path;
  return true;
}

}  // namespace vm
