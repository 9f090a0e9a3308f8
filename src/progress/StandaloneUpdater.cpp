/*
 * Forwards the component's frame and quit callbacks to the save-file helper.
 */
#include "progress/StandaloneUpdater.h"

#include "progress/StandaloneDataHelper.h"

void StandaloneUpdater::update() { StandaloneHelper::Update(); }
void StandaloneUpdater::onApplicationQuit() { StandaloneHelper::OnGameEnd(); }
