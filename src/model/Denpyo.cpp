/*
 * Reads and writes sales slips of 伝票テーブル and keeps the slip-number counter in 基本情報テーブル. The
 * select, insert and update texts are built once from one column list, and the Column enumerators
 * give each column's position in it, so Fetch reads and Save binds in that same order. Save picks
 * insert or update from whether the row exists and whether the object is new, then writes the row,
 * its lines through Meisais, and the counter. Apply and ApplyTogether run Save inside a
 * transaction and give the object its new times and clear its new flag only after the commit.
 */
#include "model/Denpyo.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Routines.h"
#include "model/DenpyoReader.h"
#include "model/RecordFields.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// The columns in the order every statement of this file names them.
const QStringList &columns()
{
    // Built on first use and shared by every statement below. Adding, removing or moving a name
    // here must be matched in the Column enum and in the binding order of Save, or values land in
    // the wrong columns.
    static const QStringList list = {
        QStringLiteral("伝票番号"), QStringLiteral("納期"), QStringLiteral("顧客ID"),
        QStringLiteral("顧客郵便"), QStringLiteral("顧客所在地１"), QStringLiteral("顧客所在地２"),
        QStringLiteral("顧客名"), QStringLiteral("顧客部門"), QStringLiteral("顧客電話"),
        QStringLiteral("顧客FAX"), QStringLiteral("明細数"), QStringLiteral("明細計"),
        QStringLiteral("値引率計算"), QStringLiteral("値引率"), QStringLiteral("値引金額"),
        QStringLiteral("合計"), QStringLiteral("消費税含"), QStringLiteral("消費税"),
        QStringLiteral("合計消費税込み"), QStringLiteral("見積もり"), QStringLiteral("見積もり日付"),
        QStringLiteral("受注"), QStringLiteral("受注日付"), QStringLiteral("納品"),
        QStringLiteral("納品日付"), QStringLiteral("請求"), QStringLiteral("請求日付"),
        QStringLiteral("入金"), QStringLiteral("入金日付"), QStringLiteral("部門"),
        QStringLiteral("担当"), QStringLiteral("メモ"), QStringLiteral("作成日付"),
        QStringLiteral("更新日付")};
    return list;
}

// Zero-based positions in columns(), which are also the result-column positions of selectSql:
// cDenpyoID is 0, cMemo is 31, and cColumnCount, 34, is the number of columns.
enum Column {
    cDenpyoID, cNouki, cCustomerID, cPostNumber, cAddress1, cAddress2, cName, cBumon,
    cTelephone, cFax, cMeisaiCount, cMeisaiSum, cNebikiRitsuOn, cNebikiRitsu, cNebikiKingaku,
    cSummery, cShouhizeiIn, cShouhizei, cSummeryWithShouhizei, cMitsumori, cMitsumoriDate,
    cJuchu, cJuchuDate, cNouhin, cNouhinDate, cSeikyu, cSeikyuDate, cNyukin, cNyukinDate,
    cTantoBumon, cTanto, cMemo, cInsertDate, cModifyDate, cColumnCount
};

const QString &selectSql()
{
    // The slip number is parameter 1, the only one.
    static const QString sql = QStringLiteral("SELECT %1 FROM 伝票テーブル WHERE (伝票番号 = ?)")
                                   .arg(columns().join(QStringLiteral(", ")));
    return sql;
}

const QString &insertSql()
{
    // One placeholder per column, 34 in all, which Save binds in order from 1 to 34.
    static const QString sql = [] {
        QStringList marks;
        for (int i = 0; i < cColumnCount; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO 伝票テーブル (%1) VALUES (%2)")
            .arg(columns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    return sql;
}

const QString &updateSql()
{
    // Every column, the number included, is set, so the SET list takes parameters 1 to 34 and the
    // WHERE key is parameter 35. Save binds the slip number to both 1 and 35.
    static const QString sql = [] {
        QStringList sets;
        for (const QString &column : columns())
            sets << column + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE 伝票テーブル SET %1 WHERE (伝票番号 = ?)")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    return sql;
}

const QString kExistsSql = QStringLiteral("SELECT 1 FROM 伝票テーブル WHERE (伝票番号 = ?)");
const QString kDeleteSql = QStringLiteral("DELETE FROM 伝票テーブル WHERE (伝票番号 = ?)");
const QString kCounterKey = QStringLiteral("CurrentDenpyoID");
const QString kSeikyuOnSql =
    QStringLiteral("UPDATE 伝票テーブル SET 請求 = 1, 請求日付 = ?, 更新日付 = ? WHERE (伝票番号 = ?)");

const QString kNoNumber = QStringLiteral("伝票番号が設定されていません。");
const QString kExists = QStringLiteral("この伝票は既に存在します。");
const QString kMissing = QStringLiteral("この伝票は存在しません。");

// A stage date is stored only while its stage is on.
void bindStageDate(db::Statement &st, int index, bool on, const QDateTime &value)
{
    // With the stage flag off the column is NULL whatever date the object holds, so a date kept on
    // the object after its stage was turned off is not written.
    if (on)
        recordfields::bindDate(st, index, value);
    else
        st.bindNull(index);
}


const QString kNoNumberLeft = QStringLiteral("伝票番号がこれ以上ありません。");

// The statement that reads the slip-number counter, not yet stepped.
db::Statement readCounter(db::Connection &c)
{
    // Cached by the connection, so repeated calls reuse one prepared statement; the caller steps
    // it and reads column 0.
    db::Statement read = c.cached(
        QStringLiteral("SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = ?"));
    read.bindText(1, kCounterKey);
    return read;
}

// Raises the slip-number counter to denpyoID when it is lower.
void raiseCounter(db::Connection &c, qint32 denpyoID)
{
    db::Statement read = readCounter(c);
    // No counter row inserts one holding denpyoID, and a NULL counter is overwritten. Otherwise
    // the counter is overwritten only when lower: one at 120 is left alone for 100 and for 120,
    // and becomes 130 for 130.
    if (read.step()) {
        if (!read.isNull(0) && read.int64(0) >= denpyoID)
            return;
        c.cached(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = ? WHERE 基本情報ID = ?"))
            .bindInt(1, denpyoID)
            .bindText(2, kCounterKey)
            .exec();
    } else {
        c.cached(QStringLiteral("INSERT INTO 基本情報テーブル (基本情報ID, 数値型データ) VALUES (?, ?)"))
            .bindText(1, kCounterKey)
            .bindInt(2, denpyoID)
            .exec();
    }
}

} // namespace

std::optional<qint32> Denpyo::NextDenpyoID(QString *refusal)
{
    // Read as stored, 64 bits wide: whatever the counter holds, adding one
    // cannot overflow.
    db::Statement read = readCounter(connection());
    // No counter row and a NULL counter both count as 0, so the first slip is offered 1.
    const qint64 counter = read.step() && !read.isNull(0) ? read.int64(0) : 0;
    // The counter must stay below the largest number for its successor to fit. A counter of
    // 999,999,998 gives 999,999,999, while 999,999,999 or more is refused.
    if (counter >= kLargestDenpyoID) {
        if (refusal)
            *refusal = kNoNumberLeft;
        return std::nullopt;
    }
    // Past the refusal the sum is at most kLargestDenpyoID. The max lifts a counter so far below
    // zero that the sum does not fit qint32, e.g. a stored -5,000,000,000 gives -2,147,483,648
    // rather than a wrapped value.
    return qint32(std::max<qint64>(counter + 1, std::numeric_limits<qint32>::min()));
}

Denpyo::Denpyo()
{
    Initialize();
}

void Denpyo::Initialize()
{
    ItemClear();
    m_isNew = true;
}

void Denpyo::ItemClear()
{
    // Assigning a default-made DenpyoDisplay resets every column held by the base in one step.
    static_cast<DenpyoDisplay &>(*this) = DenpyoDisplay();
    m_meisaiCount = 0;
    // A fresh collection rather than a cleared one, so any handle taken from MeisaisHandle keeps
    // the old lines.
    m_meisais = std::make_shared<::Meisais>();
}

void Denpyo::setCustomerID(const QString &value) { DenpyoDisplay::setCustomerID(fnRemoveCrLf(value)); }
void Denpyo::setCustomerPostNumber(const QString &value) { DenpyoDisplay::setCustomerPostNumber(fnRemoveCrLf(value)); }
void Denpyo::setCustomerAddress1(const QString &value) { DenpyoDisplay::setCustomerAddress1(fnRemoveCrLf(value)); }
void Denpyo::setCustomerAddress2(const QString &value) { DenpyoDisplay::setCustomerAddress2(fnRemoveCrLf(value)); }
void Denpyo::setCustomerName(const QString &value) { DenpyoDisplay::setCustomerName(fnRemoveCrLf(value)); }
void Denpyo::setCustomerBumon(const QString &value) { DenpyoDisplay::setCustomerBumon(fnRemoveCrLf(value)); }
void Denpyo::setCustomerTelephone(const QString &value) { DenpyoDisplay::setCustomerTelephone(fnRemoveCrLf(value)); }
void Denpyo::setCustomerFax(const QString &value) { DenpyoDisplay::setCustomerFax(fnRemoveCrLf(value)); }
void Denpyo::setBumon(const QString &value) { DenpyoDisplay::setBumon(fnRemoveCrLf(value)); }
void Denpyo::setTanto(const QString &value) { DenpyoDisplay::setTanto(fnRemoveCrLf(value)); }
// The one-line texts above go through fnRemoveCrLf, whereas the memo only has its trailing blanks
// trimmed.
void Denpyo::setMemo(const QString &value) { DenpyoDisplay::setMemo(fnTrimTrailingBlanks(value)); }

bool Denpyo::Load(qint32 denpyoID)
{
    return DenpyoReader().Load(*this, denpyoID);
}

const QString &Denpyo::SelectStatement()
{
    return selectSql();
}

bool Denpyo::Fetch(db::Statement &st, recordfields::SharedTexts &texts, recordfields::DateReader &dates)
{
    // When there is no row, the object is returned untouched, columns and m_meisaiCount alike.
    if (!st.step())
        return false;
    // Blank texts and dates give the empty text and the zero date. The
    // customer's and the staff's texts and the days (納期, the stages'
    // dates) repeat from slip to slip and are converted once per reader; a
    // memo is the slip's own, and a date with its time of day is read as it
    // stands.
    const auto sharedText = [&](int column) {
        // An empty view covers both NULL and an empty text. Both become a null QString without
        // consulting the shared texts.
        const QByteArrayView bytes = st.utf8(column);
        return bytes.isEmpty() ? QString() : texts.get(bytes);
    };
    const auto dateOrZero = [&](int column) {
        const QByteArrayView bytes = st.utf8(column);
        if (bytes.isEmpty())
            return zeroDate();
        // A value exactly 10 bytes long, a day without a time, goes through the reader's shared
        // conversion. Any other length is converted on its own by recordfields::date.
        return bytes.size() == 10 ? dates.read(st, column, bytes) : recordfields::date(st, column);
    };
    // Read into a copy so that a value that does not convert leaves the
    // object cleared rather than half filled. The plain setters store the
    // values as read, as the text rules apply to what a caller assigns.
    DenpyoDisplay row;
    row.setDenpyoID(recordfields::int32(st, cDenpyoID));
    row.setNouki(dateOrZero(cNouki));
    row.setCustomerID(sharedText(cCustomerID));
    row.setCustomerPostNumber(sharedText(cPostNumber));
    row.setCustomerAddress1(sharedText(cAddress1));
    row.setCustomerAddress2(sharedText(cAddress2));
    row.setCustomerName(sharedText(cName));
    row.setCustomerBumon(sharedText(cBumon));
    row.setCustomerTelephone(sharedText(cTelephone));
    row.setCustomerFax(sharedText(cFax));
    // A NULL count becomes 0 and a NULL sum leaves the fresh row's default. All other numbers and
    // flags go through recordfields conversions, which throw for a value that does not fit.
    const qint16 meisaiCount = st.isNull(cMeisaiCount) ? 0 : recordfields::int16(st, cMeisaiCount);
    if (!st.isNull(cMeisaiSum))
        row.setMeisaiSum(recordfields::int32(st, cMeisaiSum));
    row.setNebikiRitsuOn(recordfields::flag(st, cNebikiRitsuOn));
    row.setNebikiRitsu(recordfields::int16(st, cNebikiRitsu));
    row.setNebikiKingaku(recordfields::int32(st, cNebikiKingaku));
    row.setSummery(recordfields::int32(st, cSummery));
    row.setShouhizeiIn(recordfields::flag(st, cShouhizeiIn));
    row.setShouhizei(recordfields::int32(st, cShouhizei));
    row.setSummeryWithShouhizei(recordfields::int32(st, cSummeryWithShouhizei));
    row.setMitsumori(recordfields::flag(st, cMitsumori));
    row.setMitsumoriDate(dateOrZero(cMitsumoriDate));
    row.setJuchu(recordfields::flag(st, cJuchu));
    row.setJuchuDate(dateOrZero(cJuchuDate));
    row.setNouhin(recordfields::flag(st, cNouhin));
    row.setNouhinDate(dateOrZero(cNouhinDate));
    row.setSeikyu(recordfields::flag(st, cSeikyu));
    row.setSeikyuDate(dateOrZero(cSeikyuDate));
    row.setNyukin(recordfields::flag(st, cNyukin));
    row.setNyukinDate(dateOrZero(cNyukinDate));
    row.setBumon(sharedText(cTantoBumon));
    row.setTanto(sharedText(cTanto));
    // A blank memo becomes the null text rather than the stored blanks.
    row.setMemo(recordfields::isBlank(st, cMemo) ? QString() : st.text(cMemo));
    row.setInsertDate(dateOrZero(cInsertDate));
    row.setModifyDate(dateOrZero(cModifyDate));

    // Reached only when every conversion succeeded; a throw above leaves this object as it was
    // before the call.
    static_cast<DenpyoDisplay &>(*this) = std::move(row);
    m_meisaiCount = meisaiCount;
    return true;
}

bool Denpyo::checkNumber()
{
    // 0 is the number a cleared slip holds, so it counts as no number set.
    if (DenpyoID() != 0)
        return true;
    m_errorMessage = kNoNumber;
    return false;
}

void Denpyo::saved(const QDateTime &insertDate, const QDateTime &modifyDate)
{
    // The object takes the new time only once its row holds it.
    setInsertDate(insertDate);
    setModifyDate(modifyDate);
    // From now on Save treats the slip as stored and updates its row.
    m_isNew = false;
}

bool Denpyo::Apply()
{
    if (!checkNumber())
        return false;
    // Leaving this scope by a refusal or an error rolls everything back,
    // the deleted lines and the counter included.
    db::Transaction transaction(connection());
    // Copies, because Save sets the new time in these locals; a refused or failed save leaves the
    // object's times unchanged.
    QDateTime insertDate = InsertDate();
    QDateTime modifyDate = ModifyDate();
    if (!Save(insertDate, modifyDate))
        return false;
    transaction.commit();
    saved(insertDate, modifyDate);
    return true;
}

bool Denpyo::ApplyTogether(Denpyo &first, Denpyo &second)
{
    if (!first.checkNumber())
        return false;
    // Second is checked only after first passes. Its sentence is copied to first so the caller
    // reads one message.
    if (!second.checkNumber()) {
        first.m_errorMessage = second.m_errorMessage;
        return false;
    }
    db::Transaction transaction(connection());
    QDateTime insert1 = first.InsertDate(), modify1 = first.ModifyDate();
    QDateTime insert2 = second.InsertDate(), modify2 = second.ModifyDate();
    if (!first.Save(insert1, modify1))
        return false;
    // If second is refused after first has been written, this returns before the commit, so
    // first's row and lines are rolled back too and neither object takes new times.
    if (!second.Save(insert2, modify2)) {
        first.m_errorMessage = second.m_errorMessage;
        return false;
    }
    transaction.commit();
    first.saved(insert1, modify1);
    second.saved(insert2, modify2);
    return true;
}

bool Denpyo::SeikyuOn(const QVector<qint32> &denpyoIDs, const QDate &seikyuDate, QString *errorMessage)
{
    // The marks and the update time a save would set, and nothing else: the
    // rest of the row and the lines stay exactly as stored.
    db::Connection &c = connection();
    db::Transaction transaction(c);
    // Parameters 1 and 2 are bound once for the whole run; only the slip number, parameter 3, is
    // bound per slip.
    db::Statement mark = c.prepare(kSeikyuOnSql);
    // The invoice day is stored as midnight of that day, through the same date binding a save uses
    // for stage dates.
    recordfields::bindDate(mark, 1, QDateTime(seikyuDate, QTime(0, 0)));
    recordfields::bindDateTime(mark, 2, now());
    qint32 highest = 0;
    for (qint32 id : denpyoIDs) {
        mark.reset();
        mark.bindInt(3, id);
        mark.exec();
        // No changed row means no slip with that number. Returning before the commit leaves every
        // slip already marked in this run unmarked.
        if (c.changes() == 0) {
            if (errorMessage)
                *errorMessage = kMissing;
            return false;
        }
        // The counter is raised to the largest marked number: marking 12, 40 and 7 raises a
        // counter at 30 to 40 and leaves one at 50 alone.
        highest = qMax(highest, id);
    }
    raiseCounter(c, highest);
    transaction.commit();
    return true;
}

QString Denpyo::MissingMessage()
{
    return kMissing;
}

bool Denpyo::Save(QDateTime &insertDate, QDateTime &modifyDate)
{
    db::Connection &c = connection();
    // Existence is checked against the object's new flag. A new slip whose number is taken is
    // refused as existing, and a stored slip whose row has gone is refused as missing.
    db::Statement exists = c.cached(kExistsSql);
    exists.bindInt(1, DenpyoID());
    const bool found = exists.step();
    if (found && m_isNew) {
        m_errorMessage = kExists;
        return false;
    }
    if (!found && !m_isNew) {
        m_errorMessage = kMissing;
        return false;
    }

    (found ? modifyDate : insertDate) = now();

    // With the time renewed just above, an insert carries a new creation time and the object's
    // update time. An update carries a new update time and the object's creation time.
    db::Statement st = c.cached(found ? updateSql() : insertSql());
    // i counts parameters from 1 in columns() order, so each bind below must keep that order;
    // after the last column i is 34.
    int i = 0;
    st.bindInt(++i, DenpyoID());
    recordfields::bindDate(st, ++i, Nouki());
    recordfields::bindTextOrNull(st, ++i, CustomerID());
    recordfields::bindTextOrNull(st, ++i, CustomerPostNumber());
    recordfields::bindTextOrNull(st, ++i, CustomerAddress1());
    recordfields::bindTextOrNull(st, ++i, CustomerAddress2());
    recordfields::bindTextOrNull(st, ++i, CustomerName());
    recordfields::bindTextOrNull(st, ++i, CustomerBumon());
    recordfields::bindTextOrNull(st, ++i, CustomerTelephone());
    recordfields::bindTextOrNull(st, ++i, CustomerFax());
    // The count as last loaded, or 0 after a clear; the lines written below do not change it.
    st.bindInt(++i, m_meisaiCount);
    st.bindInt(++i, MeisaiSum());
    // Flags are stored as 1 or 0.
    st.bindInt(++i, fnIIf(NebikiRitsuOn(), 1, 0));
    st.bindInt(++i, NebikiRitsu());
    st.bindInt(++i, NebikiKingaku());
    st.bindInt(++i, Summery());
    st.bindInt(++i, fnIIf(ShouhizeiIn(), 1, 0));
    st.bindInt(++i, Shouhizei());
    st.bindInt(++i, SummeryWithShouhizei());
    st.bindInt(++i, fnIIf(Mitsumori(), 1, 0));
    bindStageDate(st, ++i, Mitsumori(), MitsumoriDate());
    st.bindInt(++i, fnIIf(Juchu(), 1, 0));
    bindStageDate(st, ++i, Juchu(), JuchuDate());
    st.bindInt(++i, fnIIf(Nouhin(), 1, 0));
    bindStageDate(st, ++i, Nouhin(), NouhinDate());
    st.bindInt(++i, fnIIf(Seikyu(), 1, 0));
    bindStageDate(st, ++i, Seikyu(), SeikyuDate());
    st.bindInt(++i, fnIIf(Nyukin(), 1, 0));
    bindStageDate(st, ++i, Nyukin(), NyukinDate());
    recordfields::bindTextOrNull(st, ++i, Bumon());
    recordfields::bindTextOrNull(st, ++i, Tanto());
    recordfields::bindTextOrNull(st, ++i, Memo());
    recordfields::bindDateTime(st, ++i, insertDate);
    recordfields::bindDateTime(st, ++i, modifyDate);
    // For an update the key goes to parameter 35, the WHERE condition.
    if (found)
        st.bindInt(++i, DenpyoID());
    st.exec();

    // A refusal from the lines returns before the counter is touched, and the caller then does not
    // commit.
    if (!m_meisais->Apply(DenpyoID()))
        return false;
    // Raising the counter here keeps NextDenpyoID above every saved number: saving slip 500 over a
    // counter of 300 makes the next offer 501.
    CurrentDenpyoIDSave(DenpyoID());
    return true;
}

void Denpyo::CurrentDenpyoIDSave(qint32 denpyoID)
{
    raiseCounter(connection(), denpyoID);
}

bool Denpyo::Delete()
{
    if (!checkNumber())
        return false;
    db::Connection &c = connection();
    db::Transaction transaction(c);
    // changes() counts the rows this delete removed; 0 means no such slip, and its lines are left
    // as they were.
    c.cached(kDeleteSql).bindInt(1, DenpyoID()).exec();
    if (c.changes() == 0) {
        m_errorMessage = kMissing;
        return false;
    }
    m_meisais->Delete(DenpyoID());
    transaction.commit();
    m_isNew = false;
    // ItemClear does not touch the new flag, so the cleared object stays marked as stored until
    // Initialize is called.
    ItemClear();
    return true;
}
