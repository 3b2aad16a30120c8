#pragma once

#include <QWidget>

class QTextBrowser;

// The manual (an HTML file, see manualPath) in a window of the program's
// own, so that ヘルプ needs no browser: the contents' links lead to
// their chapters. The window does not block the others; Esc closes it.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    // Shows the manual's HTML, its pictures looked up in `folder`, from its
    // top, and brings the window forward.
    void ShowManual(const QString &html, const QString &folder);

    QTextBrowser *txtManual;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
