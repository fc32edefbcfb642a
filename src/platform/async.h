// Answers that arrive between frames, matched by the id their request returned.
#pragma once

#include <string>

#include "platform/kv_map.h"

namespace vm {

struct async_event {
  enum class source { http, social, dialog, prompt };
  source from = source::http;
  int id = -1;
  int status = 0;    // http: 0 success; dialogs and prompts: 1 confirmed / yes, 0 not
  std::string body;  // http reply body
  double value = 0;  // integer prompts: the number given
  kv_map map;        // social answers: the answer's keys
};

}  // namespace vm
