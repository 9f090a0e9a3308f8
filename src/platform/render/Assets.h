#pragma once
// Moved to the core, which every layer reaches; kept so older includes still build.
#include "platform/core/Assets.h"
