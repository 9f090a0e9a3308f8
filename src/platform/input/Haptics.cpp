/*
 * Keeps one process-wide rumble pointer, null until setPads stores one.
 */
#include "platform/input/Haptics.h"

namespace {
PadRumble* g_pads = nullptr;
}

namespace Haptics {
void setPads(PadRumble* pads) { g_pads = pads; }
PadRumble* pads() { return g_pads; }
}  // namespace Haptics
