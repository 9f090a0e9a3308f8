// Fuzzes the "SceneInfo" catalogue: any text is refused or gives a catalogue
// within its limits, whose level tables the game then builds and looks up.
#include "FuzzSupport.h"
#include "progress/SceneController.h"
#include "progress/SceneInfo.h"
#include "progress/TextResources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::text(data, size);
    auto numbers = SceneInfo::Parse(text, "SceneInfo.txt");
    if (!numbers) return 0;
    if (numbers->size() < 2 || numbers->size() > static_cast<std::size_t>(SceneInfo::MAX_WORLDS) + 1)
        Fuzz::finding("accepted catalogue has the wrong number of worlds");
    TextResources::Provide(SceneInfo::RESOURCE_NAME, text);
    SceneController::ResetForTests();
    const int total = SceneController::TotalLevelsCount();
    if (total < 0 || total > SceneInfo::MAX_WORLDS * SceneInfo::MAX_LEVELS_PER_WORLD) Fuzz::finding("level count out of range");
    const int first = SceneController::GetBuildIndex(1, 1);
    if (total > 0 && (*numbers)[1] > 0 && first != (*numbers)[0]) Fuzz::finding("world 1 level 1 is not the first build index");
    SceneController::GetLevelInfo(first + total - 1);
    TextResources::ClearProvided();
    return 0;
}
