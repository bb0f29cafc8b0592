// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into one extra run of the program to prove that the leak check
   can fail: it loses one block that LeakSanitizer must report. */
#include <stdlib.h>
#include <string.h>

void* volatile orbisan_leak_canary_slot;

__attribute__((constructor)) static void LoseOneBlock(void) {
  orbisan_leak_canary_slot = malloc(4242);
  memset(orbisan_leak_canary_slot, 0x5a, 4242);
  orbisan_leak_canary_slot = NULL;
}
