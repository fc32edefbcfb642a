// What the controls ask before they take input: which dialogs, popups and blocking panels are open.
#pragma once

#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

// Whether a confirmation dialog (`confirm` or a kind derived from it) is open.
bool confirm_open(const world& w);
// Whether a message popup (`g_menu_msg`) is open.
bool popup_open(const world& w);
// Whether a blocking panel (the coin shop) is open.
bool shop_open(const world& w);

// Whether e lies beneath an open dialog or popup: drawn behind it (at its depth or further
// back). Controls beneath one ignore presses, releases that would act and the back key; a
// dialog's own buttons lie one layer in front of it.
bool beneath_overlay(const entity& e);

}  // namespace vm::game
