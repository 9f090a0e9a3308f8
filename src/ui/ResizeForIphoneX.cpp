/*
 * Sets the object's scale once, when the component awakes, and leaves wider objects such as its
 * children's own scales alone.
 */
#include "ui/ResizeForIphoneX.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/widgets/RectTransform.h"
#include "progress/Helper.h"

void ResizeForIphoneX::awake() {
    if (!getComponent<RectTransform>()) {
        Log::warningf("ResizeForIphoneX on \"{}\": the object has no RectTransform; nothing to shrink",
                      gameObject().name());
        return;
    }
    // Replaces the local scale; it does not multiply it.
    if (Helper::IsNarrowDisplay()) transform().setLocalScale({NARROW_SCALE, NARROW_SCALE, NARROW_SCALE});
}
