// The maker's news: one message, shown at a number of start-ups the maker's service sets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/entity.h"
#include "platform/http.h"

namespace vm::game {

// Lives across scenes until a reply has been handled; a failed request is not repeated.
class maker_news final : public entity {
 public:
  request_id request = -1;
  // What the settings held when the run started: the newest id received and the start-ups
  // still to show it.
  double last_mess = -1;
  double last_mess_count = 0;

  void create() override;
  void async(const async_event& ev) override;
};

// The fields of a news answer: the texts before each "|" (whatever follows the last one is
// dropped); nothing when it holds fewer than five.
std::optional<std::vector<std::string>> news_fields(const std::string& body);

// A whole number at the start of a field ("12", "-3"); 0 when it holds none.
double news_number(const std::string& field);

std::string maker_news_url(world& w);

}  // namespace vm::game
