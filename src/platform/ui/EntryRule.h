#pragma once

#include <QValidator>

namespace ui {

// The entry rule of every text field (text::enterableText) on a line edit:
// what is typed, pasted, dropped or committed by the input method is put in
// the form the field keeps as it comes in, so the box never shows what it
// would not store, and a length limit counts only what is kept. The caret
// stays after the inserted text. Text set by the program is not judged.
//
// A half-width field also reads full-width letters, digits and signs and
// the ideographic space as their half-width forms (text::halfWidthForm).
class EntryRule : public QValidator {
public:
    explicit EntryRule(QObject *parent = nullptr, bool halfWidth = false)
        : QValidator(parent), m_halfWidth(halfWidth)
    {
    }
    State validate(QString &input, int &pos) const override;

private:
    QString kept(const QString &input) const;

    bool m_halfWidth;
};

} // namespace ui
