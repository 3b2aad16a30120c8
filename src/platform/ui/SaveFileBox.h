#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

struct SaveFileRequest {
    // Name filters in the platform's form ("ＣＳＶファイル (*.csv)"); the
    // first is selected.
    QStringList filters;
    // The suggested name, shown in the current folder.
    QString fileName;
    // Added when the user types a name without an extension.
    QString defaultSuffix;
    // The box's title; empty: the platform's own.
    QString title;
    // What the file is, for the message when it cannot be saved where
    // named (「PDFファイルを保存できません。」).
    QString what = QStringLiteral("ファイル");
};

// Shows the platform's modal save box; the chosen file's full path, or the
// empty text when the user cancels. A new name longer than its folder takes
// is refused in the box with a message, and the file chosen is checked by
// maySave, the box staying open until it passes.
QString chooseSaveFile(const SaveFileRequest &request, QWidget *parent = nullptr);

// The rule every file the user names for saving passes before anything is
// made: where the file cannot be written (its folder missing, not a
// folder, closed to the user; something other than a file at its name) the
// user is told why, led by 「<what>を保存できません。」; a file already
// there is replaced only when the user agrees (mayReplace). True when the
// file may be written.
bool maySave(const QString &path, const QString &what, QWidget *parent = nullptr);

// Whether a file may be written at `path`: true when none is there yet or
// the user agrees to replace it, asked as a save box asks
// (「…は既にあります。上書きしますか？」, No the default).
bool mayReplace(const QString &path, QWidget *parent = nullptr);

// Tests answer save boxes through a responder instead of showing them.
using SaveFileResponder = std::function<QString(const SaveFileRequest &)>;
void setSaveFileResponder(SaveFileResponder responder); // empty: real boxes again

} // namespace ui
