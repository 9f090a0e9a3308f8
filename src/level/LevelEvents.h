#pragma once
// Fills the event fan-out's slots of the level-play receivers (level session,
// input, gamepad facade, shadow, tutorial). Called by the level's components
// when they are created; calling it again changes nothing.
namespace LevelEvents {
void connect();
}
