// The uploader: sends the progress store to the maker's server until one upload gets through or
// the player signs out.
#pragma once

#include "platform/entity.h"
#include "platform/http.h"
#include "platform/numbers.h"

namespace vm::game {

// At most one exists (send_scope makes it). It lives across scenes and sends the store as it
// stands when its timer fires, so saves made while a request is out ride along with the next.
class scope_send final : public entity {
 public:
  static constexpr int retry_frames = 5 * frame_rate;

  void create() override;
  void timer(int n) override;
  void async(const async_event& ev) override;

  request_id post = -1;
  double waiting_for_reply = 0;
};

}  // namespace vm::game
