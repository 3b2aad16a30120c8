/*
 * Reads a printer's output file back into PdfFacts, either by running external tools through
 * toolOutput or by parsing its bytes directly. A PDF goes through pdfinfo for each page's paper
 * and pdftotext for each page's text, and through pdftotext's word boxes for a word's height when
 * one is asked for. PostScript is first turned into a temporary PDF with ps2pdf and read the same
 * way, then Ghostscript's inkcov device adds one flag per page. PCL is only scanned for escape
 * sequences, so it yields paper sizes alone.
 */
#include "PrinterOutput.h"

#include "SystemTools.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {

namespace {

double wordHeightIn(const QString &path, const QString &word)
{
    const QString boxes = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                                   QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    static const QRegularExpression box(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = box.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        // A box's text only has to contain `word`, so "paper" also matches "papers", and the first
        // such box wins. With yMin 100.5 and yMax 112.5 the height is 12.
        if (m.captured(5).contains(word))
            return m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return 0;
}

} // namespace

PdfFacts readPdf(const QString &path, const QString &word)
{
    PdfFacts facts;
    // Asking for pages 1 to 100000 makes pdfinfo print a size line for every page rather than for
    // the first only.
    const QString info =
        toolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("100000"), path});
    static const QRegularExpression sizeLine(QStringLiteral(R"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"),
                                             QRegularExpression::MultilineOption);
    for (auto it = sizeLine.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        const double w = m.captured(2).toDouble(), h = m.captured(3).toDouble();
        // The sides are sorted so that orientation does not matter: a landscape page of 842 x 595
        // pts is stored as 595 x 842.
        facts.papers << QSizeF(qMin(w, h), qMax(w, h));
    }
    const QString text = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                                  QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // page. That piece is dropped, and an empty or failed output likewise gives no pages at all.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    // With all white space removed, a test can compare text without caring where the tool broke
    // lines.
    for (QString &p : pages)
        p.remove(space);
    facts.pageTexts = pages;
    if (!word.isEmpty())
        facts.wordHeight = wordHeightIn(path, word);
    return facts;
}

PdfFacts readPostScript(const QString &path, const QString &word)
{
    // The folder and its PDF are removed when this function returns, after readPdf has finished
    // with them.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("drawn.pdf"));
    // A null result from the tool counts as failure and gives empty facts, without the inkcov
    // pass.
    if (toolOutput(QStringLiteral("ps2pdf"), {path, pdf}).isNull())
        return {};
    PdfFacts facts = readPdf(pdf, word);
    // A line of each page's ink coverage: "0.01234  0.01234  0.01234  0.01234 CMYK OK".
    const QString coverage = toolOutput(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-"),
                                                              QStringLiteral("-sDEVICE=inkcov"), path});
    // inkcov runs on the PostScript itself, not on the PDF. Each line holding four numbers and
    // then "CMYK" is one page, in order, and any other line is skipped.
    for (const QString &line : coverage.split(QLatin1Char('\n'))) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() < 5 || parts[4] != QLatin1String("CMYK"))
            continue;
        double ink = 0;
        for (int i = 0; i < 4; ++i)
            ink += parts[i].toDouble();
        // A page counts as inked when its four coverage values sum above zero, for example 0 + 0 +
        // 0 + 0.01234.
        facts.inked << (ink > 0);
    }
    return facts;
}

PdfFacts readPcl(const QString &path)
{
    // The paper sizes of PCL's page size command, in points.
    static const QHash<int, QSizeF> papers{{1, {522, 756}},   {2, {612, 792}},  {3, {612, 1008}},
                                           {25, {420, 595}},  {26, {595, 842}}, {27, {842, 1191}},
                                           {45, {516, 729}},  {46, {729, 1032}}};
    PdfFacts facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return facts;
    const QByteArray d = file.readAll();
    qsizetype i = 0;
    // Each pass skips ahead to the next escape byte. A parameterized command is then read as its
    // first character, a group character and one or more value-letter pairs. For ESC & l 26 A,
    // parameterized is '&', group is 'l', the value is 26 and the letter is 'A'.
    while (i < d.size()) {
        if (d[i] != '\x1b') {
            ++i;
            continue;
        }
        ++i;
        if (i >= d.size())
            break;
        const char parameterized = d[i];
        if (parameterized < 0x21 || parameterized > 0x2f) {
            ++i; // a two-character command (ESC E)
            continue;
        }
        // A parameterized command needs its group byte as well, so one cut off at the end of the
        // file ends the scan.
        if (i + 1 >= d.size())
            break;
        const char group = d[i + 1];
        i += 2;
        // Values with their parameter letters; an upper-case letter ends
        // the command, a lower-case one chains the next value.
        for (;;) {
            const qsizetype start = i;
            while (i < d.size() && (QChar::fromLatin1(d[i]).isDigit() || d[i] == '+' || d[i] == '-' || d[i] == '.'))
                ++i;
            // Digits that run to the end of the file leave no letter, so the scan stops here. The
            // outer loop ends too, since i has reached the size.
            if (i >= d.size())
                break;
            const int value = d.mid(start, i - start).toInt();
            const char letter = d[i++];
            // Clearing bit 0x20 maps a lower-case letter to upper case, for example 'w' to 'W', so
            // both the chaining and the ending form of a letter are recognised.
            const char upper = char(letter & ~0x20);
            // Skipping the block's byte count keeps an escape byte inside the raster from being
            // read as a command. A count that reaches past the end of the data simply ends the
            // scan.
            if (parameterized == '*' && group == 'b' && (upper == 'W' || upper == 'V'))
                i += value; // raster data, which may hold any byte
            // A value that is not in the hash is stored as a negative size of that number, so 99
            // gives -99 x -99 and a test can still see which command was sent.
            if (parameterized == '&' && group == 'l' && upper == 'A')
                facts.papers << papers.value(value, QSizeF(-value, -value));
            if (letter >= 0x40 && letter <= 0x5e)
                break;
        }
    }
    return facts;
}

} // namespace testsupport
