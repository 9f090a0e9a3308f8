#include "objects/ObjectClasses.h"

#include "levelfiles/LevelClasses.h"

namespace ObjectClasses {

void registerClasses() {
}

}  // namespace ObjectClasses
