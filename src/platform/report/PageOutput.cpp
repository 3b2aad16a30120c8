#include "platform/report/PageOutput.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PrintDialog.h"
#include "platform/report/PrinterSteps.h"
#include "platform/text/LineFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/ui/SaveFileBox.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QHash>
#include <QRawFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>

namespace report {

namespace {

// A long print is written for this long at a time between two turns of the
// progress window's loop.
constexpr int kPdfSliceMs = 50;

QPageLayout layoutFor(const Page &page)
{
    const QSizeF portrait(qMin(page.width, page.height) / 1440.0, qMax(page.width, page.height) / 1440.0);
    return QPageLayout(QPageSize(portrait, QPageSize::Inch), page.width > page.height ? QPageLayout::Landscape
                                                                                      : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool isUnifiedIdeograph(uint u)
{
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
}

// Radical code points (U+2E80..U+2FDF) and the ideograph that shares their
// glyph in the Japanese fonts pages are drawn with.
const QHash<uint, uint> &radicalIdeographs()
{
    static const QHash<uint, uint> table = [] {
        QHash<uint, uint> map;
        QString ideographs;
        for (uint u = 0x3400; u <= 0x9FFF; ++u)
            if (isUnifiedIdeograph(u))
                ideographs += QChar(char16_t(u));
        QString radicals;
        for (uint u = 0x2E80; u <= 0x2FDF; ++u)
            radicals += QChar(char16_t(u));
        for (const QString &family : {resolveFamily(QStringLiteral("ゴシック")), resolveFamily(QStringLiteral("明朝"))}) {
            const QRawFont font = QRawFont::fromFont(QFont(family));
            if (!font.isValid())
                continue;
            const QList<quint32> ideographGlyphs = font.glyphIndexesForString(ideographs);
            QHash<quint32, uint> byGlyph;
            for (int i = 0; i < ideographGlyphs.size() && i < ideographs.size(); ++i)
                if (ideographGlyphs[i] != 0 && !byGlyph.contains(ideographGlyphs[i]))
                    byGlyph.insert(ideographGlyphs[i], ideographs.at(i).unicode());
            const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
            for (int i = 0; i < radicalGlyphs.size() && i < radicals.size(); ++i) {
                const uint radical = radicals.at(i).unicode();
                const uint ideograph = byGlyph.value(radicalGlyphs[i]);
                if (ideograph != 0 && !map.contains(radical))
                    map.insert(radical, ideograph);
            }
        }
        for (uint u = 0x2F00; u <= 0x2FD5; ++u) {
            const QString d = QChar(char16_t(u)).decomposition();
            if (!map.contains(u) && d.size() == 1 && isUnifiedIdeograph(d.at(0).unicode()))
                map.insert(u, d.at(0).unicode());
        }
        return map;
    }();
    return table;
}

// Rewrites one "<XXXX>" code in place when it names a radical.
void restoreCode(QByteArray &pdf, qsizetype at)
{
    bool ok = false;
    const uint code = QByteArray::fromRawData(pdf.constData() + at + 1, 4).toUInt(&ok, 16);
    if (!ok || code < 0x2E80 || code > 0x2FDF)
        return;
    const uint ideograph = radicalIdeographs().value(code);
    if (ideograph == 0)
        return;
    const QByteArray hex = QByteArray::number(ideograph, 16).toUpper().rightJustified(4, '0');
    pdf.replace(at + 1, 4, hex);
}

} // namespace

// The text a PDF reader copies or finds comes from each font's ToUnicode
// map, which the PDF writer builds by asking the font which character a
// glyph stands for; it takes the lowest, and the Japanese fonts draw radicals
// (U+2F92 "⾒") with the same glyphs as the ideographs (U+898B "見"). The
// maps are plain text; codes are rewritten in place (same length), so the
// file's offsets stay valid.
void restoreIdeographText(QByteArray &pdf)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype begin = pdf.indexOf("beginbfrange", from);
        if (begin < 0)
            return;
        const qsizetype end = pdf.indexOf("endbfrange", begin);
        if (end < 0)
            return;
        qsizetype line = begin;
        while (line < end) {
            qsizetype next = pdf.indexOf('\n', line);
            if (next < 0 || next > end)
                next = end;
            const qsizetype bracket = pdf.indexOf('[', line);
            if (bracket >= 0 && bracket < next) {
                // "<first> <last> [<code> <code> ...]": one code per glyph.
                for (qsizetype at = pdf.indexOf('<', bracket); at >= 0 && at + 5 < next; at = pdf.indexOf('<', at + 1))
                    if (pdf.at(at + 5) == '>')
                        restoreCode(pdf, at);
            } else {
                // "<first> <last> <code>": only a range of one glyph is safe.
                const QList<QByteArray> parts = pdf.mid(line, next - line).trimmed().split(' ');
                if (parts.size() == 3 && parts[0] == parts[1] && parts[2].size() == 6)
                    restoreCode(pdf, line + pdf.mid(line, next - line).lastIndexOf('<'));
            }
            line = next + 1;
        }
        from = end;
    }
}

namespace {

PrinterMemory &printerMemory()
{
    static PrinterMemory memory;
    return memory;
}

void tell(const QString &text, QWidget *parent, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::showMessage(text, icon, ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
}

// The paper of a page, as printers name it.
QPageSize paperOf(const Page &page)
{
    const QSizeF portrait(qMin(page.width, page.height) / 20.0, qMax(page.width, page.height) / 20.0);
    return QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

QString paperName(const QPageSize &paper)
{
    if (paper.id() != QPageSize::Custom)
        return paper.name();
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return QStringLiteral("%1×%2mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
}

// The form's paper as the print system names it.
QByteArray mediaOf(const Page &first)
{
    const QPageSize paper = paperOf(first);
    if (paper.id() != QPageSize::Custom)
        return paper.key().toLatin1();
    const QSize points = paper.sizePoints();
    return "Custom." + QByteArray::number(points.width()) + "x" + QByteArray::number(points.height());
}

// The job's options: the paper (none: the printer's own), the form's
// orientation, each page at its own place (no fitting to the printable
// area). The pages chosen are in the document already.
JobOptions jobOptions(const Page &first, const QByteArray &media)
{
    JobOptions options{{"print-scaling", "none"},
                       {"orientation-requested", first.width > first.height ? "4" : "3"}};
    if (!media.isEmpty())
        options.prepend({"media", media});
    return options;
}

// Copies made by the print system: its filters or the printer start each
// copy on a sheet of its own when printing on both sides, and the document
// is sent once however many copies are asked for. Collation is told both
// in IPP's words and in the option name PostScript drivers read.
void addJobCopies(JobOptions &options, const PrintChoice &choice)
{
    options.append({QByteArray("copies"), QByteArray::number(choice.copies)});
    options.append({QByteArray("multiple-document-handling"),
                    QByteArray(choice.collate ? "separate-documents-collated-copies"
                                              : "separate-documents-uncollated-copies")});
    options.append({QByteArray("Collate"), QByteArray(choice.collate ? "True" : "False")});
}

// Writes the pages at the indexes of `order`, in that order, one page a
// call, into a PDF held in memory.
class PdfMaker {
public:
    PdfMaker(const QVector<Page> &pages, const QVector<int> &order, const QString &title)
        : m_pages(pages), m_order(order)
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_writer.setResolution(1440); // painter units are twips
        m_writer.setTitle(title);
        m_writer.setCreator(QStringLiteral("Quorvex5"));
        if (!order.isEmpty())
            m_writer.setPageLayout(layoutFor(pages[pageAt(0)]));
        m_painter.begin(&m_writer);
    }

    int done() const { return m_done; }
    int all() const { return int(m_order.size()); }

    // Paints the next page; true once every page is painted. A blank page
    // is on the paper of the page before it.
    bool paintNext()
    {
        if (m_done < all()) {
            const Page &page = m_pages[pageAt(m_done)];
            if (m_done > 0) {
                m_writer.setPageLayout(layoutFor(page));
                m_writer.newPage();
            }
            if (m_order[m_done] != kBlankPage)
                paintPage(m_painter, page, m_glyphs);
            ++m_done;
        }
        return m_done == all();
    }

    // The document, its ideographs' text restored.
    QByteArray finish()
    {
        m_painter.end();
        restoreIdeographText(m_bytes);
        return std::move(m_bytes);
    }

private:
    // The page whose paper the order's entry at `at` is printed on.
    int pageAt(int at) const
    {
        while (at > 0 && m_order[at] == kBlankPage)
            --at;
        return qMax(0, m_order[at]);
    }

    const QVector<Page> &m_pages;
    const QVector<int> &m_order;
    QByteArray m_bytes;
    QBuffer m_buffer{&m_bytes};
    QPdfWriter m_writer{&m_buffer};
    QPainter m_painter;
    GlyphCache m_glyphs;
    int m_done = 0;
};

// Writes the chosen pages as PDF with a progress window; empty when the
// user cancelled.
QByteArray pdfWithProgress(const QVector<Page> &pages, const QVector<int> &order, const QString &title,
                           QWidget *parent)
{
    ui::ProgressWindow progress(QStringLiteral("印刷"), QStringLiteral("印刷しています..."), parent);
    progress.setMaximum(int(order.size()));
    PdfMaker pdf(pages, order, title);
    const bool done = progress.run([&] {
        // Pages for a moment at a time, then the windows have their turn.
        const QDeadlineTimer slice(kPdfSliceMs);
        bool last = false;
        do
            last = pdf.paintNext();
        while (!last && !slice.hasExpired());
        progress.setText(QStringLiteral("印刷しています... %1 / %2 ページ").arg(pdf.done()).arg(pdf.all()));
        progress.setValue(pdf.done());
        return last;
    });
    return done ? pdf.finish() : QByteArray();
}

} // namespace

void setPrinterMemory(PrinterMemory memory)
{
    printerMemory() = std::move(memory);
}

namespace {

QString &pdfFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString proposedPdfFolder()
{
    return pdfFolder().isEmpty() ? QDir::homePath() : pdfFolder();
}

QString proposedPdfFile(const QString &title)
{
    QString name = title.isEmpty() ? QStringLiteral("print") : title;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(proposedPdfFolder()).filePath(name + QStringLiteral(".pdf"));
}

void rememberPdfFolder(const QString &file)
{
    pdfFolder() = QFileInfo(file).absolutePath();
}

namespace {

const QString kPdfFile = QStringLiteral("PDFファイル");

} // namespace

QString choosePdfFile(const QString &proposed, QWidget *parent)
{
    ui::SaveFileRequest request;
    request.title = QStringLiteral("PDFファイルに保存");
    request.filters = QStringList{QStringLiteral("PDF (*.pdf)")};
    request.fileName = proposed;
    request.defaultSuffix = QStringLiteral("pdf");
    request.what = kPdfFile;
    return ui::chooseSaveFile(request, parent);
}

bool mayWritePdf(const QString &path, QWidget *parent)
{
    return ui::maySave(path, kPdfFile, parent);
}

bool printWithDialog(const QVector<Page> &pages, QWidget *parent, const QString &title, int current)
{
    if (pages.isEmpty())
        return false;
    const std::optional<PrinterList> printers = askPrinters(parent);
    if (!printers)
        return false;
    const int count = int(pages.size());
    // Printer names are told apart regardless of case (the settings file
    // keeps them in upper case).
    const QString last = printerMemory().load ? printerMemory().load() : QString();
    const auto known = std::find_if(printers->names.cbegin(), printers->names.cend(), [&](const QString &n) {
        return !last.isEmpty() && n.compare(last, Qt::CaseInsensitive) == 0;
    });
    const QString offered = known != printers->names.cend()                   ? *known
                            : printers->names.contains(printers->defaultName) ? printers->defaultName
                                                                              : printers->names.first();
    PrintDialog dialog(*printers, offered, title, count, parent);
    if (dialog.exec() != QDialog::Accepted) {
        if (dialog.silent())
            tell(silentPrintSystem(), parent);
        return false;
    }
    const PrintChoice choice = dialog.choice();
    if (chosenPages(choice, count, current).isEmpty()) {
        tell(QStringLiteral("指定されたページはありません（%1 ページまでです）。").arg(count), parent);
        return false;
    }

    if (choice.printer.isEmpty()) {
        const QByteArray pdf = pdfWithProgress(pages, printOrder(choice, count, current), title, parent);
        if (pdf.isEmpty())
            return false;
        try {
            text::writeBytes(choice.file, pdf);
        } catch (const text::TextFileError &e) {
            tell(QStringLiteral("PDFファイルを保存できませんでした。\r\n") + e.message(), parent, ui::Icon::Critical);
            return false;
        }
        return true;
    }

    const QString &name = choice.printer;
    if (printerMemory().save)
        printerMemory().save(name);
    const std::optional<PrinterState> state = askPrinter(name, parent);
    if (!state)
        return false;
    const QPageSize paper = paperOf(pages.first());
    QByteArray media = mediaOf(pages.first());
    // A printer that names no paper at all is not asked about it.
    const bool namesPaper = !state->paper.sizes.isEmpty() || !state->paper.ranges.isEmpty();
    if (namesPaper && !state->paper.takes(paper.size(QPageSize::Millimeter))) {
        if (ui::showMessage(QStringLiteral("プリンタ「%1」には、印刷フォームの用紙（%2）がありません。\r\n"
                                           "このまま印刷しますか？")
                                .arg(name, paperName(paper)),
                            ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No, QString(), parent) !=
            ui::Answer::Yes)
            return false;
        // On the printer's own paper, as the form lies, not fitted to it.
        media = state->defaultMedia;
    }
    JobOptions options = jobOptions(pages.first(), media);
    if (!choice.sides.isEmpty())
        options.append({"sides", choice.sides});
    // A printer that takes fewer copies than asked gets them in the
    // document, each copy on sheets of its own.
    const bool jobCopies = choice.copies > 1 && choice.copies <= state->copiesMax;
    const QVector<int> order = jobCopies ? chosenPages(choice, count, current)
                                         : printOrder(choice, count, current, choice.sides.startsWith("two-sided"));
    if (jobCopies)
        addJobCopies(options, choice);
    const QByteArray pdf = pdfWithProgress(pages, order, title, parent);
    if (pdf.isEmpty())
        return false;
    return handOver(name, *state, title, pdf, options, parent);
}

QByteArray pdfBytes(const QVector<Page> &pages, const QString &title)
{
    QVector<int> order(pages.size());
    std::iota(order.begin(), order.end(), 0);
    PdfMaker pdf(pages, order, title);
    while (!pdf.paintNext()) {
    }
    return pdf.finish();
}

void writePdf(const QString &path, const QVector<Page> &pages, const QString &title)
{
    text::writeBytes(path, pdfBytes(pages, title));
}

} // namespace report
