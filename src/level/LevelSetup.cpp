/*
 * Builds the objects a level is made of, giving each its layer, its collider and, through
 * LevelLook, its appearance. Boxes are passed as two corners in world units and turned into a
 * centre position and a size. loadProjectSettings stores the player size that addPlayer and
 * addSession read, so it has to run before them or they work with the default.
 */
#include "level/LevelSetup.h"

#include <cmath>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelLook.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace LevelSetup {
namespace {
// Held as a function static, so it is ready at the first call from anywhere. loadProjectSettings
// writes through the reference, while playerSize hands out a copy.
Vector2& storedPlayerSize() {
    // Units; the project's physics settings normally give it. 2.4 is 3 % of the
    // camera's 80-unit view height: 21.6 px tall in a 720-pixel window.
    static Vector2 size{2.4f, 2.4f};
    return size;
}

/// Units: the camera's view height (80); a larger player could not be seen whole.
constexpr double MAX_PLAYER_SIZE = 80.0;

// The object sits at the middle of its box, so a collider or look of the same size centred on it
// covers exactly that box: corners (7, 3) and (13, 5) give a position of (10, 4).
GameObject* addObject(const std::string& name, const char* layer, Vector2 min, Vector2 max) {
    GameObject* obj = GameObject::Create(name);
    obj->setLayer(LayerMask::NameToLayer(layer));
    obj->transform().setPosition({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, 0.0f});
    return obj;
}

// min must be the lower left corner and max the upper right; the size is their plain difference
// and is not checked.
GameObject* addBox(const std::string& name, const char* layer, Vector2 min, Vector2 max) {
    GameObject* obj = addObject(name, layer, min, max);
    obj->addComponent<BoxCollider2D>(max - min);
    return obj;
}
}  // namespace

std::string projectSettingsPath() { return Assets::path(Physics2D::SETTINGS_FILE); }

// Returns false in two different situations. If the file cannot be loaded, nothing has changed; if
// only "playerSize" is bad, the physics settings are already applied and the former player size
// stays. A file without that entry is fine.
bool loadProjectSettings(const std::string& path) {
    const std::optional<PhysicsSettings> settings = PhysicsSettings::LoadFile(path);
    if (!settings) return false;
    Physics2D::ApplySettings(*settings);
    const auto entry = settings->gameSettings.find("playerSize");
    if (entry == settings->gameSettings.end()) return true;
    // Exceptions are switched off for this parse: malformed text gives a discarded value, which is
    // not an array and so ends in the error below.
    const nlohmann::json s = nlohmann::json::parse(entry->second, nullptr, false);
    // The limits are tested on the double, before the cast to float, so a number such as 1e300 is
    // refused and never converted. 80 passes, 0 does not.
    const auto sane = [](const nlohmann::json& v) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        return std::isfinite(d) && d > 0.0 && d <= MAX_PLAYER_SIZE;
    };
    // Both numbers are checked before either is stored, so the size never changes by half.
    if (s.is_array() && s.size() == 2 && sane(s[0]) && sane(s[1])) {
        storedPlayerSize() = {s[0].get<float>(), s[1].get<float>()};
        return true;
    }
    Log::error(
        fmt::format("{}: \"playerSize\" must be two numbers above 0 and at most {} units [width, height]; "
                    "keeping {} x {}",
                    path, MAX_PLAYER_SIZE, storedPlayerSize().x, storedPlayerSize().y));
    return false;
}

Vector2 playerSize() { return storedPlayerSize(); }

GameObject* addGround(const std::string& name, Vector2 min, Vector2 max) {
    GameObject* obj = addBox(name, "Environment", min, max);
    LevelLook::dressGround(*obj, max - min);
    return obj;
}

// Draws one box and collides as another. A collider box without width or height adds no collider,
// leaving ground that is only seen.
GameObject* addGround(const std::string& name, Vector2 min, Vector2 max, Vector2 colliderMin, Vector2 colliderMax) {
    GameObject* obj = addObject(name, "Environment", min, max);
    const Vector2 size = colliderMax - colliderMin;
    if (size.x > 0.0f && size.y > 0.0f) {
        // Shaped before it joins the world, as a box of its own would be.
        obj->setActive(false);
        auto* box = obj->addComponent<BoxCollider2D>(size);
        // The offset is measured from the object's centre. Drawn from (0, 0) to (4, 2) with a
        // collider from (0, 0) to (10, 2), the centres are (2, 1) and (5, 1), so the offset is (3,
        // 0).
        box->setOffset((colliderMin + colliderMax) * 0.5f - (min + max) * 0.5f);
        obj->setActive(true);
    }
    LevelLook::dressGround(*obj, max - min);
    return obj;
}

// Asks LevelLook the same question the drawing follows, so a blade shown as a disc also collides
// as one, out to the tips of its teeth. Every other hazard, a long blade included, is a box.
void addHazardCollider(GameObject& obj, const std::string& tag, Vector2 size) {
    if (tag == "Blade" && LevelLook::drawsBladeDisc(size)) {
        obj.addComponent<CircleCollider2D>(LevelLook::bladeDiscRadius(size));
    } else {
        obj.addComponent<BoxCollider2D>(size);
    }
}

GameObject* addHazard(const std::string& name, const std::string& tag, Vector2 min, Vector2 max) {
    GameObject* obj = addObject(name, "Obstacle", min, max);
    // With no tag the object keeps the one it was created with; it then gets a box collider and is
    // drawn as spikes.
    if (!tag.empty()) obj->setTag(tag);
    addHazardCollider(*obj, tag, max - min);
    LevelLook::dressHazard(*obj, tag, max - min);
    return obj;
}

GameObject* addMovingPlatform(const std::string& name, Vector2 min, Vector2 max) {
    GameObject* obj = addBox(name, "Environment", min, max);
    LevelLook::dressPlatform(*obj, max - min);
    auto* body = obj->addComponent<Rigidbody2D>();
    // A kinematic body is not moved by gravity or by contacts, so the player's weight cannot push
    // the platform off its path.
    body->setBodyType(RigidbodyType2D::Kinematic);
    return obj;
}

GameObject* addEndPoint(Vector2 center, Vector2 size) {
    // The layer name matters beyond physics: LevelRunner finds the goal by it.
    GameObject* obj = addBox("End Point", "End Point", center - size * 0.5f, center + size * 0.5f);
    LevelLook::dressEndPoint(*obj, size);
    return obj;
}

GameObject* addLevelSpecifics(float secondStarTime, float thirdStarTime) {
    GameObject* obj = GameObject::Create("LevelSpecifics");
    auto* specifics = obj->addComponent<LevelSpecifics>();
    specifics->secondStarTime = secondStarTime;
    specifics->thirdStarTime = thirdStarTime;
    return obj;
}

PlayerController* addPlayer(Vector2 feet) {
    const Vector2 size = playerSize();
    GameObject* obj = GameObject::Create("Player");
    obj->setLayer(LayerMask::NameToLayer("Player"));
    obj->setTag("Player");
    // The object's position is the middle of the body, so half the height is added: feet at y = 10
    // with a height of 2.4 put it at 11.2.
    obj->transform().setPosition({feet.x, feet.y + size.y * 0.5f, 0.0f});
    auto* body = obj->addComponent<Rigidbody2D>();
    // Without this a contact off centre would tip the box over. The body is also kept awake while
    // at rest, and continuous detection stops a fast fall from passing through thin ground between
    // two steps.
    body->setFreezeRotation(true);
    body->setSleepMode(RigidbodySleepMode2D::NeverSleep);
    body->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* box = obj->addComponent<BoxCollider2D>(size);
    // Velocity is written every step: no friction, so walls never hold the player by themselves.
    auto normal = PhysicsMaterial2D::Create("Player Normal", 0.0f, 0.0f);
    // Same values as the normal material but a separate object; the controller is handed both, and
    // the collider starts with the normal one.
    auto hug = PhysicsMaterial2D::Create("Player Wall Hug", 0.0f, 0.0f);
    box->setSharedMaterial(normal);
    auto* sprite = obj->addComponent<SpriteRenderer>();
    sprite->setSize(size);

    // The trail hangs on a root of its own, set to one side of the player, so the root can be
    // shifted without touching the trail's own transform.
    GameObject* root = GameObject::Create("Trail Root");
    root->transform().setParent(&obj->transform(), false);
    root->transform().setLocalPosition({-PlayerController::TRAIL_ROOT_POS, 0.0f, 0.0f});
    GameObject* trailObj = GameObject::Create("Trail");
    trailObj->transform().setParent(&root->transform(), false);
    auto* trail = trailObj->addComponent<TrailRenderer>();
    // The trail starts at 60 % of the player's height, 1.44 units for a height of 2.4, and narrows
    // to nothing.
    trail->setStartWidth(size.y * 0.6f);
    trail->setEndWidth(0.0f);
    trail->setTime(0.3f);

    auto* player = obj->addComponent<PlayerController>();
    // Matches the layer addGround and addMovingPlatform use; ground moved to another layer would
    // fall outside this mask.
    player->standableLayer = LayerMask::GetMask("Environment");
    player->physMatNormal = normal;
    player->physMatWallHug = hug;
    LevelLook::dressPlayer(*player, size);
    return player;
}

// configure may be empty. It runs after the masks and particle pools are set, so it can replace
// them, and before activation, so the components start with the final values.
LevelController* addSession(const std::function<void(LevelController&)>& configure) {
    GameObject* obj = GameObject::Create("Level");
    // Inactive while its settings are filled: the components are created on activation.
    obj->setActive(false);
    obj->addComponent<CrossPlatformInputManager>();
    obj->addComponent<InputController>();
    auto* session = obj->addComponent<LevelController>();
    // Beams and tracking lines stop at ground and platforms; a turret's sight
    // ray reaches the player unless ground stands in the way.
    session->laserHitLayerMask = static_cast<unsigned>(static_cast<int>(LayerMask::GetMask("Environment")));
    session->playerSeenLayerMask = static_cast<unsigned>(static_cast<int>(LayerMask::GetMask("Environment", "Player")));
    LevelLook::addParticlePools(*session, playerSize());
    if (configure) configure(*session);
    obj->setActive(true);
    return session;
}

}  // namespace LevelSetup
