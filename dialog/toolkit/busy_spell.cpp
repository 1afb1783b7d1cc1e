#include "dialog/toolkit/busy_spell.h"

#include <windows.h>

void BusySpell::LookAtQueue() {
  // A look at sent messages alone: it counts as the thread taking messages, and input and posted
  // messages stay where they are.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}
