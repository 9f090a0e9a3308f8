/*
 * Tries font sizes from maxSize downwards in steps of FIT_STEP and keeps the first at which the
 * text's preferred size fits the rect, or minSize when none does. The last text, rect size and
 * maxSize are remembered, so the call made every frame measures again only after one of them
 * changes.
 */
#include "platform/widgets/BestFitText.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {
/// Canvas units the font shrinks by per try; fine enough that no size step shows.
constexpr float FIT_STEP = 1.0f;
}  // namespace

void BestFitText::fit() {
    Text* text = getComponent<Text>();
    RectTransform* rt = getComponent<RectTransform>();
    if (!text || !rt) return;
    const Rect r = rt->rect();
    if (text->text == fittedText_ && r.width == fittedWidth_ && r.height == fittedHeight_ && maxSize == fittedMax_)
        return;
    fittedText_ = text->text;
    fittedWidth_ = r.width;
    fittedHeight_ = r.height;
    fittedMax_ = maxSize;
    const bool wraps = text->horizontalOverflow == HorizontalWrapMode::Wrap;
    for (text->fontSize = maxSize; text->fontSize > minSize; text->fontSize -= FIT_STEP) {
        const bool fitsWidth = wraps || text->preferredWidth() <= r.width;
        if (fitsWidth && text->preferredHeight() <= r.height) return;
    }
    text->fontSize = minSize;
}
