#include "platform/input/Haptics.h"

namespace {
HapticsDevice* g_device = nullptr;
}

namespace Haptics {
void setDevice(HapticsDevice* device) { g_device = device; }
HapticsDevice* device() { return g_device; }
}  // namespace Haptics
