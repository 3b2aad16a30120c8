#pragma once

#include "platform/text/TypedText.h"

#include <QString>
#include <QValidator>

namespace ui {

// A spin box (QSpinBox, QDoubleSpinBox, QDateEdit) that reads the full-width
// digits and signs a typist with the input method on types, pastes or
// commits as the half-width ones: all of them reach the box's text through
// validate.
template <class Box>
class HalfWidthBox : public Box {
public:
    using Box::Box;

protected:
    QValidator::State validate(QString &input, int &pos) const override
    {
        input = text::halfWidthForm(input);
        return Box::validate(input, pos);
    }
};

} // namespace ui
