#include "level/TutorialController.h"

// No tutorial window yet: nothing to show or hide.
void TutorialController::PlayerActiveStateChanged(bool) {}
void TutorialController::OnFingerLifted() {}
