// A headless world in a folder of its own, for the fuzz targets that drive the whole game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/headless/headless_kit.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace vm::fuzz {

// Puts the bytes in a file without the atomic writer's flush to disk, which would cost a run
// far more than the parsing it is there for.
inline bool write_plain(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

class fuzz_world final {
 public:
  fuzz_world() : kit_(pixels::recorded, 1366, 768) {
    log_to_stderr(false);
    kit_.graphics().set_logical_size(1366, 768);
    world_ = std::make_unique<world>(kit_.svc(), 1);
    world_->places.save_dir = save_.path();
    world_->places.working_dir = save_.path();
  }
  ~fuzz_world() { world_.reset(); }
  fuzz_world(const fuzz_world&) = delete;
  fuzz_world& operator=(const fuzz_world&) = delete;

  world& w() { return *world_; }
  const temp_folder& save() const { return save_; }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world_->frame();
      kit_.end_frame();
    }
  }
  void pointer(input_kind kind, double x, double y) {
    input_event ev;
    ev.kind = kind;
    ev.x = ev.raw_x = x;
    ev.y = ev.raw_y = y;
    world_->queue_input(ev);
  }
  void tap(double x, double y) {
    pointer(input_kind::press, x, y);
    run(1);
    pointer(input_kind::release, x, y);
    run(1);
  }
  void key(int code) {
    input_event ev;
    ev.kind = input_kind::key;
    ev.key = code;
    world_->queue_input(ev);
  }

 private:
  temp_folder save_{"vm-fuzz"};
  headless_kit kit_;
  std::unique_ptr<world> world_;
};

// Reads the fuzzer's bytes as a stream of small choices; past the end every choice is 0.
class byte_reader final {
 public:
  byte_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool done() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace vm::fuzz
