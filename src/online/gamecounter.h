// The maker's game count, asked once a run, that lights the badge on the maker's logo.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/http.h"

namespace vm::game {

// Lives across scenes until a reply has been handled; a failed request is not repeated.
class gamecounter final : public entity {
 public:
  request_id request = -1;

  void create() override;
  void async(const async_event& ev) override;
};

// The digits of a text read as one whole number ("12 games" and "1 2" both give 12), held
// below a billion so that a runaway answer cannot overflow the count.
double count_from_digits(const std::string& body);

// The count's address on the maker's service for the running system.
std::string gamecounter_url(world& w);

}  // namespace vm::game
