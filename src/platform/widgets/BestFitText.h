#pragma once
// Shrinks a label's font until its text fits its rect (one line when the label
// does not wrap, the rect's height when it does), between maxSize and minSize
// canvas units, so a long translation never runs out of its box.
#include <string>

#include "platform/core/Component.h"

class Text;

class BestFitText : public Component {
public:
    float maxSize = 28.0f;  ///< canvas units: the size the layout was drawn for
    float minSize = 10.0f;  ///< canvas units: below this text stops being readable

    /// Fits now (also done every frame after the text or the rect changed).
    void fit();
    void lateUpdate() override { fit(); }

private:
    std::string fittedText_;
    float fittedWidth_ = -1.0f, fittedHeight_ = -1.0f, fittedMax_ = -1.0f;
};
