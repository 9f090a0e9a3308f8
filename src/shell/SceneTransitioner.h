#pragma once
// The block-grid scene transition. Every change of scene but a reload is hidden
// behind a full-screen grid of square blocks: covering, they pop up in a
// checkerboard order, wobbling; then the scene loads; revealing, they shrink
// away in the same order. All of it runs on real time, so it completes while
// game time is frozen. One transitioner lives for the whole run (Instance);
// its grid is built once and rebuilt by ReInit after a change of screen size.
//
// Timings (duration = 0.45 s): cover 0.225 s per block, odd blocks 0.15 s late,
// scene load 0.55 s after the start; reveal 3 end-of-frame points after the
// load, 0.225 s per block, odd blocks 0.225 s late; 0.8 s after the reveal
// starts the last block is watched until it has shrunk to 5 %.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"

class Canvas;

class SceneTransitioner : public Component {
public:
    /// One square of the grid, column by column (index = column × (vCount + 1) + row).
    struct Block {
        int column = 0;
        int row = 0;
        bool active = false;
        float scale = 0.0f;     ///< 0 … 1 of the block side
        float rotation = 0.0f;  ///< degrees about z
    };

    /// Rows that fit the screen height.
    float blocksPerHeight = 12.0f;
    /// Base time of a transition, seconds (real time).
    float duration = 0.45f;
    /// The blocks' colour: world 1's ground, so the grid reads as the game's own.
    Color blockColor{0x34 / 255.0f, 0x3f / 255.0f, 0x6e / 255.0f, 1.0f};

    int hCount = 0;  ///< highest column index
    int vCount = 0;  ///< highest row index
    int size = 0;    ///< block side, canvas units (pixels)
    std::vector<Block> blockList;
    /// Centre of the grid's lower-left block's lower-left corner from the screen's lower left, pixels.
    Vector2 holderPosition;
    /// What to do once the screen is covered (load the scene).
    std::function<void()> onTransitionOutComplete;

    static inline SceneTransitioner* Instance = nullptr;
    /// From the start of the cover until the reveal has ended.
    static inline bool IsTransitioning = false;

    /// The transitioner's object (kept across scene loads) with its overlay canvas;
    /// returns the existing one when there is one.
    static SceneTransitioner* Create();

    void awake() override;
    void onDestroy() override;

    /// Cover the screen, then load the scene by name or build index.
    void transitionToScene(const std::string& sceneName);
    void transitionToScene(int sceneIndex);
    /// Rebuild the grid after a change of screen size: after 10 end-of-frame
    /// points and again after 1 s; each skipped while a transition runs or the
    /// screen has no size (the old grid stays).
    static void ReInit();
    void reInit();

    /// Where block (column, row) is centred, pixels from the screen's lower left.
    Vector2 blockCentre(const Block& b) const;
    /// The overlay canvas; enabled only during a transition.
    Canvas* canvas() const;
    const Block* lastRect() const { return blockList.empty() ? nullptr : &blockList.back(); }
    /// Disables the canvas and deactivates every block.
    void hide();
    /// From the start of the reveal until it has ended.
    bool revealing() const { return revealing_; }

private:
    void init();
    void onSceneLoaded();
    /// One way of the animation: every block from fromScale to toScale (odd
    /// blocks later), wobbling, then `then` after duration + extraSeconds.
    struct Phase {
        float fromScale, toScale;
        Ease ease;
        float scalePart, oddDelayPart, wobblePart;  ///< parts of duration
        int wobbleLoops;
        float extraSeconds;
    };
    void animateBlocks(const Phase& phase, std::function<void()> then);
    void transitionOut();
    void transitionIn();
    void checkForClosing();
    /// Watches the last block until it has shrunk; ends quietly when a newer reveal took over.
    static Routine closingCheck(Ref<SceneTransitioner> self, int generation);
    void killOwnTweens();

    int sceneLoadedListener_ = 0;
    /// The blocks are shrinking away (from the reveal's start to its end).
    bool revealing_ = false;
    /// Bumped on every reveal, so a closing check of an earlier one ends quietly.
    int revealGeneration_ = 0;
};
