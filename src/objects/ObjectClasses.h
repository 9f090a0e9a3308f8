#pragma once
// The map classes of the level objects and hazards.
namespace ObjectClasses {
/// Registers every level-object class with the level classes, in guide order.
void registerClasses();
}  // namespace ObjectClasses
