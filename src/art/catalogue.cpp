// Registration of every family of pictures and sounds.
#include "art/catalogue.h"

#include "art/marks.h"

namespace vm::art {

void register_all() { register_marks(); }

}  // namespace vm::art
