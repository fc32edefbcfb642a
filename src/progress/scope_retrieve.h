// The downloader: fetches the server's copy of the progress store once the player has signed in.
#pragma once

#include "platform/entity.h"
#include "platform/http.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

// Lives across scenes until one download gets through (a copy is merged into the store, and
// no copy at all is answered by an upload of the local store) or the player signs out.
class scope_retrieve final : public entity {
 public:
  static constexpr int ask_frames = 10 * frame_rate;
  static constexpr int retry_frames = 5 * frame_rate;
  // Anything up to this long is the server saying it holds nothing; a real store is longer.
  static constexpr std::size_t no_copy_length = 1024;

  void create() override;
  void timer(int n) override;
  void async(const async_event& ev) override;

  request_id post = -1;
  double waiting_for_reply = 0;
  // The id the outstanding request asked for.
  double fb_id = -1;
};

// Sign-in calls this once the player's social id is known: starts the download unless one is
// already under way. Does nothing while nobody is signed in.
void start_scope_download(world& w);

}  // namespace vm::game
