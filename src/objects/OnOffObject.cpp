/*
 * Switches a game object on and off in a cycle and runs the optional warning before it comes on.
 * awake checks the settings and books the first updateOnOff at a level time; after that each
 * updateOnOff flips the object and books the next one with invoke, so the cycle keeps itself
 * going. The off half also books turnOnIndicator, whose tween blinks the indicator until the on
 * half calls turnOffIndicator. Calls are booked while the object is inactive, so the cycle depends
 * on invoke still firing then.
 */
#include "objects/OnOffObject.h"

#include <algorithm>
#include <cmath>

#include "level/LevelController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "objects/ObjectLooks.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace {
const char* const SWITCH_CALL = "updateOnOff";
const char* const INDICATOR_CALL = "turnOnIndicator";
}  // namespace

bool OnOffObject::settingsValid() const {
    const std::string& name = gameObject().name();
    // Written as "not at least" so that NaN, which fails every comparison, is refused too.
    if (!(onDuration >= MIN_DURATION) || !(offDuration >= MIN_DURATION)) {
        Log::errorf("OnOffObject \"{}\": onDuration {} and offDuration {} must be at least {} s; it stays as it is",
                    name, onDuration, offDuration, MIN_DURATION);
        return false;
    }
    if (!std::isfinite(initialDelay) || !std::isfinite(indicatorDuration)) {
        Log::errorf("OnOffObject \"{}\": initialDelay and indicatorDuration must be finite; it stays as it is", name);
        return false;
    }
    // The warning starts offDuration - indicatorDuration after switching off, so that wait must be
    // above 0: 3 and 1 give 2 s, while 1 and 2 would give -1 s.
    if (indicator && indicatorDuration >= offDuration) {
        Log::errorf("OnOffObject \"{}\": indicatorDuration {} must be shorter than offDuration {}; it stays as it is",
                    name, indicatorDuration, offDuration);
        return false;
    }
    return true;
}

void OnOffObject::awake() {
    // Done before the check, so an object with refused settings still starts off, and then stays
    // off.
    if (startAsOff) gameObject().setActive(false);
    // Checked before anything is scheduled: a refused object shows no indicator either.
    if (!settingsValid()) return;
    Ref<OnOffObject> self(this);
    // No updateOnOff precedes the first off time, so its warning is booked here. With initialDelay
    // 3 and indicatorDuration 1 it shows after 2 s; when the delay is shorter than the warning, it
    // shows from the start for the time there is.
    if (startAsOff && indicator)
        invoke(INDICATOR_CALL, [self] {
            if (self) self->turnOnIndicator();
        }, std::max(0.0f, initialDelay - indicatorDuration));
    LevelController::SetTimedFunction([self] {
        if (self) self->updateOnOff();
    }, initialDelay);
}

void OnOffObject::updateOnOff() {
    Ref<OnOffObject> self(this);
    // The object's own active flag is the only record of the phase, so if other code switches the
    // object, the next call flips it from that state.
    if (gameObject().activeSelf()) {
        gameObject().setActive(false);
        invoke(SWITCH_CALL, [self] {
            if (self) self->updateOnOff();
        }, offDuration);
        // Booked without an indicator as well; turnOnIndicator then returns at once.
        invoke(INDICATOR_CALL, [self] {
            if (self) self->turnOnIndicator();
        }, offDuration - indicatorDuration);
    } else {
        gameObject().setActive(true);
        invoke(SWITCH_CALL, [self] {
            if (self) self->updateOnOff();
        }, onDuration);
        turnOffIndicator();
    }
}

void OnOffObject::turnOnIndicator() {
    GameObject* ind = indicator.get();
    if (!ind) return;
    ind->setActive(true);
    // The tween's callbacks outlive this call, so they share the counter on the heap instead of
    // using a local variable.
    auto value = std::make_shared<float>(0.0f);
    Ref<GameObject> shown(ind);
    indicatorTween = Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, BLINK_STEPS, BLINK_TIME)
                         .setDelay(std::max(0.0f, indicatorDuration - BLINK_TIME))
                         .setEase(Ease::Linear)
                         .setTarget(static_cast<const Object*>(this))
                         .onUpdate([value, shown] {
                             // Whole parts 0, 2 and 4 show the indicator and 1, 3 and 5 hide it,
                             // about 0.083 s apiece; the final 6 shows it again.
                             if (shown) shown->setActive(static_cast<int>(std::floor(*value)) % 2 == 0);
                         });
}

void OnOffObject::turnOffIndicator() {
    if (!indicator || !indicatorTween.state()) return;
    indicator->setActive(false);
    // Stops the blink's update, which could otherwise show the indicator again while the object is
    // on.
    indicatorTween.kill();
}

// ---------------------------------------------------------------- map class

namespace {

/// A pale outline of the box where the object will appear: its indicator.
GameObject* outlineIndicator(const LevelObject& o) {
    GameObject* ind = GameObject::Create(ObjectBuild::objectName(o) + " Indicator");
    ind->transform().setPosition({o.center.x, o.center.y, 0.0f});
    if (o.rotation != 0.0f) ind->transform().setRotationZ(o.rotation);
    auto* s = ind->addComponent<SpriteRenderer>();
    s->setSize(o.size);
    Color c = ObjectLooks::HAZARD_EDGE;
    c.a = ObjectLooks::INDICATOR_ALPHA;
    s->setColor(c);
    // Stays hidden until turnOnIndicator first shows it.
    ind->setActive(false);
    return ind;
}

GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::surfaceOf(o), o.size);
    OnOffObject::configure(*obj->addComponent<OnOffObject>(), o);
    auto* onOff = obj->getComponent<OnOffObject>();
    if (o.getBool("indicator")) {
        GameObject* indicator = outlineIndicator(o);
        ObjectBuild::rideAlong(*indicator, *obj, build);
        onOff->indicator = indicator;
    }
    return obj;
}

}  // namespace

// Leaves indicator unset, because that needs an object to be made; build does so when the map's
// flag is on.
void OnOffObject::configure(OnOffObject& c, const LevelObject& o) {
    c.startAsOff = o.getBool("startAsOff");
    c.initialDelay = o.getFloat("initialDelay");
    c.onDuration = o.getFloat("onDuration");
    c.offDuration = o.getFloat("offDuration");
    c.indicatorDuration = o.getFloat("indicatorDuration");
}

void OnOffObject::addSettings(std::vector<SettingSchema>& out) {
    out.push_back(flagSetting("startAsOff", "begin switched off"));
    out.push_back(floatSetting("initialDelay", "0", "level time of the first switch (seconds)", 0.0f));
    out.push_back(floatSetting("onDuration", "1", "seconds on", MIN_DURATION));
    out.push_back(floatSetting("offDuration", "1", "seconds off", MIN_DURATION));
    out.push_back(flagSetting("indicator", "warn before it comes on"));
    // The limit against offDuration involves two settings, so the range here cannot express it;
    // settingsValid checks it in awake.
    out.push_back(floatSetting("indicatorDuration", "2",
                               "seconds the warning shows before it comes on (steady, then three blinks in the last "
                               "0.5 s); must be shorter than offDuration",
                               0.0f));
}

ClassSchema OnOffObject::levelClass() {
    ClassSchema c{"OnOffObject", ShapeRule::Rectangle, 0, -1,
                  "a hazard or platform that switches on and off for ever, optionally warning before it comes on",
                  {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Spike)}};
    addSettings(c.settings);
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    return c;
}
