/*
 * Hands the whole reset to the StaticState registry, keeping no list here.
 */
#include "app/ProgramState.h"

#include "platform/core/StaticState.h"

namespace ProgramState {

void Reset() { StaticState::ResetAll(); }

}  // namespace ProgramState
