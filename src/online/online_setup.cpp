// The online layer's entries in the world's table of upward calls.
#include "online/online_setup.h"

namespace vm::online {

void fill_online_upcalls(game::upcalls& up) { (void)up; }

}  // namespace vm::online
