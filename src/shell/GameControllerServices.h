#pragma once
// The application controller's side that faces the platform services, kept
// on the object that lives for the whole run: when created it subscribes to
// the cloud store's two events and to the platform hooks it owns (a game has
// been loaded), initialises the cloud store (its first synchronisation merges
// it), signs in to the game services (the failsafe follows the sign-in) and
// raises the game-start event (merge types, screen width); every frame it
// lets the cloud store work and raises the update event; at quit it raises
// the game-end event and writes the cloud store's pending values.
//
// A finished synchronisation with success, a change from elsewhere and a
// loaded game each run the cloud merge through the event fan-out
// (EventListeners::InitialCloudSync). A failed synchronisation is ignored.
#include "platform/core/Component.h"

class GameControllerServices : public Component {
public:
    static inline GameControllerServices* Instance = nullptr;
    /// How many cloud merges the fan-out has run in this run (the game window
    /// and tests show it; diagnostics only).
    static inline int CloudMergeCount = 0;

    /// After the save file's driver (-10000), before every game component: the
    /// frame's cloud news reach the level and the menus in the same frame.
    static constexpr int EXECUTION_ORDER = -9000;
    int executionOrder() const override { return EXECUTION_ORDER; }

    void awake() override;
    void update() override;
    void onApplicationQuit() override;
    void onDestroy() override;

    /// Runs the cloud merge through the fan-out (the three receivers in order).
    static void RunCloudMerge();
};
