#pragma once
// Fills the registry of level classes from their owners (level play, camera,
// level objects) in the order the designers' guide lists them.
namespace LevelClassList {
/// Registers every class once; later calls do nothing.
void install();
}  // namespace LevelClassList
