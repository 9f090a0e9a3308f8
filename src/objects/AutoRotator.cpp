/*
 * Scales by frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
 */
#include "objects/AutoRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void AutoRotator::update() { transform().rotate(RotationSpeed * Time::deltaTime()); }
