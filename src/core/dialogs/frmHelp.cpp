/*
 * Shows the manual's HTML in a top-level window around a QTextBrowser. The constructor sizes and
 * centres the window, ShowManual loads the pages and brings it forward, and a bare Esc closes it.
 * Because of WA_DeleteOnClose, closing the window also deletes it.
 */
#include "core/dialogs/frmHelp.h"

#include "core/WindowMemory.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

frmHelp::frmHelp(QWidget *parent) : QWidget(parent, Qt::Window), txtManual(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    txtManual->setObjectName(QStringLiteral("txtManual"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ヘルプ"));
    // Only the manual's own chapters are followed; nothing is fetched.
    txtManual->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtManual);
    // About a page of the manual, on any screen.
    const QRect area = screen()->availableGeometry();
    // On a 1280×800 area: qMin(900, 1024) by qMin(720, 640) gives 900×640.
    resize(qMin(900, area.width() * 4 / 5), qMin(720, area.height() * 4 / 5));
    CenterForm(this);
}

void frmHelp::ShowManual(const QString &html, const QString &folder)
{
    // Set before setHtml so that relative picture paths resolve in folder while the document
    // loads.
    txtManual->setSearchPaths({folder});
    txtManual->setHtml(html);
    const QString title = txtManual->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("ヘルプ") : title);
    show();
    raise();
    activateWindow();
    txtManual->setFocus(Qt::OtherFocusReason);
}

void frmHelp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
