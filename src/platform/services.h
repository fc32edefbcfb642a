// The services a world runs on; each is an interface with a real and a fake back-end.
#pragma once

#include "platform/audio.h"
#include "platform/gfx.h"
#include "platform/http.h"
#include "platform/jobs.h"
#include "platform/social.h"
#include "platform/system.h"

namespace vm {

struct services {
  gfx* graphics = nullptr;
  audio* sound = nullptr;
  http* web = nullptr;
  social* social_net = nullptr;
  notifications* notify = nullptr;
  analytics* stats = nullptr;
  system_services* sys = nullptr;
  // Last, so set-ups that list the services in order stay valid; null runs no jobs.
  jobs* work = nullptr;
};

}  // namespace vm
