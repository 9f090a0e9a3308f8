#include "levelfiles/LevelBuild.h"

#include "levelfiles/LevelFile.h"

bool LevelBuild::isParent(int id) const {
    // Gathered on the first question: every moving object asks, and a map
    // may hold hundreds of objects.
    if (!parents_) {
        parents_.emplace();
        for (const LevelObject& o : level.objects) {
            const auto p = o.settings.find("parent");
            if (p != o.settings.end() && p->second.i != 0) parents_->insert(p->second.i);
        }
    }
    return parents_->count(id) > 0;
}
