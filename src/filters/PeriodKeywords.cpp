/*
 * Maps relative period keywords to inclusive date ranges. A static table is built on first use and
 * holds each keyword with its rule, offset and closing day. find matches a keyword against it
 * after trimming half-width blanks, and period applies the matched rule to a given day.
 * fnGetKikanFromKeyword runs that for today and formats both ends as short dates.
 */
#include "filters/PeriodKeywords.h"

#include "core/DateValue.h"

namespace {

enum class Rule { Days, Month, ClosingDay };

struct Keyword {
    QString label;
    Rule rule;
    int offset;     // days from today, or months from the base month
    int closingDay; // for closing-day periods only
};

const QVector<Keyword> &keywords()
{
    // The table is built once; its entry order is the order labels() returns. That is three day
    // words, twelve numbered day words, three month words and fifteen closing-day periods, 33 in
    // all.
    static const QVector<Keyword> table = [] {
        QVector<Keyword> t{
            {QStringLiteral("昨日"), Rule::Days, -1, 0},
            {QStringLiteral("今日"), Rule::Days, 0, 0},
            {QStringLiteral("明日"), Rule::Days, 1, 0},
        };
        static const QString digits = QStringLiteral("２３４５６７");
        for (int i = 0; i < digits.size(); ++i) {
            // The digit at position i means i + 2 days. For example, i = 0 ("２") gives offsets -2
            // and +2, and the last digit gives -7 and +7.
            t.append({digits.at(i) + QStringLiteral("日前"), Rule::Days, -(i + 2), 0});
            t.append({digits.at(i) + QStringLiteral("日後"), Rule::Days, i + 2, 0});
        }
        t.append({QStringLiteral("先月"), Rule::Month, -1, 0});
        t.append({QStringLiteral("今月"), Rule::Month, 0, 0});
        t.append({QStringLiteral("来月"), Rule::Month, 1, 0});
        for (int day : {5, 10, 15, 20, 25}) {
            // For example, day 20 gives the suffix "(20日締)", appended to each of the three month
            // words.
            const QString suffix = QStringLiteral("(%1日締)").arg(day);
            t.append({QStringLiteral("先月") + suffix, Rule::ClosingDay, -1, day});
            t.append({QStringLiteral("今月") + suffix, Rule::ClosingDay, 0, day});
            t.append({QStringLiteral("来月") + suffix, Rule::ClosingDay, 1, day});
        }
        return t;
    }();
    return table;
}

// Only half-width blanks are ignored: a full-width blank is part of the text.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    // A text of only blanks trims to empty, which matches no label.
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

const Keyword *find(const QString &keyword)
{
    const QString trimmed = trimBlanks(keyword);
    for (const Keyword &k : keywords()) {
        if (k.label == trimmed)
            return &k;
    }
    return nullptr;
}

QDate firstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

} // namespace

const QStringList &PeriodKeywords::labels()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Keyword &k : keywords())
            l << k.label;
        return l;
    }();
    return list;
}

std::optional<std::pair<QDate, QDate>> PeriodKeywords::period(const QString &keyword, const QDate &today)
{
    const Keyword *k = find(keyword);
    // An invalid day gives nullopt, just as an unknown keyword does.
    if (!k || !today.isValid())
        return std::nullopt;
    switch (k->rule) {
    case Rule::Days: {
        const QDate day = today.addDays(k->offset);
        return std::make_pair(day, day);
    }
    case Rule::Month: {
        const QDate first = firstOfMonth(today).addMonths(k->offset);
        // The last day is the first plus daysInMonth - 1. In a 30-day month, the 1st plus 29 days
        // gives the 30th.
        return std::make_pair(first, first.addDays(first.daysInMonth() - 1));
    }
    case Rule::ClosingDay: {
        // The base month is the one whose closing period contains today.
        QDate base = firstOfMonth(today);
        // On or before the closing day, today still lies in the period that began after the
        // previous month's closing day. With closing day 20 and today the 20th of month M, the
        // base is M-1, so 今月(20日締) runs from the 21st of M-1 to the 20th of M. On the 21st it
        // moves to the 21st of M through the 20th of M+1.
        if (today.day() <= k->closingDay)
            base = base.addMonths(-1);
        const QDate startMonth = base.addMonths(k->offset);
        const QDate endMonth = startMonth.addMonths(1);
        // Closing days are at most 25, so both day closingDay + 1 and day closingDay exist in
        // every month.
        return std::make_pair(QDate(startMonth.year(), startMonth.month(), k->closingDay + 1),
                              QDate(endMonth.year(), endMonth.month(), k->closingDay));
    }
    }
    // This return is reached only for a rule value outside the three enum cases.
    return std::nullopt;
}

QString fnGetKikanFromKeyword(const QString &keyword)
{
    const auto p = PeriodKeywords::period(keyword, today());
    if (!p) {
        // An unknown keyword or invalid day still yields two dates side by side, both the zero
        // date.
        const QDate zero = zeroDate().date();
        return formatShortDate(zero) + formatShortDate(zero);
    }
    return formatShortDate(p->first) + formatShortDate(p->second);
}
