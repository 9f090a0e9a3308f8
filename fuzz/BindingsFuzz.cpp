// Fuzzes the input bindings file a player may edit: any text is loaded or
// refused (keeping the built-in bindings), never an abort, and the actions
// then update and read without trouble.
#include "FuzzSupport.h"
#include "platform/input/InputActions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool loaded = InputActions::loadBindingsFromString(Fuzz::text(data, size), "bindings.json");
    if (!loaded && !InputActions::hasAction("Jump")) Fuzz::finding("a refused file must leave the built-in bindings");
    InputActions::update();
    for (const std::string& name : InputActions::actionNames()) {
        const float v = InputActions::getAxisRaw(name);
        if (!(v >= -1.0f && v <= 1.0f)) Fuzz::finding("an axis reads outside -1 to 1");
        InputActions::getButton(name);
    }
    return 0;
}
