#pragma once
// The map classes of the camera: its settings, pixel-exact sizing, the fall
// line, the fixed limit box and the triggers that steer it.
class GameObject;
struct LevelFile;

namespace CameraClasses {
/// Registers DeadzoneCamera, PerfectPixel, BottomLimit, CameraTrigger,
/// InitialCameraTrigger and StandaloneCameraLimit with the level classes.
void registerClasses();
/// Gives a level's camera object the settings of the map's DeadzoneCamera and
/// PerfectPixel objects (both optional). The object must still be inactive.
void applyMapSettings(const LevelFile& level, GameObject& cameraObject);
}  // namespace CameraClasses
