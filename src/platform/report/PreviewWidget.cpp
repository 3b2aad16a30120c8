/*
 * Shows pages one at a time on a white canvas that sits on a grey desk inside a scroll area, with
 * a tool bar for navigation, zoom, printing and PDF. Pages come from setPages, and optionally from
 * a feed. A zero-interval timer calls feedStep while the event loop is idle, and each step is
 * bounded by kFeedStepMs. Anything that needs a page not yet rendered calls feedUpTo, which blocks
 * until the page is there. updateNavigation refreshes the controls and the canvas's page pointer;
 * updateView also recomputes the scale and the canvas and desk sizes.
 */
#include "platform/report/PreviewWidget.h"

#include "platform/report/PageOutput.h"
#include "platform/report/PagePainter.h"
#include "platform/text/LineFile.h"
#include "platform/ui/HalfWidthBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressWindow.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

// Paints one page, or only white when `page` is null. `page` points into PreviewWidget::m_pages,
// so it must be re-pointed whenever that vector may have reallocated.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(QWidget *parent) : QWidget(parent) {}
    const Page *page = nullptr;
    double scale = 0.1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!page)
            return;
        // Page coordinates are in twips, so `scale` is pixels per twip.
        p.scale(scale, scale);
        paintPage(p, *page);
    }
};

namespace {

QToolButton *toolButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

const int kMargin = 12; // pixels of grey around the page

// How long one step of rendering further pages may keep the window from
// answering.
const int kFeedStepMs = 15;

} // namespace

PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent)
{
    m_first = toolButton(QStringLiteral("|◀"), QStringLiteral("最初のページ"), this);
    m_prev = toolButton(QStringLiteral("◀"), QStringLiteral("前のページ"), this);
    m_next = toolButton(QStringLiteral("▶"), QStringLiteral("次のページ"), this);
    m_last = toolButton(QStringLiteral("▶|"), QStringLiteral("最後のページ"), this);
    m_print = toolButton(QStringLiteral("印刷..."), QStringLiteral("印刷"), this);
    m_pdf = toolButton(QStringLiteral("PDF保存..."), QStringLiteral("PDFファイルに保存"), this);
    m_pageBox = new ui::HalfWidthBox<QSpinBox>(this);
    m_pageBox->setMinimum(1);
    m_pageCountLabel = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    // The item data is the zoom value: 0 fits the whole page, -1 fits the width, and the rest are
    // factors.
    m_zoomBox->addItem(QStringLiteral("ページ全体"), 0.0);
    m_zoomBox->addItem(QStringLiteral("ページ幅"), -1.0);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // This selects "fit width", matching m_zoom's default of -1. The signal is not connected yet,
    // so setZoom does not run here.
    m_zoomBox->setCurrentIndex(1);

    m_bar = new QHBoxLayout;
    m_bar->setContentsMargins(4, 2, 4, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{m_print, m_pdf, m_first, m_prev, m_pageBox,
                                                       m_pageCountLabel, m_next, m_last, m_zoomBox})
        m_bar->addWidget(w);
    m_bar->addStretch();

    // The page lies on a grey desk with a margin around it.
    m_desk = new QWidget(this);
    m_canvas = new PageCanvas(m_desk);
    m_canvas->setObjectName(QStringLiteral("page"));
    m_canvas->move(kMargin, kMargin);
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_desk);
    m_scroll->setWidgetResizable(false);
    // The fitting zooms follow the visible area, which is laid out only
    // after this widget has seen its own size.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(m_bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(m_prev, &QToolButton::clicked, this, [this] { setCurrentPage(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount() - 1); });
    // The box is 1-based and the pages are 0-based. updateNavigation blocks this signal while it
    // sets the box.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    connect(m_print, &QToolButton::clicked, this, &PreviewWidget::print);
    connect(m_pdf, &QToolButton::clicked, this, &PreviewWidget::saveAsPdf);
    m_feedTimer = new QTimer(this);
    // An interval of 0 fires each time the event loop has nothing else to do.
    m_feedTimer->setInterval(0);
    connect(m_feedTimer, &QTimer::timeout, this, &PreviewWidget::feedStep);
    setFocusPolicy(Qt::StrongFocus);
    updateView();
}

QToolButton *PreviewWidget::addCloseButton()
{
    QToolButton *close = toolButton(QStringLiteral("閉じる"), QStringLiteral("プレビューを閉じる"), this);
    m_bar->insertWidget(0, close);
    return close;
}

void PreviewWidget::setPages(const QVector<Page> &pages, PageFeed more)
{
    m_pages = pages;
    m_feed = std::move(more);
    // -1 marks "no page"; every use of m_current as an index checks for it or for an empty
    // m_pages.
    m_current = m_pages.isEmpty() ? -1 : 0;
    if (m_feed)
        m_feedTimer->start();
    else
        m_feedTimer->stop();
    updateView();
}

const QVector<Page> &PreviewWidget::pages()
{
    feedUpTo(-1);
    return m_pages;
}

int PreviewWidget::pageCount()
{
    return int(pages().size());
}

void PreviewWidget::feed(QDeadlineTimer deadline)
{
    // The feed returns true once it has appended the last page. Clearing m_feed marks every page
    // as shown and stops the idle steps.
    if (m_feed(m_pages, deadline)) {
        m_feed = {};
        m_feedTimer->stop();
    }
    // The pages may have moved in memory.
    if (m_current < 0 && !m_pages.isEmpty()) {
        m_current = 0;
        updateView();
    } else {
        updateNavigation();
    }
}

void PreviewWidget::feedStep()
{
    if (m_feed)
        feed(QDeadlineTimer(kFeedStepMs));
}

void PreviewWidget::feedUpTo(int index)
{
    // Does nothing when there is no feed or the wanted page already exists.
    if (!m_feed || (index >= 0 && index < m_pages.size()))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    while (m_feed && (index < 0 || index >= m_pages.size()))
        feed(QDeadlineTimer(index < 0 ? QDeadlineTimer::Forever : 0));
    QGuiApplication::restoreOverrideCursor();
}

void PreviewWidget::setCurrentPage(int index)
{
    feedUpTo(index);
    if (m_pages.isEmpty())
        return;
    // For example, with 5 pages, index 7 becomes 4 and index -3 becomes 0.
    index = qBound(0, index, int(m_pages.size()) - 1);
    if (index == m_current)
        return;
    m_current = index;
    updateView();
    // A newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWidget::setZoom(double zoom)
{
    m_zoom = zoom;
    // A zoom value not in the list, such as 1.25, leaves the combo box as it is.
    const int i = m_zoomBox->findData(zoom);
    if (i >= 0 && i != m_zoomBox->currentIndex()) {
        // Blocking signals keeps the index change from calling setZoom again.
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(i);
    }
    updateView();
}

double PreviewWidget::scale() const
{
    const Page *page = m_current >= 0 ? &m_pages[m_current] : nullptr;
    // There are 1440 twips to the inch, so at 96 dpi 100 % is 96/1440 ≈ 0.0667 pixels per twip.
    const double dpiScale = logicalDpiX() / 1440.0;
    // A fitting zoom with no page falls back to 100 %.
    if (m_zoom > 0 || !page)
        return (m_zoom > 0 ? m_zoom : 1.0) * dpiScale;
    // For example, a viewport of 824×624 leaves 800×600. For a page 11906×16838 twips wide and
    // high, byWidth is about 0.0672 and the height gives about 0.0356, so the whole-page zoom
    // takes 0.0356. qMax(1, …) keeps a collapsed viewport from giving a zero or negative scale.
    const QSize view = m_scroll->viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    const double byWidth = qMax(1, view.width()) / double(page->width);
    if (m_zoom < 0)
        return byWidth;
    return qMin(byWidth, qMax(1, view.height()) / double(page->height));
}

void PreviewWidget::updateNavigation()
{
    const bool any = !m_pages.isEmpty();
    // While the feed runs, next and last stay enabled even on the last page shown, because
    // clicking them renders more pages.
    const bool further = any && (m_current < m_pages.size() - 1 || m_feed);
    m_first->setEnabled(any && m_current > 0);
    m_prev->setEnabled(any && m_current > 0);
    m_next->setEnabled(further);
    m_last->setEnabled(further);
    m_print->setEnabled(any);
    m_pdf->setEnabled(any);
    m_pageBox->setEnabled(any);
    {
        const QSignalBlocker block(m_pageBox);
        // The box's minimum is 1, so its maximum stays at least 1 even with no pages.
        m_pageBox->setMaximum(qMax(1, int(m_pages.size())));
        m_pageBox->setValue(m_current + 1);
    }
    m_pageCountLabel->setText(QStringLiteral("/ %1").arg(m_pages.size()));
    m_canvas->page = any ? &m_pages[m_current] : nullptr;
}

void PreviewWidget::updateView()
{
    updateNavigation();
    const bool any = !m_pages.isEmpty();
    m_canvas->scale = scale();
    if (any) {
        const Page &p = m_pages[m_current];
        // Each side is at least one pixel.
        m_canvas->resize(qMax(1, qRound(p.width * m_canvas->scale)), qMax(1, qRound(p.height * m_canvas->scale)));
    } else {
        m_canvas->resize(1, 1);
    }
    m_canvas->setVisible(any);
    // The scroll area does not resize the desk, so the desk's size drives the scroll bars.
    m_desk->resize(m_canvas->size() + QSize(2 * kMargin, 2 * kMargin));
    m_canvas->update();
}

bool PreviewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only the fitting zooms (0 and -1) depend on the viewport's size.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom <= 0) {
        // Fitting the width can add or take away the vertical scroll bar,
        // which resizes the viewport again; the sizes settle at once.
        const double before = m_canvas->scale;
        // Updating only on a real change in scale lets the resize round trip caused by the scroll
        // bar stop.
        if (qAbs(scale() - before) > 1e-9)
            updateView();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setCurrentPage(m_current + 1); break;
    case Qt::Key_PageUp: setCurrentPage(m_current - 1); break;
    case Qt::Key_Home:
        // Home and End without Ctrl go on to the base class.
        if (event->modifiers() & Qt::ControlModifier)
            setCurrentPage(0);
        else
            QWidget::keyPressEvent(event);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            setCurrentPage(pageCount() - 1);
        else
            QWidget::keyPressEvent(event);
        break;
    default: QWidget::keyPressEvent(event); break;
    }
}

void PreviewWidget::savePdf(const QString &path)
{
    writePdf(path, pages(), m_title);
}

void PreviewWidget::saveAsPdf()
{
    // pages() renders to the end first, so a report that turns out empty saves nothing.
    if (pages().isEmpty())
        return;
    const QString path = choosePdfFile(proposedPdfFile(m_title), this);
    if (path.isEmpty())
        return;
    // The folder is remembered before writing, so it is proposed again even if the write fails.
    rememberPdfFolder(path);
    try {
        savePdf(path);
    } catch (const text::TextFileError &e) {
        ui::showMessage(QStringLiteral("PDFファイルを保存できませんでした。\r\n") + e.message(), ui::Icon::Critical,
                        ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
    }
}

bool PreviewWidget::layOutWithProgress()
{
    if (!m_feed)
        return true;
    ui::ProgressWindow progress(QStringLiteral("印刷"), QStringLiteral("ページを作成しています..."), this);
    // run calls this repeatedly. Each call renders one bounded step and shows the page count so
    // far. Returning true once the feed is gone ends the window.
    return progress.run([this, &progress] {
        feed(QDeadlineTimer(kFeedStepMs));
        progress.setText(QStringLiteral("ページを作成しています... %1 ページ").arg(m_pages.size()));
        return !m_feed;
    });
}

void PreviewWidget::print()
{
    // After layOutWithProgress succeeds, m_pages holds every page, so it is passed directly.
    if (layOutWithProgress())
        printWithDialog(m_pages, this, m_title, m_current);
}

} // namespace report
