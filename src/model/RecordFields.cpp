/*
 * Converts between statement columns and record values: it binds texts and dates for writes, and
 * reads checked integers, reals, flags and dates from rows. A value that is Null where one is
 * required, or does not fit, throws db::StoredValueError naming the column and what was found
 * there. Dates in the two slash forms the program writes are parsed by hand, and only other texts
 * go to the general parser. For listings, SharedTexts and DateReader keep per-reader caches so
 * that a repeated text or day is converted once.
 */
#include "model/RecordFields.h"

#include "core/DateValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

#include <limits>
#include <sqlite3.h>

namespace recordfields {
namespace {

// found: what is stored, as a noun.
[[noreturn]] void notFitting(const db::Statement &st, int column, const QString &found)
{
    throw db::StoredValueError(st.columnName(column), found);
}

[[noreturn]] void notPresent(const db::Statement &st, int column)
{
    notFitting(st, column, QStringLiteral("空の値(Null)"));
}

void requirePresent(const db::Statement &st, int column)
{
    if (st.isNull(column))
        notPresent(st, column);
}

// The whole number of a column that must not be Null.
qint64 presentInt(const db::Statement &st, int column)
{
    qint64 v = 0;
    // A false answer from int64IfPresent is taken as Null. notPresent never returns, so v is
    // returned only when it was read.
    if (!st.int64IfPresent(column, v))
        notPresent(st, column);
    return v;
}

template <typename Int>
Int checkedInt(const db::Statement &st, int column)
{
    const qint64 v = presentInt(st, column);
    // The range is checked in qint64 before narrowing, so the cast cannot wrap. For example, a
    // stored 40000 read through int16 is above 32767 and throws with the value shown.
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
        notFitting(st, column, QStringLiteral("範囲外の値「%1」").arg(v));
    return Int(v);
}

// Gives -1 when either character is not a decimal digit, so "07" gives 7 and "0x" gives -1.
int twoDigits(const QChar *p)
{
    const int a = p[0].unicode() - '0';
    const int b = p[1].unicode() - '0';
    if (a < 0 || a > 9 || b < 0 || b > 9)
        return -1;
    return a * 10 + b;
}

} // namespace

void bindTextOrNull(db::Statement &st, int index, const QString &text)
{
    // An empty text is stored as Null, so empty and absent read back alike (isBlank treats both as
    // blank).
    if (text.isEmpty())
        st.bindNull(index);
    else
        st.bindText(index, text);
}

void bindDate(db::Statement &st, int index, const QDateTime &value)
{
    st.bindText(index, formatDate(value));
}

void bindDateTime(db::Statement &st, int index, const QDateTime &value)
{
    // Only the formatDate forms are compared, so any value whose date part equals zeroDate's is
    // stored as Null, whatever its time.
    if (formatDate(value) == formatDate(zeroDate()))
        st.bindNull(index);
    else
        st.bindText(index, formatDateTime(value));
}

QString whereClause(const QString &condition)
{
    const QString trimmed = condition.trimmed();
    // A condition of only blanks adds nothing. Otherwise the leading space lets the result be
    // appended directly to a statement.
    return trimmed.isEmpty() ? QString() : QStringLiteral(" WHERE ") + trimmed;
}

bool isBlank(const db::Statement &st, int column)
{
    // The engine's bytes: no text is built to be thrown away.
    return st.isNull(column) || st.utf8(column).isEmpty();
}

qint32 int32(const db::Statement &st, int column)
{
    return checkedInt<qint32>(st, column);
}

qint16 int16(const db::Statement &st, int column)
{
    return checkedInt<qint16>(st, column);
}

double real(const db::Statement &st, int column)
{
    requirePresent(st, column);
    return st.real(column);
}

bool flag(const db::Statement &st, int column)
{
    return presentInt(st, column) != 0;
}

QDateTime date(const db::Statement &st, int column)
{
    const QString text = st.text(column);
    const QDateTime value = parseStoredDate(text);
    // The message carries the stored value quoted, so the user sees what is there.
    if (!value.isValid())
        notFitting(st, column, QStringLiteral("日付でない値") + st.quotedValue(column));
    return value;
}

QDateTime parseStoredDate(const QString &text)
{
    // The two forms this program writes are read without the general parser;
    // a listing reads several dates per row.
    const QChar *p = text.constData();
    // The accepted forms are "YYYY/MM/DD" and "YYYY/MM/DD hh:mm:ss". The year is read as two
    // halves: in "2024/03/05", c=20 and y=24 give 2024. A non-digit anywhere in the date falls
    // through to parseDateTime.
    if ((text.size() == 10 || text.size() == 19) && p[4] == QLatin1Char('/')
        && p[7] == QLatin1Char('/')) {
        const int c = twoDigits(p), y = twoDigits(p + 2), m = twoDigits(p + 5), d = twoDigits(p + 8);
        if (c >= 0 && y >= 0 && m >= 0 && d >= 0) {
            const QDate day(c * 100 + y, m, d);
            // A form that passes the digit checks but names an impossible day, such as 2024/02/30,
            // returns an invalid value here and is not retried by the general parser.
            if (text.size() == 10)
                return day.isValid() ? localDateTime(day, QTime(0, 0)) : QDateTime();
            if (p[10] == QLatin1Char(' ') && p[13] == QLatin1Char(':') && p[16] == QLatin1Char(':')) {
                // A non-digit in the time makes twoDigits give -1, which makes the QTime invalid.
                // The result is then invalid, with no fallback.
                const QTime time(twoDigits(p + 11), twoDigits(p + 14), twoDigits(p + 17));
                return day.isValid() && time.isValid() ? localDateTime(day, time) : QDateTime();
            }
        }
    }
    return parseDateTime(text);
}

// Reads exactly n decimal digits, so "0912" with n=4 gives 912. Any other character gives -1.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

namespace {
std::string_view view(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}
} // namespace

// Lookup is by the raw bytes, so a hit skips UTF-8 decoding and returns a copy of the stored
// QString, which Qt shares instead of duplicating. Once 8192 texts are kept, new ones are decoded
// on every call and not stored.
QString SharedTexts::get(QByteArrayView utf8)
{
    const auto it = m_texts.find(view(utf8));
    if (it != m_texts.end())
        return it->second;
    QString text = QString::fromUtf8(utf8);
    // Past this many distinct texts the column does not repeat enough.
    if (m_texts.size() < 8192)
        m_texts.emplace(std::string(view(utf8)), text);
    return text;
}

QDateTime DateReader::read(const db::Statement &st, int column, QByteArrayView bytes)
{
    // The fast path adds the time to the cached midnight only for a steady day. Any other text, or
    // a day with an offset change, goes to date(), which parses again and throws for a non-date.
    // For example, "2024/03/05 13:20:07" adds 13*3600+20*60+7 = 48007 s, that is 48,007,000 ms.
    if ((bytes.size() == 10 || bytes.size() == 19) && bytes[4] == '/' && bytes[7] == '/') {
        const Day &day = this->day(bytes.first(10));
        if (bytes.size() == 10 && day.valid)
            return day.midnight;
        if (bytes.size() == 19 && day.steady && bytes[10] == ' ' && bytes[13] == ':' && bytes[16] == ':') {
            const int h = digits(bytes.data() + 11, 2), m = digits(bytes.data() + 14, 2),
                      s = digits(bytes.data() + 17, 2);
            if (QTime::isValid(h, m, s))
                return QDateTime::fromMSecsSinceEpoch(day.epochMSecs + (h * 3600 + m * 60 + s) * 1000LL);
        }
    }
    return date(st, column);
}

const DateReader::Day &DateReader::day(QByteArrayView text)
{
    // The parts are read from fixed places. A non-digit returns one shared default Day that is
    // never put in m_days.
    const int y = digits(text.data(), 4), m = digits(text.data() + 5, 2), dd = digits(text.data() + 8, 2);
    if (y < 0 || m < 0 || dd < 0) {
        static const Day none;
        return none;
    }
    // The key packs the date as a number: 2024/03/05 becomes 20240305.
    const int key = y * 10000 + m * 100 + dd;
    const auto it = m_days.find(key);
    if (it != m_days.end())
        return it->second;
    Day d;
    const QDate date(y, m, dd);
    // An impossible date, such as 2024/02/30, is cached as a default Day too, so it is looked up
    // only once.
    if (date.isValid()) {
        d.midnight = localDateTime(date, QTime(0, 0));
        d.valid = d.midnight.isValid();
        const QDateTime next(date.addDays(1), QTime(0, 0));
        // Steady requires a midnight not moved by a clock change, a valid next midnight, the same
        // UTC offset, and exactly 86400 s between the two. Only then does adding seconds to
        // epochMSecs give the same local time.
        d.steady = d.valid && d.midnight.time() == QTime(0, 0) && next.isValid()
                   && next.offsetFromUtc() == d.midnight.offsetFromUtc() && d.midnight.secsTo(next) == 86400;
        d.epochMSecs = d.midnight.toMSecsSinceEpoch();
    }
    return m_days.emplace(key, d).first->second;
}

} // namespace recordfields
