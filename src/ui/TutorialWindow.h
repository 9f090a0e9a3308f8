#pragma once
// The tutorial window of a level scene: a title, a demonstration of the move
// being taught (a square that runs, jumps, or jumps from wall to wall), the
// direction, a "do not show again" toggle and the close button, handed to the
// scene's TutorialController.
class GameObject;
class TutorialController;

namespace TutorialWindow {
TutorialController* Build(GameObject* canvas);
}
