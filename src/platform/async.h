// Answers that arrive between frames, matched by the id their request returned.
#pragma once

#include <any>
#include <string>

#include "platform/kv_map.h"

namespace vm {

struct async_event {
  enum class source { http, social, dialog, prompt, job };
  source from = source::http;
  int id = -1;
  int status = 0;    // http: 0 success; dialogs and prompts: 1 confirmed / yes, 0 not
                     // jobs: 0 finished, -1 the work failed
  std::string body;  // http reply body
  double value = 0;  // integer prompts: the number given
  kv_map map;        // social answers: the answer's keys
  std::any result;   // jobs: what the work made, cast back by its requester
};

}  // namespace vm
