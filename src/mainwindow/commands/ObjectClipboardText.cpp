#include "mainwindow/commands/ObjectClipboardText.h"

#include "core/DateValue.h"
#include "core/Routines.h"
#include "core/RecordSteps.h"
#include "masters/DecimalText.h"
#include "platform/text/Cp932.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace clipboardtext {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCrLfMark = QStringLiteral("<CRLF>");
const QString kFirstLine = QStringLiteral("Quorvex5");
const QString kKindLine = QStringLiteral("オブジェクト/");
const QString kCountLine = QStringLiteral("件数/");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// A whole number in the range of the given bits, blanks around it allowed.
std::optional<qint64> wholeNumber(const QString &text, qint64 min, qint64 max)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}$"));
    const QString t = fnTrimBlanks(text);
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const qint64 value = t.toLongLong();
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

// The decimal digits of a value, written at the end of `buffer`.
QStringView decimal(qint64 value, char16_t (&buffer)[24])
{
    char16_t *end = buffer + 24, *p = end;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = u'-';
    return QStringView(p, end - p);
}

} // namespace

RecordLines::RecordLines(qint32 number, QString &out)
    : m_out(&out), m_number(QString::number(number) + QLatin1Char('/'))
{
}

void RecordLines::item(qint32 position)
{
    // The one text kept for all of a record's items, rewritten in place.
    m_itemPrefix.resize(0);
    if (position <= 0)
        return;
    m_itemPrefix.append(QStringView(u"明細/"));
    char16_t digits[24];
    m_itemPrefix.append(decimal(position, digits));
    m_itemPrefix.append(QLatin1Char('/'));
}

void RecordLines::line(const QString &key, QStringView value)
{
    // Written in place, the text grown once a line: a copy of many slips
    // writes millions of lines, and a temporary text or an append of its own
    // for each piece costs more than the line.
    QString &out = *m_out;
    const qsizetype at = out.size();
    out.resize(at + m_number.size() + m_itemPrefix.size() + key.size() + 2 + value.size() + 2);
    char16_t *p = reinterpret_cast<char16_t *>(out.data()) + at;
    const auto put = [&p](QStringView piece) { p = std::copy_n(piece.utf16(), piece.size(), p); };
    put(m_number);
    put(m_itemPrefix);
    put(key);
    put(u"//");
    put(value);
    put(u"\r\n");
}

void RecordLines::text(const QString &key, const QString &value)
{
    // Ordinary texts hold no line breaks; one that came into the database
    // by another road must not start a line of its own here.
    const bool breaks = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    if (!breaks) {
        line(key, value);
        return;
    }
    QString kept = value;
    kept.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    line(key, kept);
}

void RecordLines::memo(const QString &key, const QString &value)
{
    if (!value.contains(kCrLf)) {
        line(key, value);
        return;
    }
    QString kept = value;
    line(key, kept.replace(kCrLf, kCrLfMark));
}

void RecordLines::whole(const QString &key, qint64 value)
{
    char16_t digits[24];
    line(key, decimal(value, digits));
}

void RecordLines::number(const QString &key, double value)
{
    line(key, plainDecimalText(value));
}

void RecordLines::flag(const QString &key, bool value)
{
    line(key, value ? kTrue : kFalse);
}

void RecordLines::date(const QString &key, const QDateTime &value)
{
    line(key, formatDate(value));
}

void RecordLines::stageDate(const QString &key, const QDateTime &value)
{
    line(key, !value.isValid() || isZeroDate(value) ? QString() : formatDate(value));
}

void RecordLines::time(const QString &key, const QDateTime &value)
{
    line(key, !value.isValid() || isZeroDate(value) ? QString() : formatDateTime(value));
}

QString RecordTable::text(const QString &key) const
{
    return m_values.value(key);
}

QString RecordTable::memo(const QString &key) const
{
    return m_values.value(key).replace(kCrLfMark, kCrLf);
}

std::optional<qint64> RecordTable::whole(const QString &key, qint64 min, qint64 max)
{
    if (!m_values.contains(key))
        return 0;
    const std::optional<qint64> value = wholeNumber(m_values.value(key), min, max);
    if (!value)
        m_converted = false;
    return value;
}

qint32 RecordTable::int32(const QString &key)
{
    return qint32(whole(key, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()).value_or(0));
}

qint16 RecordTable::int16(const QString &key)
{
    return qint16(whole(key, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()).value_or(0));
}

double RecordTable::number(const QString &key)
{
    if (!m_values.contains(key))
        return 0;
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]{1,3})?$"));
    const QString t = fnTrimBlanks(m_values.value(key));
    bool ok = decimal.match(t).hasMatch();
    const double value = ok ? t.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(value)) {
        m_converted = false;
        return 0;
    }
    return value;
}

bool RecordTable::flag(const QString &key)
{
    if (!m_values.contains(key))
        return false;
    const QString t = fnTrimBlanks(m_values.value(key));
    if (t.compare(kTrue, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(kFalse, Qt::CaseInsensitive) != 0)
        m_converted = false;
    return false;
}

QDateTime RecordTable::date(const QString &key)
{
    if (!m_values.contains(key))
        return zeroDate();
    const QDateTime value = parseDateTime(m_values.value(key));
    if (!value.isValid()) {
        m_converted = false;
        return zeroDate();
    }
    return value;
}

QString header(const QString &kind, qint32 count)
{
    return kFirstLine + kCrLf + kKindLine + kind + kCrLf + kCountLine + QString::number(count) + kCrLf;
}

RecordsReader::RecordsReader(const QString &text, const QString &kind) : m_text(text), m_kind(kind) {}

bool RecordsReader::refuse()
{
    m_refused = true;
    m_records.clear();
    return true;
}

bool RecordsReader::begin()
{
    // The lines are views of the one text, put in their CP932 form one by
    // one as they are read: a form of the whole text, or a text per line
    // made at once, would hold the windows as long as the reading itself.
    m_text.remove(QChar(0));
    m_lines = QStringView(m_text).split(kCrLf);
    const auto line = [this](qsizetype i) { return text::toCp932Form(m_lines.at(i).toString()); };
    if (m_lines.size() < 3 || line(0) != kFirstLine || line(1) != kKindLine + m_kind
        || !line(2).startsWith(kCountLine))
        return refuse();
    // A copy counts its records as a database numbers slips, in 32 bits.
    const std::optional<qint64> count =
        wholeNumber(line(2).mid(kCountLine.size()), 0, std::numeric_limits<qint32>::max());
    // Every counted record needs a line of its own: a larger count is
    // refused here, before a table is made for each record it claims.
    if (!count || *count > m_lines.size() - 3)
        return refuse();
    m_count = *count;
    m_records.resize(m_count);
    m_next = 3;
    return false;
}

bool RecordsReader::readLines()
{
    if (m_refused)
        return true;
    if (m_next < 0)
        return begin();
    const int total = int(m_lines.size());
    for (const recordsteps::Batch batch(int(m_next), total); batch.takes(int(m_next)); ++m_next) {
        const QString line = text::toCp932Form(m_lines.at(m_next).toString());
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const std::optional<qint64> number = wholeNumber(line.left(slash), std::numeric_limits<qint32>::min(),
                                                         std::numeric_limits<qint32>::max());
        if (!number)
            return refuse();
        if (*number < 1 || *number > m_count)
            continue;
        const qsizetype separator = line.indexOf(QStringLiteral("//"));
        if (separator < 0)
            return refuse();
        const QString key = separator > slash ? line.mid(slash + 1, separator - slash - 1) : QString();
        if (fnTrimBlanks(key).isEmpty())
            continue;
        const qsizetype index = *number - 1;
        if (m_records.at(index).contains(key))
            return refuse();
        m_records[index].insert(key, line.mid(separator + 2));
    }
    if (m_next < total)
        return false;
    for (const RecordTable &record : std::as_const(m_records))
        if (record.isEmpty())
            return refuse();
    return true;
}

std::optional<QList<RecordTable>> read(const QString &text, const QString &kind)
{
    RecordsReader reader(text, kind);
    while (!reader.readLines()) {
    }
    if (reader.refused())
        return std::nullopt;
    return std::move(reader.records());
}

QString refusalMessage(const QString &kind)
{
    return QStringLiteral("クリップボードに") + kind + QStringLiteral("のコピーがないか、または、フォーマットが不正です。");
}

} // namespace clipboardtext
