/*
 * Builds one fixed level from boxes given by their lower left and upper right corners. Colours are
 * chosen before anything is added, and orientSpikes() runs last, when the ground and hazards are
 * there.
 */
#include "level/TestLevel.h"

#include "level/LevelLook.h"
#include "level/LevelPalette.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "platform/core/GameObject.h"

namespace TestLevel {

void build(const CameraBuilder& addCamera, const std::function<void(LevelController&)>& configureSession) {
    // The code-built level wears world 1's colours.
    LevelPalette::SetWorld(1);
    LevelLook::addBackdrop();
    LevelSetup::addLevelSpecifics(6.0f, 4.5f);  // a scripted run takes 4.1 s
    // An empty builder is skipped, since calling an empty std::function throws.
    if (addCamera) addCamera();
    LevelSetup::addPlayer(START);
    LevelSetup::addSession(configureSession);

    LevelSetup::addGround("Floor A", {-10.0f, -2.0f}, {10.0f, 0.0f});
    // Its top at y −3 carries the spikes, which reach −2.5 and so stay 2.5 below the floors on
    // both sides.
    LevelSetup::addGround("Pit Floor", {10.0f, -4.0f}, {14.0f, -3.0f});
    LevelSetup::addHazard("Spikes", "Spike", {10.0f, -3.0f}, {14.0f, -2.5f});
    LevelSetup::addGround("Floor B", {14.0f, -2.0f}, {30.0f, 0.0f});
    LevelSetup::addGround("Shaft Left Wall", {25.0f, 6.0f}, {26.0f, 20.0f});
    LevelSetup::addGround("Shaft Right Wall", {30.0f, -2.0f}, {31.0f, 12.0f});
    LevelSetup::addGround("Top Floor", {31.0f, 10.0f}, {46.0f, 12.0f});
    LevelSetup::addGround("Back Wall", {-11.0f, -2.0f}, {-10.0f, 20.0f});
    LevelSetup::addGround("End Wall", {46.0f, 10.0f}, {47.0f, 24.0f});
    LevelSetup::addHazard("Blade", "Blade", {40.0f, 12.0f}, {41.0f, 13.0f});
    // One unit above the top floor and three past the blade's right edge at x 41.
    LevelSetup::addEndPoint({44.0f, 13.0f});
    LevelLook::orientSpikes();
}

}  // namespace TestLevel
