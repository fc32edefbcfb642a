// Drawing through an SDL renderer: pictures as textures made on first use, shapes as
// triangles, text as cached line textures, canvases as target textures.
#include "platform/sdl/sdl_gfx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/log.h"
#include "platform/png_file.h"

namespace vm {
namespace {

// Draws pictures, shapes, text and canvases through an SDL renderer, taking design coordinates and
// adding the current offset. A sprite or text call passes drawing_seen, which carries out the
// postponed screen clear, then finds or makes a texture, sets its tint, blend and filter, and
// copies it. Shapes become vertices and indices that end in geometry. Textures are made at
// paint_scale_, so when follow_output_scale sees a new scale it drops them, canvases included.
// begin_frame has to come before a frame's drawing, and present ends the frame.
constexpr std::size_t text_cache_limit = 768;

SDL_BlendMode sdl_blend(blend_mode b) {
  switch (b) {
    case blend_mode::additive:
      return SDL_BLENDMODE_ADD;
    case blend_mode::replace:
      return SDL_BLENDMODE_NONE;
    // Leaves the switch instead of returning inside it, so a value outside the enumeration ends as
    // normal blending too.
    case blend_mode::normal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

Uint8 to_byte(double alpha) {
  // The negated test also catches NaN, which would otherwise reach lround. Between the limits the
  // result is rounded: 0.5 gives 127.5 and so 128.
  if (!(alpha > 0)) return 0;
  if (alpha >= 1) return 255;
  return Uint8(std::lround(alpha * 255));
}

// Grows with the radius, held between 12 and 96: a radius of 42 gives 25.2 and so 26 segments, 10
// would give 6 and is raised to 12, and 200 would give 120 and is cut to 96.
int segments_for(double r) { return std::clamp(int(std::ceil(r * 0.6)), 12, 96); }

}  // namespace

sdl_gfx::sdl_gfx(SDL_Window* window) {
  // SDL reads this hint when a texture is made, and "1" asks for linear filtering. choose_sampling
  // later sets the filter again for each copy.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Flat drawing tests no depth and no stencil: without those buffers a software rasteriser
  // has less to clear and keep each frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Canvases need a renderer that can draw into textures, so that is asked for together with
  // acceleration. If both attempts fail, renderer_ stays null, which the drawing calls test for.
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    log_line(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  init();
}

sdl_gfx::sdl_gfx(SDL_Surface* surface) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Draws straight into the caller's surface, which has to outlive this object. Its size becomes
  // the logical size, so the output scale works out as 1.
  renderer_ = SDL_CreateSoftwareRenderer(surface);
  if (surface) {
    logical_w_ = surface->w;
    logical_h_ = surface->h;
  }
  init();
}

void sdl_gfx::init() {
  // Set before the renderer is tested, so text can still be measured when there is none.
  fonts_ = font_set::shared();
  if (!renderer_) {
    log_line(std::string("Cannot make a renderer: ") + SDL_GetError());
    return;
  }
  SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  follow_output_scale();
}

double sdl_gfx::paint_scale_for(double output) {
  // The scale goes in quarter steps from 1 to 4, so a small change of window size often keeps the
  // textures: 1.6 gives round(6.4) / 4 = 1.5, 1.1 gives 1 and 5 gives 4. The negated test sends
  // NaN to 1 as well.
  if (!(output > 1)) return 1;
  return std::min(4.0, std::round(output * 4) / 4);
}

void sdl_gfx::follow_output_scale() {
  // Does nothing while a canvas is the target, because a new scale drops every canvas, the one
  // being drawn into included.
  if (!renderer_ || !canvases_.on_screen()) return;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  // The letterboxed view's scale, as SDL_RenderSetLogicalSize keeps it.
  screen_scale_ = std::min(double(ow) / logical_w_, double(oh) / logical_h_);
  // screen_scale_ keeps the exact ratio, which clear_around needs to find the bars, while textures
  // use the rounded one. An output of 1280x720 over a logical 640x480 gives min(2, 1.5) = 1.5 for
  // both.
  const double k = paint_scale_for(screen_scale_);
  if (k == paint_scale_) return;
  log_line("Output " + std::to_string(ow) + "x" + std::to_string(oh) + ": pictures and text at " +
           std::to_string(k).substr(0, 4) + "x");
  // All that was painted at the old scale goes together: source rectangles and text sizes are
  // worked out from paint_scale_, so old textures would be cut in the wrong places. At a scale of
  // 1 no scaled font set is made.
  paint_scale_ = k;
  flush_textures();
  painted_ahead_.clear();
  scaled_fonts_.reset();
  if (k != 1) scaled_fonts_ = std::make_unique<const font_set>(k);
  canvases_lost();
}

sdl_gfx::~sdl_gfx() {
  // The textures go before the renderer, since SDL_DestroyRenderer destroys those it still has and
  // the owning pointers would then free them a second time.
  pictures_.clear();
  text_cache_.clear();
  canvas_textures_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

int sdl_gfx::target_width() const {
  // Both target sizes are in design pixels. A canvas reports the size it was asked for, not that
  // of its texture, which is made at the paint scale.
  const canvas_id t = canvases_.current_target();
  return t == no_canvas ? logical_w_ : canvases_.width(t);
}

int sdl_gfx::target_height() const {
  const canvas_id t = canvases_.current_target();
  return t == no_canvas ? logical_h_ : canvases_.height(t);
}

void sdl_gfx::set_logical_size(int w, int h) {
  // At least 1, because follow_output_scale divides by both sizes.
  logical_w_ = std::max(1, w);
  logical_h_ = std::max(1, h);
  // The logical size belongs to the screen. SDL would apply it to the canvas being drawn
  // into (scaling everything drawn there), so the screen takes it when it is the target again.
  if (!renderer_ || !canvases_.on_screen()) return;
  SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  follow_output_scale();
}

void sdl_gfx::begin_frame(colour clear) {
  if (!renderer_) return;
  // Targets still pushed from the last frame are popped and their saved offsets thrown away, so a
  // canvas_target without its canvas_reset does not carry over into this frame.
  canvas_table::target left;
  while (canvases_.pop_target(left)) {
  }
  set_render_target(no_canvas);
  set_offset(0, 0);
  // Comes after the screen is the target again, since it returns at once otherwise.
  follow_output_scale();
  if (unseen()) return;
  // The clear waits for the first drawing aimed at the screen: a canvas painted before it then
  // costs a software rasteriser no extra pass over the screen (a change of target makes it
  // finish everything queued for the old one, a lone clear included).
  clear_pending_ = true;
  clear_colour_ = clear;
}

void sdl_gfx::clear_if_pending() {
  // With a canvas as target the flag stays set, so the clear still happens at the first drawing
  // aimed at the screen.
  if (!clear_pending_ || !renderer_ || !canvases_.on_screen()) return;
  clear_pending_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear_colour_.r, clear_colour_.g, clear_colour_.b, 255);
  // SDL clears the whole target whatever the viewport is, so the letterbox bars get the colour
  // too.
  SDL_RenderClear(renderer_);
}

void sdl_gfx::clear_around(const SDL_FRect& dst) {
  // Saves the full clear when a copy with replace blending is about to cover the whole logical
  // view. If one of the tests fails the flag stays set, and the drawing_seen call that follows in
  // canvas_draw does the ordinary clear.
  if (!clear_pending_ || !renderer_ || !canvases_.on_screen() ||
      state_.blend != blend_mode::replace)
    return;
  if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < float(logical_w_) ||
      dst.y + dst.h < float(logical_h_))
    return;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  clear_pending_ = false;
  // The copy replaces every pixel of the letterboxed view, so only the bars round it need the
  // clear. They are taken a pixel into the view on every side, where the copy lands after.
  const double vw = logical_w_ * screen_scale_, vh = logical_h_ * screen_scale_;
  // For a 1000x480 output and a 640x480 view at scale 1, vw is 640, so x0 = 180 + 1 = 181 and x1 =
  // 820 - 1 = 819: each side bar is 181 wide. y0 is 1 and y1 is 479, which leaves one-pixel strips
  // that the copy paints over.
  const int x0 = std::max(0, int(std::ceil((ow - vw) / 2)) + 1);
  const int y0 = std::max(0, int(std::ceil((oh - vh) / 2)) + 1);
  const int x1 = std::max(x0, std::min(ow, int(std::floor((ow + vw) / 2)) - 1));
  // Held at y0 or more, so the side bars cannot get a negative height when the view is only a
  // pixel or two high.
  const int y1 = std::max(y0, std::min(oh, int(std::floor((oh + vh) / 2)) - 1));
  // The top and bottom bars take the full width and the side bars only the height between them, so
  // the bars do not overlap.
  const SDL_Rect bars[] = {
      {0, 0, ow, y0}, {0, y1, ow, oh - y1}, {0, y0, x0, y1 - y0}, {x1, y0, ow - x1, y1 - y0}};
  // The bars are measured in output pixels, so logical size, scale and viewport are taken off for
  // the fills. The logical size has to be back before the copy, whose rectangle is in design
  // pixels.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear_colour_.r, clear_colour_.g, clear_colour_.b, 255);
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
  SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
}

// The gate a drawing call passes before it sends anything to the renderer: false means the drawing
// can be left out, true means a screen clear that was due has been done and will lie below the
// drawing.
bool sdl_gfx::drawing_seen() {
  if (unseen()) return false;
  clear_if_pending();
  return true;
}

void sdl_gfx::present() {
  // A frame that drew nothing on the screen still has its clear waiting here.
  clear_if_pending();
  if (renderer_) SDL_RenderPresent(renderer_);
}

std::string sdl_gfx::renderer_name() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "none";
  return info.name;
}

void sdl_gfx::count_rect(const SDL_FRect& dst) {
  // Only the part inside the target counts: a box from x -10 to 30 adds a width of 30. A turned
  // sprite is counted by its unturned box.
  const double l = std::max(0.0, double(dst.x)), t = std::max(0.0, double(dst.y));
  const double r = std::min(double(target_width()), double(dst.x) + dst.w);
  const double b = std::min(double(target_height()), double(dst.y) + dst.h);
  if (r > l && b > t) pixels_filled_ += (r - l) * (b - t);
}

// Half the cross product of two sides is a triangle's area: (0,0), (4,0), (0,3) gives |4 * 3 - 0 *
// 0| / 2 = 6. Without indices the vertices are taken in threes, and one or two left over are
// ignored. Unlike count_rect this does not clip to the target.
void sdl_gfx::count_triangles(const std::vector<SDL_Vertex>& v, const int* indices, int count) {
  const auto at = [&](int i) { return v[std::size_t(indices ? indices[i] : i)].position; };
  for (int i = 0; i + 2 < count; i += 3) {
    const SDL_FPoint a = at(i), b = at(i + 1), c = at(i + 2);
    pixels_filled_ +=
        std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
  }
}

// -- pictures ---------------------------------------------------------------------

SDL_Texture* sdl_gfx::picture_texture(picture_id pic) {
  // Looks for a texture already made, then for a strip left by take_picture, and paints the strip
  // on the spot only when both are missing. The pointer returned belongs to pictures_, so it does
  // not survive flush_textures.
  if (!picture_info(pic) || !renderer_) return nullptr;
  if (pictures_.size() > std::size_t(pic) && pictures_[std::size_t(pic)])
    return pictures_[std::size_t(pic)].get();
  // A strip painted ahead becomes the texture and is let go of: the texture holds its pixels.
  if (auto it = painted_ahead_.find(pic); it != painted_ahead_.end()) {
    // Moved out first because the erase destroys the entry. If make_picture_texture refuses the
    // strip, it is gone all the same and the picture is painted afresh below.
    const image strip = std::move(it->second);
    painted_ahead_.erase(it);
    if (SDL_Texture* made = make_picture_texture(pic, strip)) return made;
  }
  return make_picture_texture(pic, art_registry::get().render_strip(pic, paint_scale_));
}

std::pair<int, int> sdl_gfx::picture_texture_size(picture_id pic) {
  // Gives the size of the whole strip in texels, making the texture if need be, and 0 by 0 when
  // there is none to be had.
  int w = 0, h = 0;
  if (SDL_Texture* tex = picture_texture(pic)) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  return {w, h};
}

bool sdl_gfx::wants_picture(picture_id pic) const {
  if (!renderer_ || !picture_info(pic) || skips_unseen_frames()) return false;
  // A waiting strip counts as much as a finished texture, so take_picture keeps the first strip it
  // is given for a picture and drops later ones.
  if (painted_ahead_.contains(pic)) return false;
  return pictures_.size() <= std::size_t(pic) || !pictures_[std::size_t(pic)];
}

void sdl_gfx::take_picture(picture_id pic, image strip) {
  if (wants_picture(pic)) painted_ahead_.emplace(pic, std::move(strip));
}

SDL_Texture* sdl_gfx::make_picture_texture(picture_id pic, const image& strip) {
  const picture_def* def = picture_info(pic);
  if (!def || !renderer_) return nullptr;
  // pictures_ is indexed by picture id and an empty slot means not made yet. The reference to the
  // slot is taken after the resize, which can move the elements.
  if (pictures_.size() <= std::size_t(pic)) pictures_.resize(std::size_t(pic) + 1);
  texture_ptr& slot = pictures_[std::size_t(pic)];
  const int fw = image::scaled_size(def->width, paint_scale_);
  const int fh = image::scaled_size(def->height, paint_scale_);
  // Frames lie side by side, so four frames of 20 texels need a strip exactly 80 wide. A strip
  // painted at another scale is normally turned away here, before sprites could cut frames out of
  // it at the wrong places.
  if (strip.width() != fw * def->frames || strip.height() != fh || strip.width() <= 0 ||
      strip.height() <= 0)
    return nullptr;
  // SDL only reads the pixels it is given to make a texture.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(strip.data()),
                                                      strip.width(), strip.height(), 32,
                                                      strip.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  slot.reset(SDL_CreateTextureFromSurface(renderer_, s));
  // The surface only borrowed the strip's pixels and the texture has its own copy, so the caller
  // may let the strip go after this.
  SDL_FreeSurface(s);
  if (!slot) {
    log_line("Cannot make the texture of picture " + def->name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(slot.get(), SDL_BLENDMODE_BLEND);
  return slot.get();
}

void sdl_gfx::choose_sampling(SDL_Texture* tex, double design_w, double design_h,
                              const SDL_FRect& dst, double angle, double texels) {
  // A copy that lands texel on pixel samples the same with either filter; the nearest texel
  // is a quarter of the reads for a software rasteriser. It does when the texture has as many
  // texels a design pixel as the target has real pixels, and the copy is unturned, unscaled
  // and on the texel grid.
  const double k = render_scale();
  // At a scale of 1.5 an x of 2 falls on 3, a whole pixel, and passes; an x of 1 falls on 1.5 and
  // gets the linear filter. The design sizes are turned into floats because dst holds floats.
  const bool one_to_one = angle == 0 && texels == k && dst.w == float(design_w) &&
                          dst.h == float(design_h) && dst.x * k == std::floor(dst.x * k) &&
                          dst.y * k == std::floor(dst.y * k);
  SDL_SetTextureScaleMode(tex, one_to_one ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void sdl_gfx::prepare(SDL_Texture* tex, colour tint, double alpha) {
  // Tint, alpha and blend stay with the texture after a copy, so they are set before each one;
  // otherwise the last drawing's tint would show in the next.
  SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(tex, to_byte(alpha));
  SDL_SetTextureBlendMode(tex, sdl_blend(state_.blend));
}

void sdl_gfx::sprite(picture_id pic, double frame, double x, double y, double xscale, double yscale,
                     double angle, colour tint, double alpha) {
  if (!drawing_seen()) return;
  SDL_Texture* tex = picture_texture(pic);
  if (!tex || xscale == 0 || yscale == 0) return;
  const picture_def* def = picture_info(pic);
  const int f = wrap_frame(frame, def->frames);
  const int fw = image::scaled_size(def->width, paint_scale_);
  // Frame f starts f frame widths into the strip. The source is in texels and dst in design
  // pixels, so the paint scale appears on this side only.
  const SDL_Rect src{f * fw, 0, fw, image::scaled_size(def->height, paint_scale_)};
  const double ax = std::abs(xscale);
  const double ay = std::abs(yscale);
  // SDL flips the picture inside its box, so a mirrored sprite measures its origin from the
  // opposite edge. A width of 32 with xorigin 8 and xscale -2 gives ox = 24 * 2 = 48, which keeps
  // the origin on x.
  const double ox = (xscale >= 0 ? def->xorigin : def->width - def->xorigin) * ax;
  const double oy = (yscale >= 0 ? def->yorigin : def->height - def->yorigin) * ay;
  const SDL_FRect dst{float(x + off_x_ - ox), float(y + off_y_ - oy), float(def->width * ax),
                      float(def->height * ay)};
  const SDL_FPoint centre{float(ox), float(oy)};
  int flip = SDL_FLIP_NONE;
  if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
  prepare(tex, tint, alpha);
  choose_sampling(tex, def->width, def->height, dst, angle, paint_scale_);
  count_rect(dst);
  // SDL turns clockwise for positive degrees and angles here run the other way, hence the minus.
  // The turn is about the sprite's origin.
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, -angle, &centre, SDL_RendererFlip(flip));
}

void sdl_gfx::sprite_stretched(picture_id pic, double frame, double x, double y, double w, double h,
                               colour tint, double alpha) {
  if (!drawing_seen()) return;
  SDL_Texture* tex = picture_texture(pic);
  if (!tex) return;
  const picture_def* def = picture_info(pic);
  const int f = wrap_frame(frame, def->frames);
  const int fw = image::scaled_size(def->width, paint_scale_);
  const SDL_Rect src{f * fw, 0, fw, image::scaled_size(def->height, paint_scale_)};
  // A negative size reaches left or up from x, y and mirrors the picture: x 100 with w -30 covers
  // 70 to 100.
  const SDL_FRect dst{float(x + off_x_ + std::min(0.0, w)), float(y + off_y_ + std::min(0.0, h)),
                      float(std::abs(w)), float(std::abs(h))};
  int flip = SDL_FLIP_NONE;
  if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (h < 0) flip |= SDL_FLIP_VERTICAL;
  prepare(tex, tint, alpha);
  choose_sampling(tex, def->width, def->height, dst, 0, paint_scale_);
  count_rect(dst);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void sdl_gfx::sprite_part(picture_id pic, double frame, double left, double top, double w, double h,
                          double x, double y, double xscale, double yscale, colour tint,
                          double alpha) {
  if (!drawing_seen()) return;
  SDL_Texture* tex = picture_texture(pic);
  if (!tex) return;
  const picture_def* def = picture_info(pic);
  // The part is clipped to the frame; what is cut off on the left or top moves the
  // drawn part along with it.
  double l = left, t = top, r = left + w, b = top + h;
  const double cl = std::max(0.0, l), ct = std::max(0.0, t);
  const double cr = std::min(double(def->width), r), cb = std::min(double(def->height), b);
  if (cr <= cl || cb <= ct) return;
  // With left -4, w 20 and a frame 16 wide, l is -4 and r is 16: 16 pixels remain and x moves by 4
  // * xscale. With a negative xscale that is a move to the left, the way the part then extends.
  x += (cl - l) * xscale;
  y += (ct - t) * yscale;
  const int f = wrap_frame(frame, def->frames);
  const double k = paint_scale_;
  const SDL_Rect src{f * image::scaled_size(def->width, k) + int(cl * k), int(ct * k),
                     int((cr - cl) * k), int((cb - ct) * k)};
  const double dw = (cr - cl) * xscale;
  const double dh = (cb - ct) * yscale;
  const SDL_FRect dst{float(x + off_x_ + std::min(0.0, dw)), float(y + off_y_ + std::min(0.0, dh)),
                      float(std::abs(dw)), float(std::abs(dh))};
  int flip = SDL_FLIP_NONE;
  if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
  prepare(tex, tint, alpha);
  // The design size is worked back from the whole texels taken: a part 3 wide at scale 1.5 has
  // int(4.5) = 4 texels, and 4 / 1.5 is not 3, so it gets the linear filter.
  choose_sampling(tex, src.w / k, src.h / k, dst, 0, k);
  count_rect(dst);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

// -- shapes -----------------------------------------------------------------------

SDL_Vertex sdl_gfx::vert(double x, double y, colour c, double alpha) const {
  SDL_Vertex v;
  // The offset goes in when the vertex is made, so a later set_offset does not move it.
  v.position = {float(x + off_x_), float(y + off_y_)};
  v.color = {c.r, c.g, c.b, to_byte(alpha)};
  v.tex_coord = {0, 0};
  return v;
}

void sdl_gfx::apply_draw_blend() { SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(state_.blend)); }

void sdl_gfx::geometry(const std::vector<SDL_Vertex>& v, const std::vector<int>* indices) {
  // drawing_seen is asked last, so an empty shape does not set off the waiting clear.
  if (!renderer_ || v.empty() || !drawing_seen()) return;
  count_triangles(v, indices ? indices->data() : nullptr,
                  indices ? int(indices->size()) : int(v.size()));
  apply_draw_blend();
  // SDL's software renderer turns two triangles that make an upright one-colour rectangle
  // into a rectangle fill that always blends normally, so additive light would cover what
  // is below it. Given one triangle at a time it draws them as triangles, and adds.
  SDL_RendererInfo info{};
  if (state_.blend == blend_mode::additive && indices &&
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    for (std::size_t i = 0; i + 2 < indices->size(); i += 3) {
      // The whole vertex array goes along each time, because the indices count from its start.
      SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), indices->data() + i, 3);
    }
    return;
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()),
                     indices ? indices->data() : nullptr, indices ? int(indices->size()) : 0);
}

void sdl_gfx::add_quad_line(const line_piece& p, std::vector<SDL_Vertex>& v,
                            std::vector<int>& idx) const {
  double x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::hypot(dx, dy);
  const double half = std::max(1.0, p.width) / 2;
  // Half the width, laid across the line. This value serves a dot; a line with a length uses its
  // direction turned a quarter: (0,0) to (10,0) at width 4 gives nx 0 and ny 2, so the edges lie
  // at y 2 and -2.
  double nx = 0, ny = -half;
  if (len > 0) {
    nx = -dy / len * half;
    ny = dx / len * half;
  } else {
    // A dot: a square of the line's width.
    x1 -= half;
    x2 += half;
  }
  // Indices count from the vertices already in v, so lines can gather all its pieces in one pair
  // of arrays and send them in a single geometry call.
  const int first = int(v.size());
  v.push_back(vert(x1 + nx, y1 + ny, p.c1, p.alpha));
  v.push_back(vert(x2 + nx, y2 + ny, p.c2, p.alpha));
  v.push_back(vert(x2 - nx, y2 - ny, p.c2, p.alpha));
  v.push_back(vert(x1 - nx, y1 - ny, p.c1, p.alpha));
  idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void sdl_gfx::quad_line(double x1, double y1, double x2, double y2, double width, colour c1,
                        colour c2, double alpha) {
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  add_quad_line({x1, y1, x2, y2, width, c1, c2, alpha}, v, idx);
  geometry(v, &idx);
}

void sdl_gfx::line(double x1, double y1, double x2, double y2, double width, colour c1, colour c2,
                   double alpha) {
  quad_line(x1, y1, x2, y2, width, c1, c2, alpha);
}

void sdl_gfx::lines(const std::vector<line_piece>& pieces) {
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.reserve(pieces.size() * 4);
  idx.reserve(pieces.size() * 6);
  for (const line_piece& p : pieces) add_quad_line(p, v, idx);
  geometry(v, &idx);
}

void sdl_gfx::rectangle(double x1, double y1, double x2, double y2, bool outline, colour c,
                        double alpha) {
  // Both corners are pixels that belong to the rectangle, hence the 1 added: x1 10 and x2 12 cover
  // three pixels, from 10 up to 13.
  const double l = std::min(x1, x2), r = std::max(x1, x2) + 1;
  const double t = std::min(y1, y2), b = std::max(y1, y2) + 1;
  if (!outline) {
    const std::vector<SDL_Vertex> v{vert(l, t, c, alpha), vert(r, t, c, alpha),
                                    vert(r, b, c, alpha), vert(l, b, c, alpha)};
    static const std::vector<int> idx{0, 1, 2, 0, 2, 3};
    geometry(v, &idx);
    return;
  }
  // Four one-pixel bands inside the rectangle, corners drawn once.
  rectangle(l, t, r - 1, t, false, c, alpha);
  // The tests keep a band from being drawn over another when the rectangle is only one or two
  // pixels high, or one wide. Drawn twice, those pixels would come out stronger at an alpha below
  // 1 or with additive blending.
  if (b - t > 1) rectangle(l, b - 1, r - 1, b - 1, false, c, alpha);
  if (b - t > 2) {
    rectangle(l, t + 1, l, b - 2, false, c, alpha);
    if (r - l > 1) rectangle(r - 1, t + 1, r - 1, b - 2, false, c, alpha);
  }
}

void sdl_gfx::round_rect(double x1, double y1, double x2, double y2, double radius, bool outline,
                         colour c, double alpha) {
  const double l = std::min(x1, x2), r = std::max(x1, x2);
  const double t = std::min(y1, y2), b = std::max(y1, y2);
  // At most half the shorter side, so the corner arcs cannot overlap: a box of 40 by 20 takes a
  // radius of 10 at most.
  const double rad = std::clamp(radius, 0.0, std::min(r - l, b - t) / 2);
  std::vector<point> ring_pts;
  const int per_corner = std::max(2, segments_for(rad) / 4);
  const point corners[4] = {
      {r - rad, t + rad}, {l + rad, t + rad}, {l + rad, b - rad}, {r - rad, b - rad}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= per_corner; ++i) {
      // The corners go top right, top left, bottom left, bottom right, and corner k sweeps the
      // quarter turn that starts at k * 90 degrees. y is subtracted because it grows downwards.
      // Taken in this order the points form one closed outline.
      const double a = (k * 90.0 + 90.0 * i / per_corner) * std::numbers::pi / 180;
      ring_pts.push_back({corners[k].x + std::cos(a) * rad, corners[k].y - std::sin(a) * rad});
    }
  }
  if (outline) {
    for (std::size_t i = 0; i < ring_pts.size(); ++i) {
      const point& p = ring_pts[i];
      const point& q = ring_pts[(i + 1) % ring_pts.size()];
      quad_line(p.x, p.y, q.x, q.y, 1, c, c, alpha);
    }
    return;
  }
  std::vector<SDL_Vertex> v;
  // A rounded rectangle is convex, so triangles from its middle to each pair of neighbouring
  // outline points fill it without overlap.
  v.push_back(vert((l + r) / 2, (t + b) / 2, c, alpha));
  for (const point& p : ring_pts) v.push_back(vert(p.x, p.y, c, alpha));
  std::vector<int> idx;
  const int n = int(ring_pts.size());
  for (int i = 0; i < n; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    idx.push_back(1 + (i + 1) % n);
  }
  geometry(v, &idx);
}

void sdl_gfx::fan(double cx, double cy, double rx, double ry, colour centre, colour rim,
                  double alpha) {
  const int n = segments_for(std::max(rx, ry));
  std::vector<SDL_Vertex> v;
  v.reserve(std::size_t(n) + 1);
  v.push_back(vert(cx, cy, centre, alpha));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    v.push_back(vert(cx + std::cos(a) * rx, cy + std::sin(a) * ry, rim, alpha));
  }
  std::vector<int> idx;
  idx.reserve(std::size_t(n) * 3);
  // The centre is vertex 0 and the rim starts at 1. With n = 12 the last step, i = 11, gives 0,
  // 12, 1, which closes the circle.
  for (int i = 0; i < n; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    idx.push_back(1 + (i + 1) % n);
  }
  geometry(v, &idx);
}

void sdl_gfx::ring(double cx, double cy, double rx, double ry, colour c, double alpha) {
  const int n = segments_for(std::max(rx, ry));
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    const double ca = std::cos(a), sa = std::sin(a);
    // The outline is a band one pixel wide, half a pixel to either side of the radius. The inner
    // edge stops at 0, so a radius below 0.5 does not turn it inside out.
    v.push_back(vert(cx + ca * (rx + 0.5), cy + sa * (ry + 0.5), c, alpha));
    v.push_back(
        vert(cx + ca * std::max(0.0, rx - 0.5), cy + sa * std::max(0.0, ry - 0.5), c, alpha));
  }
  for (int i = 0; i < n; ++i) {
    // Outer points have even numbers and inner ones odd. With n = 12 the last step, i = 11, gives
    // a 22, b 23, c2 0 and d 1, which joins the band to its start.
    const int a = 2 * i, b = 2 * i + 1, c2 = 2 * ((i + 1) % n), d = c2 + 1;
    idx.insert(idx.end(), {a, b, c2, b, d, c2});
  }
  geometry(v, &idx);
}

void sdl_gfx::circle(double x, double y, double r, bool outline, colour centre, colour rim,
                     double alpha) {
  if (r <= 0) return;
  if (outline)
    ring(x, y, r, r, rim, alpha);
  else
    fan(x, y, r, r, centre, rim, alpha);
}

void sdl_gfx::ellipse(double x1, double y1, double x2, double y2, bool outline, colour centre,
                      colour rim, double alpha) {
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  if (rx <= 0 || ry <= 0) return;
  if (outline)
    ring(cx, cy, rx, ry, rim, alpha);
  else
    fan(cx, cy, rx, ry, centre, rim, alpha);
}

// -- primitives ---------------------------------------------------------------------

void sdl_gfx::primitive_begin(primitive_kind kind) {
  if (in_primitive_) log_line("A primitive was begun inside another; the first is dropped");
  in_primitive_ = true;
  prim_kind_ = kind;
  prim_.clear();
}

void sdl_gfx::vertex(double x, double y, colour c, double alpha) {
  // Vertices given outside primitive_begin and primitive_end are dropped.
  if (in_primitive_) prim_.push_back(vert(x, y, c, alpha));
}

void sdl_gfx::primitive_end() {
  if (!in_primitive_) return;
  in_primitive_ = false;
  const int n = int(prim_.size());
  std::vector<int> idx;
  switch (prim_kind_) {
    case primitive_kind::triangle_list:
      for (int i = 0; i + 2 < n; i += 3) idx.insert(idx.end(), {i, i + 1, i + 2});
      break;
    case primitive_kind::triangle_strip:
      // Each vertex after the second makes a triangle with the two before it: five vertices give 0
      // 1 2, 1 2 3 and 2 3 4.
      for (int i = 0; i + 2 < n; ++i) idx.insert(idx.end(), {i, i + 1, i + 2});
      break;
    case primitive_kind::triangle_fan:
      for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
      break;
    case primitive_kind::line_strip: {
      // The vertices are already offset; lines are drawn without a second offset.
      const double ox = off_x_, oy = off_y_;
      off_x_ = off_y_ = 0;
      for (int i = 0; i + 1 < n; ++i) {
        const SDL_Vertex& a = prim_[std::size_t(i)];
        const SDL_Vertex& b = prim_[std::size_t(i) + 1];
        // A piece fades from one vertex's colour to the next but has a single alpha, taken from
        // its first vertex. Dividing by 255 lets to_byte arrive at the same byte again.
        quad_line(a.position.x, a.position.y, b.position.x, b.position.y, 1,
                  {a.color.r, a.color.g, a.color.b}, {b.color.r, b.color.g, b.color.b},
                  a.color.a / 255.0);
      }
      off_x_ = ox;
      off_y_ = oy;
      return;
    }
  }
  // Fewer than three vertices leave no indices, and nothing is drawn.
  if (!idx.empty()) geometry(prim_, &idx);
}

// -- text -------------------------------------------------------------------------

const sdl_gfx::text_entry* sdl_gfx::text_texture(font_role role, std::string_view line) {
  if (line.empty() || !renderer_) return nullptr;
  // Role and text make the key. Colour and alpha are left out because prepare sets them for each
  // copy, so one texture serves a line in every tint. The paint scale is left out because
  // flush_textures empties the cache when it changes.
  std::string key;
  key.reserve(line.size() + 2);
  key.push_back(char('A' + int(role)));
  key.push_back('\x1f');
  key.append(line);
  if (auto it = text_cache_.find(key); it != text_cache_.end()) {
    // Moves the line to the front of the list, the most recently used end. splice keeps the
    // iterator stored in the entry valid.
    text_age_.splice(text_age_.begin(), text_age_, it->second.age);
    return &it->second;
  }
  surface_ptr s = drawing_fonts().render_line(role, line);
  if (!s) return nullptr;
  texture_ptr tex(SDL_CreateTextureFromSurface(renderer_, s.get()));
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  // Room is made before the new line goes in, so the cache does not grow past the limit. The back
  // of the list names the line unused for longest; the map entry has to go first, while that
  // string still exists.
  while (text_cache_.size() >= text_cache_limit && !text_age_.empty()) {
    text_cache_.erase(text_age_.back());
    text_age_.pop_back();
  }
  // The list takes a copy of the key here, before the key is moved into the map below.
  text_age_.push_front(key);
  text_entry e;
  e.tex = std::move(tex);
  e.w = s->w;
  e.h = s->h;
  e.age = text_age_.begin();
  return &text_cache_.emplace(std::move(key), std::move(e)).first->second;
}

void sdl_gfx::draw_text_lines(double x, double y, std::string_view s, double xscale, double yscale,
                              double angle) {
  if (!renderer_ || !drawing_seen()) return;
  const font_role role = state_.font;
  const std::vector<std::string_view> lines = split_lines(s);
  // Spacing comes from the design fonts, not from those the lines are painted with, so the layout
  // stays the same at each paint scale.
  const double skip = fonts_->line_skip(role);
  const double total = skip * double(lines.size());
  // Three lines with a skip of 20 make a total of 60, so the first line starts at 0, -30 or -60
  // for top, middle and bottom alignment.
  double top = 0;
  if (state_.v == valign::middle)
    top = -total / 2;
  else if (state_.v == valign::bottom)
    top = -total;
  const bool plain = xscale == 1 && yscale == 1 && angle == 0;
  const double ax = x + off_x_, ay = y + off_y_;
  // Lines are rendered at the paint scale and drawn into their design box.
  const double k = paint_scale_;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The entry is used up before the next call, which may drop it to make room.
    const text_entry* e = text_texture(role, lines[i]);
    // An empty line has no texture but still takes its height, since dy is counted from i.
    if (!e) continue;
    const double ew = e->w / k, eh = e->h / k;
    double dx = 0;
    if (state_.h == halign::center)
      dx = -ew / 2.0;
    else if (state_.h == halign::right)
      dx = -ew;
    const double dy = top + skip * double(i);
    prepare(e->tex.get(), state_.col, state_.alpha);
    if (plain) {
      // On the texel grid, so each texel lands on one real pixel.
      const SDL_FRect dst{float(std::round((ax + dx) * k) / k),
                          float(std::round((ay + dy) * k) / k), float(ew), float(eh)};
      choose_sampling(e->tex.get(), ew, eh, dst, 0, k);
      count_rect(dst);
      SDL_RenderCopyF(renderer_, e->tex.get(), nullptr, &dst);
      continue;
    }
    // Scaled and turned about the anchor point.
    const double left = ax + std::min(dx * xscale, (dx + ew) * xscale);
    // A negative scale swaps the two ends, so the smaller one is taken: dy 0, eh 10 and yscale -2
    // give ends of 0 and -20, and the box starts 20 above the anchor.
    const double topy = ay + std::min(dy * yscale, (dy + eh) * yscale);
    const SDL_FRect dst{float(left), float(topy), float(ew * std::abs(xscale)),
                        float(eh * std::abs(yscale))};
    // The anchor as seen from the box's corner, possibly outside the box. With each line turned
    // about this same point, the lines turn as one block.
    const SDL_FPoint centre{float(ax - left), float(ay - topy)};
    int flip = SDL_FLIP_NONE;
    if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
    choose_sampling(e->tex.get(), ew, eh, dst, angle, k);
    count_rect(dst);
    SDL_RenderCopyExF(renderer_, e->tex.get(), nullptr, &dst, -angle, &centre,
                      SDL_RendererFlip(flip));
  }
}

void sdl_gfx::text(double x, double y, std::string_view s) { draw_text_lines(x, y, s, 1, 1, 0); }

void sdl_gfx::text_transformed(double x, double y, std::string_view s, double xscale, double yscale,
                               double angle) {
  if (xscale == 0 || yscale == 0) return;
  draw_text_lines(x, y, s, xscale, yscale, angle);
}

double sdl_gfx::text_width(std::string_view s) const { return fonts_->text_width(state_.font, s); }

double sdl_gfx::text_height(std::string_view s) const {
  return fonts_->text_height(state_.font, s);
}

// -- canvases -----------------------------------------------------------------------

canvas_id sdl_gfx::canvas_create(int w, int h) {
  if (w < 1 || h < 1) {
    log_line("A canvas of " + std::to_string(w) + "x" + std::to_string(h) +
             " was asked for; it is made 1 pixel at least");
    w = std::max(1, w);
    h = std::max(1, h);
  }
  if (!renderer_) return no_canvas;
  // At the paint scale, so what is drawn into it keeps the screen's sharpness.
  texture_ptr tex(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    image::scaled_size(w, paint_scale_),
                                    image::scaled_size(h, paint_scale_)));
  if (!tex) {
    log_line("Cannot make a canvas of " + std::to_string(w) + "x" + std::to_string(h) + ": " +
             SDL_GetError());
    return no_canvas;
  }
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  // The id is given out only once the texture exists, so a failure leaves no canvas without one.
  const canvas_id id = canvases_.create(w, h);
  // Cleared to transparent, whatever the current target is.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, tex.get());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  canvas_textures_[id] = std::move(tex);
  return id;
}

bool sdl_gfx::canvas_exists(canvas_id id) const { return canvases_.exists(id); }

void sdl_gfx::set_render_target(canvas_id id) {
  if (!renderer_) return;
  // Null stands for the screen in SDL, so an id without a texture ends up there too.
  SDL_Texture* tex = nullptr;
  if (id != no_canvas) {
    auto it = canvas_textures_.find(id);
    if (it != canvas_textures_.end()) tex = it->second.get();
  }
  SDL_SetRenderTarget(renderer_, tex);
  // The screen scales through its logical size and a canvas through the paint scale, so callers
  // use design pixels in both: at scale 2 an x of 10 in a canvas lands on texel 20.
  if (!tex)
    SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  else
    SDL_RenderSetScale(renderer_, float(paint_scale_), float(paint_scale_));
}

void sdl_gfx::canvas_free(canvas_id id) {
  canvas_table::target left;
  const bool was_target = canvases_.free(id, left);
  // Freeing the canvas being drawn into ends that drawing as canvas_reset would. The renderer is
  // moved to the target below it before the texture is destroyed.
  if (was_target) {
    set_offset(left.saved_off_x, left.saved_off_y);
    set_render_target(canvases_.current_target());
  }
  canvas_textures_.erase(id);
}

void sdl_gfx::canvas_target(canvas_id id) {
  if (!canvases_.exists(id)) {
    log_line("Drawing into canvas " + std::to_string(id) + " was asked for; it does not exist");
    return;
  }
  // The offset is saved before it is set to 0, and canvas_reset brings it back. Nested canvases
  // therefore each return to the offset of the drawing around them.
  canvases_.push_target(id, off_x_, off_y_);
  set_offset(0, 0);
  set_render_target(id);
}

void sdl_gfx::canvas_reset() {
  canvas_table::target left;
  if (!canvases_.pop_target(left)) return;
  set_offset(left.saved_off_x, left.saved_off_y);
  set_render_target(canvases_.current_target());
}

void sdl_gfx::canvas_clear(colour c, double alpha) {
  // Clears whichever target is current, which is the screen when no canvas is being drawn into.
  if (!renderer_ || !drawing_seen()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, to_byte(alpha));
  SDL_RenderClear(renderer_);
}

void sdl_gfx::canvas_draw(canvas_id id, double x, double y, double xscale, double yscale,
                          colour tint, double alpha) {
  // A canvas cannot be copied into itself while it is the target. unseen is asked here directly
  // because drawing_seen would do the full clear before clear_around has had its chance.
  if (!canvases_.exists(id) || id == canvases_.current_target() || unseen()) return;
  SDL_Texture* tex = canvas_textures_[id].get();
  const double w = canvases_.width(id) * xscale, h = canvases_.height(id) * yscale;
  const SDL_FRect dst{float(x + off_x_ + std::min(0.0, w)), float(y + off_y_ + std::min(0.0, h)),
                      float(std::abs(w)), float(std::abs(h))};
  int flip = SDL_FLIP_NONE;
  if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
  // Must stay ahead of drawing_seen: when it fills the bars it takes the flag down, and
  // drawing_seen then finds nothing left to clear.
  clear_around(dst);
  drawing_seen();
  prepare(tex, tint, alpha);
  choose_sampling(tex, canvases_.width(id), canvases_.height(id), dst, 0, paint_scale_);
  count_rect(dst);
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void sdl_gfx::canvas_draw_part(canvas_id id, double left, double top, double w, double h, double x,
                               double y, colour tint, double alpha) {
  if (!canvases_.exists(id) || id == canvases_.current_target() || !drawing_seen()) return;
  const double cw = canvases_.width(id), ch = canvases_.height(id);
  const double cl = std::max(0.0, left), ct = std::max(0.0, top);
  const double cr = std::min(cw, left + w), cb = std::min(ch, top + h);
  if (cr <= cl || cb <= ct) return;
  SDL_Texture* tex = canvas_textures_[id].get();
  const double k = paint_scale_;
  const SDL_Rect src{int(cl * k), int(ct * k), int((cr - cl) * k), int((cb - ct) * k)};
  // The copy is unscaled, so what is cut off at the left or top shifts it by the same amount: a
  // left of -5 moves the drawn part 5 to the right.
  const SDL_FRect dst{float(x + off_x_ + (cl - left)), float(y + off_y_ + (ct - top)),
                      float(cr - cl), float(cb - ct)};
  prepare(tex, tint, alpha);
  choose_sampling(tex, src.w / k, src.h / k, dst, 0, k);
  count_rect(dst);
  SDL_RenderCopyF(renderer_, tex, &src, &dst);
}

void sdl_gfx::canvases_lost() {
  canvas_table::target left;
  if (canvases_.lose_all(left)) set_offset(left.saved_off_x, left.saved_off_y);
  // The renderer goes back to the screen before the textures are destroyed, as one of them may be
  // its target.
  set_render_target(no_canvas);
  canvas_textures_.clear();
}

void sdl_gfx::flush_textures() {
  pictures_.clear();
  // Entries hold iterators into text_age_, so the cache and the list are emptied together.
  text_cache_.clear();
  text_age_.clear();
}

bool sdl_gfx::save_png(const std::string& path) {
  if (!renderer_) return false;
  // Without this, a screen not yet drawn on in this frame would be read with the clear still
  // waiting. Save before present, since SDL does not promise what the back buffer holds
  // afterwards.
  clear_if_pending();
  const canvas_id t = canvases_.current_target();
  int w = 0, h = 0;
  const bool screen = t == no_canvas;
  if (screen) {
    // Read the whole output, not the letterboxed logical view.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else {
    // The canvas's own texels.
    w = image::scaled_size(canvases_.width(t), paint_scale_);
    h = image::scaled_size(canvases_.height(t), paint_scale_);
  }
  bool ok = false;
  if (w > 0 && h > 0) {
    // The screen is opaque: its picture keeps no alpha, a quarter less to compress. A canvas
    // keeps its alpha.
    const png_pixels kind = screen ? png_pixels::rgb : png_pixels::rgba;
    const int bytes = screen ? 3 : 4;
    // Rows are packed without padding, and reading and writing use the same row length: a screen
    // 100 wide has 300 bytes a row.
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * std::size_t(bytes));
    std::string error;
    if (SDL_RenderReadPixels(renderer_, nullptr,
                             screen ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32, px.data(),
                             w * bytes) != 0)
      error = SDL_GetError();
    else
      ok = write_png(path, w, h, kind, px.data(), std::size_t(w) * std::size_t(bytes), error);
    if (!ok) log_line("Cannot save the picture " + path + ": " + error);
  }
  // Reached after a failed read or write too, as nothing returns once the logical size has been
  // taken off; left off, later drawing would no longer be letterboxed.
  if (screen) SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  return ok;
}

}  // namespace vm
