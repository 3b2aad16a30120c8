#include "mainwindow/commands/RecordDeletion.h"

#include "core/DatabaseFailure.h"
#include "core/Globals.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "core/RecordSteps.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <exception>
#include <functional>
#include <sqlite3.h>

namespace {

const QString kNewLine = QStringLiteral("\r\n");

// Deletes one record by its row text: false with the reason when it could
// not; a record that is not there any more counts as deleted.
using DeleteOne = std::function<bool(const QString &key, QString &reason)>;

struct DeletionKind {
    const char16_t *question;
    const char16_t *title;
    const char16_t *failure;
    // "伝票", "顧客" or "商品".
    const char16_t *noun;
    // The progress window's text: %1 records deleted of %2.
    const char16_t *counting;
    // The deleter of one run, which may keep what it prepares for the run's
    // records.
    std::function<DeleteOne()> deleter;
};

// Deletes by the key alone, without reading the record: one holding a
// stored value the program cannot read goes as well. A record that is
// gone already counts as deleted.
template <typename Record>
bool deleteByKey(Record &record, QString &reason)
{
    try {
        if (record.Delete())
            return true;
    } catch (const db::DbError &error) {
        if (error.number() != SQLITE_NOTFOUND)
            throw;
        return true;
    }
    if (record.ErrorMessage() == Record::MissingMessage())
        return true;
    reason = record.ErrorMessage();
    return false;
}

DeleteOne slipDeleter()
{
    return [](const QString &key, QString &reason) {
        Denpyo slip;
        slip.setDenpyoID(qint32(key.toInt()));
        return deleteByKey(slip, reason);
    };
}

DeleteOne customerDeleter()
{
    return [](const QString &key, QString &reason) {
        Customer customer;
        customer.Initialize();
        customer.setCustomerID(key);
        return deleteByKey(customer, reason);
    };
}

DeleteOne shohinDeleter()
{
    return [](const QString &key, QString &reason) {
        Shohin shohin;
        shohin.Initialize();
        shohin.setShohinID(key);
        return deleteByKey(shohin, reason);
    };
}

QStringList selectedKeys(const frmMainForm &form)
{
    QStringList keys;
    const MainListModel *model = form.lvwList->listModel();
    for (int row : form.lvwList->selectedRowNumbers())
        keys << model->text(row);
    return keys;
}

bool deleteSelected(frmMainForm &form, const DeletionKind &kind)
{
    const QStringList keys = selectedKeys(form);
    if (keys.isEmpty())
        return false;
    const QString question = DeletionQuestion(QString::fromUtf16(kind.question), keys);
    if (ui::showMessage(question, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No,
                        QString::fromUtf16(kind.title), &form)
        != ui::Answer::Yes)
        return false;

    // A batch of records a step, each batch one transaction synced to disk
    // once rather than once per record, the wait for the disk within the
    // step's time. Each record is a part of it: one that cannot be deleted
    // is passed over whole while the others go, and a crash before the
    // commit leaves every record of the batch whole. キャンセル keeps the
    // batches committed by then.
    QStringList failed;
    int done = 0;
    int deleted = 0;
    const DeleteOne deleteOne = kind.deleter();
    recordsteps::CommittedBatches batches;
    std::exception_ptr failure;
    const auto deleteBatch = [&] {
        try {
            db::Transaction transaction(connection());
            QStringList batchFailed;
            const recordsteps::Batch batch = batches.next(done, int(keys.size()));
            int end = done;
            for (; batch.takes(end); ++end) {
                const QString &key = keys[end];
                QString reason;
                bool gone = false;
                try {
                    // Each record's Delete is a part of the transaction.
                    gone = deleteOne(key, reason);
                } catch (const std::exception &error) {
                    // After a full disk or the like the engine has taken
                    // back the whole transaction: nothing is deleted.
                    if (!connection().inTransaction())
                        throw;
                    reason = databaseFailureText(error);
                }
                if (!gone)
                    batchFailed << (reason.isEmpty() ? key : key + QStringLiteral("  ") + reason);
            }
            batches.commit([&transaction] { transaction.commit(); });
            deleted += end - done - batchFailed.size();
            failed += batchFailed;
            done = end;
        } catch (const std::exception &) {
            // The batch is taken back whole; those before it stay deleted.
            failure = std::current_exception();
            done = keys.size();
        }
        return done;
    };
    const bool whole = recordsteps::run(&form, QString::fromUtf16(kind.title),
                                        QString::fromUtf16(kind.counting), keys.size(), deleteBatch);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            showDatabaseFailure(error, &form);
        }
        return true;
    }
    if (!whole)
        ui::showMessage(QStringLiteral("削除を中止しました。\n") + QString::fromUtf16(kind.noun)
                            + QStringLiteral("を%1件、削除しました。").arg(deleted),
                        ui::Icon::Information, ui::Buttons::Ok, ui::Answer::Ok, QString::fromUtf16(kind.title),
                        &form);
    if (!failed.isEmpty())
        ui::showMessage(QString::fromUtf16(kind.failure) + kNewLine + kNewLine + DeletionNameList(failed),
                        ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString::fromUtf16(kind.title),
                        &form);
    return true;
}

} // namespace

QString DeletionNameList(const QStringList &names)
{
    QString list;
    for (int i = 0; i < names.size() && i < 6; ++i)
        list += names[i] + kNewLine;
    if (names.size() > 6)
        list += QStringLiteral("    :") + kNewLine;
    return list;
}

QString DeletionQuestion(const QString &question, const QStringList &names)
{
    return QStringLiteral("次の") + QString::number(names.size()) + question + kNewLine + kNewLine
           + DeletionNameList(names);
}

bool DeleteDenpyos(frmMainForm &form)
{
    static const DeletionKind kind{u"件の伝票を削除してもよろしいですか？", u"伝票削除",
                                   u"次の伝票を削除できませんでした。",
                                   u"伝票", u"伝票を削除しています... %1 / %2 件", slipDeleter};
    return deleteSelected(form, kind);
}

bool DeleteCustomers(frmMainForm &form)
{
    static const DeletionKind kind{u"件の顧客を削除してもよろしいですか？", u"顧客削除",
                                   u"次の顧客を削除できませんでした。",
                                   u"顧客", u"顧客を削除しています... %1 / %2 件", customerDeleter};
    return deleteSelected(form, kind);
}

bool DeleteShohins(frmMainForm &form)
{
    static const DeletionKind kind{u"件の商品を削除してもよろしいですか？", u"商品削除",
                                   u"次の商品を削除できませんでした。",
                                   u"商品", u"商品を削除しています... %1 / %2 件", shohinDeleter};
    return deleteSelected(form, kind);
}

bool DeleteRecordsCommand(frmMainForm &form)
{
    const QString kind = form.CurrentLocation.value(0);
    if (form.CurrentLevel != 1 || form.CurrentLocation.value(1) == QStringLiteral("検索フィルター"))
        return false;
    if (kind == QStringLiteral("伝票")) {
        if (DeleteDenpyos(form))
            form.RefreshView();
    } else if (kind == QStringLiteral("顧客")) {
        if (DeleteCustomers(form)) {
            form.RefreshView();
            form.BuildTree();
            form.LoadKokyakuCombo();
        }
    } else if (kind == QStringLiteral("商品")) {
        if (DeleteShohins(form))
            form.RefreshView();
    } else {
        return false;
    }
    return true;
}
