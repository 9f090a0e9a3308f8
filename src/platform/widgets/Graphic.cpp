#include "platform/widgets/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/RectTransform.h"

void Graphic::awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    // Drawing asks for it several times per label per frame; a cast walk over the
    // object's components each time cost more than the label's drawing.
    if (RectTransform* rt = rectTransform_.get()) return rt;
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    rectTransform_ = rt;
    return rt;
}

Color Graphic::drawColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a * Mathf::Clamp01(groupAlpha)};
}

bool Graphic::raycastHit(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->containsScreenPoint(screenPoint);
}
