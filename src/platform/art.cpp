// The registry of code-drawn pictures and synthesised sounds, filled once at start-up.
#include "platform/art.h"

#include <algorithm>
#include <utility>

#include "platform/log.h"

namespace vm {

// Pictures and sounds sit in two lists where an entry's id is its position, with a name index
// beside each list. Entries are only ever appended, so an id stays valid once given. Pictures are
// painted anew on each request, while a sound's samples are made on first use or handed in
// ready-made, then kept in lists that run parallel to the sounds.
art_registry& art_registry::get() {
  static art_registry registry;
  return registry;
}

picture_id art_registry::add_picture(picture_def def) {
  if (const picture_id known = picture(def.name); known != no_picture) return known;
  if (def.frames < 1) {
    log_line("Picture " + def.name + " has no frames; it gets one");
    def.frames = 1;
  }
  def.width = std::max(0, def.width);
  def.height = std::max(0, def.height);
  const picture_id id = picture_id(pictures_.size());
  // The name is indexed before the move below, which may leave def.name empty.
  picture_index_.emplace(def.name, id);
  pictures_.push_back(std::move(def));
  return id;
}

sound_id art_registry::add_sound(sound_def def) {
  if (const sound_id known = sound(def.name); known != no_sound) return known;
  const sound_id id = sound_id(sounds_.size());
  sound_index_.emplace(def.name, id);
  sounds_.push_back(std::move(def));
  return id;
}

// Drawing code asks by name every frame, so names are kept in an index.
picture_id art_registry::picture(const std::string& name) const {
  const auto it = picture_index_.find(name);
  return it == picture_index_.end() ? no_picture : it->second;
}

sound_id art_registry::sound(const std::string& name) const {
  const auto it = sound_index_.find(name);
  return it == sound_index_.end() ? no_sound : it->second;
}

// The pointer refers into the list itself, so a later add_picture may invalidate it; keep the id
// instead of the pointer.
const picture_def* art_registry::picture_at(picture_id id) const {
  if (id < 0 || std::size_t(id) >= pictures_.size()) return nullptr;
  return &pictures_[std::size_t(id)];
}

const sound_def* art_registry::sound_at(sound_id id) const {
  if (id < 0 || std::size_t(id) >= sounds_.size()) return nullptr;
  return &sounds_[std::size_t(id)];
}

image art_registry::render_strip(picture_id id, double scale) const {
  const picture_def* def = picture_at(id);
  return def ? paint_strip(*def, scale) : image{};
}

image art_registry::paint_strip(const picture_def& def, double scale) {
  const int fw = image::scaled_size(def.width, scale);
  const int fh = image::scaled_size(def.height, scale);
  image strip(fw * def.frames, fh);
  if (!def.paint || def.width <= 0 || def.height <= 0) return strip;
  // Pixels take 4 bytes. With three frames 20 pixels wide, a frame row is 80 bytes and a strip row
  // 240, so row 1 of frame 2 starts at byte 240 + 160 = 400.
  const std::size_t row_bytes = std::size_t(fw) * 4;
  const std::size_t strip_row = std::size_t(strip.width()) * 4;
  for (int f = 0; f < def.frames; ++f) {
    // Each frame is painted on its own so that a painter can never spill into its neighbour.
    image frame = image::scaled(def.width, def.height, scale);
    def.paint(frame, f);
    for (int y = 0; y < fh; ++y) {
      std::copy_n(frame.data() + std::size_t(y) * row_bytes, row_bytes,
                  strip.data() + std::size_t(y) * strip_row + std::size_t(f) * row_bytes);
    }
  }
  return strip;
}

// The reference stays valid until a sound is registered after this call: sounds are all
// registered at start-up, before anything plays.
const pcm& art_registry::samples(sound_id id) {
  static const pcm silence;
  const sound_def* def = sound_at(id);
  if (!def) return silence;
  make_room_for_samples();
  const std::size_t i = std::size_t(id);
  // A separate flag marks finished sounds because empty samples are a valid result: a sound
  // without a synth function is marked done too and stays empty.
  if (!done_[i]) {
    if (def->synth) synthesised_[i] = def->synth();
    done_[i] = true;
  }
  return synthesised_[i];
}

bool art_registry::has_samples(sound_id id) const {
  // done_ grows only when samples are asked for or kept, so it can be shorter than the list of
  // sounds; an id past its end has none yet.
  return sound_at(id) && std::size_t(id) < done_.size() && done_[std::size_t(id)];
}

void art_registry::keep_samples(sound_id id, pcm made) {
  // The first samples win. A result that arrives after samples() has made its own is dropped, so
  // data already handed out by reference is not replaced.
  if (!sound_at(id) || has_samples(id)) return;
  make_room_for_samples();
  synthesised_[std::size_t(id)] = std::move(made);
  done_[std::size_t(id)] = true;
}

void art_registry::make_room_for_samples() {
  if (synthesised_.size() < sounds_.size()) {
    synthesised_.resize(sounds_.size());
    done_.resize(sounds_.size(), false);
  }
}

}  // namespace vm
