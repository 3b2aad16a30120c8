#pragma once

#include <QChar>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// What a box that takes only some characters (IDs, numbers, telephone
// numbers, half-width grid columns) makes of a paste: all of it, each
// character as it would go in typed, or none of it, with the reason shown
// to the user. A paste cut down to what the box takes would store
// something else than what was copied without a word.
struct PasteVerdict {
    // What goes in, when nothing is refused.
    QString taken;
    // Why nothing goes in, in a short Japanese sentence; empty when taken.
    QString refusal;

    // `taken` is the box's whole value and goes in over all of its text,
    // not at the caret (a date is pasted whole).
    bool wholeValue = false;

    bool refused() const { return !refusal.isEmpty(); }
};

// Judges `pasted` for a box whose rule for a typed character is `accept`
// (the character as it goes in, or a null QChar when refused; it sees each
// character in the form a CP932 file gives it back, as text::enterableText
// hands it). Blanks and line breaks at either end, which a copied cell or
// line brings along, are left out. A line break or a tab inside parts two
// copied cells or lines: two values are not one, and the paste is refused.
// Other control characters inside go as they do from every field. Any
// other character the box refuses refuses the whole paste; so does a paste
// longer than `room` characters (-1: no limit), the box taking at most
// `limit` in all.
PasteVerdict judgePaste(const QString &pasted, qsizetype room, int limit, const std::function<QChar(QChar)> &accept);

// Shows the reason of a refused paste in a small note just below `box`
// (above it where the window has no room below), over the window's other
// controls and without taking the focus; it goes after a few seconds or
// when another note comes. The note is the window's child named "boxNote".
void showBoxNote(QWidget *box, const QString &text);

} // namespace ui
