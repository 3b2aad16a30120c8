#pragma once

#include <QTranslator>

namespace ui {

// The commands of a text box's right-click menu.
enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// A command's caption in the program's own words. Every text box's menu
// shows them: the boxes that build their own menu take them from here, and
// QtTextsJa gives them to the menus of Qt's boxes (one-line, multi-line,
// spin and date boxes, the grid's editors).
QString editCommandText(EditCommand command);

// The texts of Qt's own file and print dialogs that Qt's Japanese
// translation leaves in English, and the captions of its text boxes'
// right-click menus in the program's words. Installed after Qt's translation, so that
// it is asked first; every other text it leaves to Qt's.
class QtTextsJa : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace ui
