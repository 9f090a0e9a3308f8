#pragma once
// How the level's objects look: the renderers and particle effects that dress
// the boxes LevelSetup makes, in the colours of the current world's palette
// (LevelPalette::Current). Only looks: nothing here adds a collider or a body,
// or changes what the simulation does.
#include <string>

#include "platform/core/Math.h"

class GameObject;
class LevelController;
class PlayerController;

namespace LevelLook {
/// The sky gradient of the current world and the death shake, on one object.
GameObject* addBackdrop();
/// A floor or wall of size (units): a fill with a lighter edge.
void dressGround(GameObject& obj, Vector2 size);
/// A moving platform: like the ground, in the platform colour.
void dressPlatform(GameObject& obj, Vector2 size);
/// A hazard by its tag: "Blade" a spinning toothed disc (a long one a toothed
/// bar, see drawsBladeDisc), "Laser" a glowing beam, "Missile" a wedge, "Spike"
/// and anything else a row of spikes.
void dressHazard(GameObject& obj, const std::string& tag, Vector2 size);
/// Whether a blade box of size (units) is drawn as a disc of radius half its
/// longer side (true) or as a toothed bar filling the box (false).
bool drawsBladeDisc(Vector2 size);
/// Radius (units) of a disc blade drawn for a box of size: to its teeth's tips.
float bladeDiscRadius(Vector2 size);
/// Turns every spike row of the scene built so far away from the solid box it
/// sits on: down from a ceiling, sideways from a wall, up from a floor (the
/// default). Call once the level's ground and hazards exist.
void orientSpikes();
/// The goal: a pulsing ring around a turning diamond.
void dressEndPoint(GameObject& obj, Vector2 size);
/// The player's eyes, its developer face, its trail's colours and its death and end bursts.
void dressPlayer(PlayerController& player, Vector2 size);
/// The landing puff and the spark the player takes from the level session.
void addParticlePools(LevelController& session, Vector2 playerSize);
}  // namespace LevelLook
