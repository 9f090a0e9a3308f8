#pragma once
// Clips drawing and pointer hits of everything below its object to its rect
// (the viewport of a scroll view).
#include "platform/core/Component.h"

class RectMask2D : public Component {};
