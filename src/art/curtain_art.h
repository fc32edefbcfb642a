// The two halves of the curtain that closes over play and opens on it.
#pragma once

namespace vm::art {

// Pictures "curtain_left" and "curtain_right", each with its origin on the seam so that at
// the view's centre the halves meet and together cover the view.
void register_curtain_art();

}  // namespace vm::art
