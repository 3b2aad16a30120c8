/*
 * Opens the program's slip, master, print and find dialogs, each behind one optional hook. When a
 * LaunchDriver is set, drivenLaunch hands it a LaunchRequest with a form name, a mode or kind, and
 * a key. The dialog is then never built, and the driver's answer takes the place of its result.
 * Otherwise each launcher builds the dialog on the stack, sets its public fields, runs exec()
 * modally and, where there is one, reports ResultModified(). The group-process launcher first
 * reads every selected slip in batches behind a progress window, and the find launchers show the
 * temporary filter list when a find was asked for.
 */
#include "mainwindow/commands/DialogLaunchers.h"

#include "core/DatabaseFailure.h"
#include "core/Globals.h"
#include "filtereditor/frmFind.h"
#include "filters/SearchFilterKind.h"
#include "mainwindow/views/frmMainForm.h"
#include "mainwindow/commands/MainListPrintSource.h"
#include "core/RecordSteps.h"
#include "masters/frmCustomer.h"
#include "masters/frmShohin.h"
#include "platform/db/ReadTransaction.h"
#include "slips/frmDenpyoCopy.h"
#include "slips/frmDenpyoGroupProcess.h"
#include "slips/frmDenpyoNote.h"
#include "slips/frmDenpyoProcess.h"
#include "printing/frmItemPrint.h"
#include "printing/frmListPrint.h"
#include "printing/frmPrintInfo.h"
#include "slips/frmDenpyo.h"

#include <functional>

namespace {
// A function-local static, created on first use and default-constructed; drivenLaunch treats it as
// unset while it tests false.
LaunchDriver &launchDriver()
{
    static LaunchDriver driver;
    return driver;
}
} // namespace

void setLaunchDriver(LaunchDriver driver)
{
    launchDriver() = std::move(driver);
}

// nullopt means no driver, and the caller shows the real dialog; otherwise the driver's answer is
// given back.
std::optional<bool> drivenLaunch(const LaunchRequest &request)
{
    if (!launchDriver())
        return std::nullopt;
    return launchDriver()(request);
}

namespace {
// Shows a slip or master dialog modally, unless a driver stands in for it,
// and says whether it changed anything.
template <class Form, class Setup>
bool runForm(const LaunchRequest &request, QWidget *parent, Setup setup)
{
    // setup runs only on a real form, never under a driver.
    if (const auto driven = drivenLaunch(request))
        return *driven;
    Form form(parent);
    setup(form);
    form.exec();
    return form.ResultModified();
}
} // namespace

bool ShowDenpyoForm(const QString &mode, const QString &denpyoID, QWidget *parent)
{
    // The request carries the form's class name, the mode and the slip ID, the same values setup
    // puts on the form.
    return runForm<frmDenpyo>({QStringLiteral("frmDenpyo"), mode, denpyoID}, parent, [&](frmDenpyo &form) {
        form.strMode = mode;
        form.strDenpyoID = denpyoID;
    });
}

bool ShowCustomerForm(const QString &mode, const QString &customerID, QWidget *parent)
{
    return runForm<frmCustomer>({QStringLiteral("frmCustomer"), mode, customerID}, parent, [&](frmCustomer &form) {
        form.Mode = mode;
        form.strCustomerID = customerID;
    });
}

bool ShowShohinForm(const QString &mode, const QString &shohinID, QWidget *parent)
{
    return runForm<frmShohin>({QStringLiteral("frmShohin"), mode, shohinID}, parent, [&](frmShohin &form) {
        form.Mode = mode;
        form.strShohinID = shohinID;
    });
}

bool ShowDenpyoCopyForm(const QString &mode, const QString &denpyoID, QWidget *parent)
{
    return runForm<frmDenpyoCopy>({QStringLiteral("frmDenpyoCopy"), mode, denpyoID}, parent, [&](frmDenpyoCopy &form) {
        form.Mode = mode;
        form.FromDenpyoID = denpyoID;
    });
}

bool ShowDenpyoProcessForm(const QString &denpyoID, QWidget *parent)
{
    // This dialog takes no mode, so the request's mode is the empty text.
    return runForm<frmDenpyoProcess>({QStringLiteral("frmDenpyoProcess"), QString(), denpyoID}, parent, [&](frmDenpyoProcess &form) {
        form.strDenpyoID = denpyoID;
    });
}

bool ShowDenpyoNoteForm(const QString &denpyoID, QWidget *parent)
{
    return runForm<frmDenpyoNote>({QStringLiteral("frmDenpyoNote"), QString(), denpyoID}, parent, [&](frmDenpyoNote &form) {
        form.strDenpyoID = denpyoID;
    });
}

bool ShowDenpyoGroupProcessForm(const QStringList &denpyoIDs, QWidget *parent)
{
    // The selected IDs are joined into one key, so "12" and "15" become "12,15".
    if (const auto driven = drivenLaunch({QStringLiteral("frmDenpyoGroupProcess"), QString(), denpyoIDs.join(QLatin1Char(','))}))
        return *driven;
    frmDenpyoGroupProcess form(parent);
    form.SelectedDenpyoIDs = denpyoIDs;
    // The dialog opens on the stages of every selected slip: thousands are
    // read a batch a step, behind the progress window when it lasts. Stopped
    // or failed, the reading opens nothing.
    const int total = int(denpyoIDs.size());
    // Each step opens one read transaction, resumes from form.ReadCount() and calls ReadNext until
    // the batch is taken. It answers how many slips are read, which drives the progress count.
    const auto readBatch = [&] {
        db::ReadTransaction snapshot(connection());
        int done = form.ReadCount();
        for (const recordsteps::Batch batch(done, total); batch.takes(done);)
            done = form.ReadNext();
        return done;
    };
    try {
        // false means the user stopped the reading, so the dialog is not opened.
        const bool whole = recordsteps::run(parent, QStringLiteral("進行状況一括変更"),
                                            QStringLiteral("伝票を読み込んでいます... %1 / %2 件"), total, readBatch);
        if (!whole)
            return false;
    } catch (const std::exception &error) {
        showDatabaseFailure(error, parent);
        return false;
    }
    form.exec();
    return form.ResultModified();
}

namespace {
void printItem(const QString &type, const QString &id, const QString &formName, QWidget *parent)
{
    // The key joins ID and form name with a slash, e.g. "42/" followed by the form name. The
    // driver's answer is ignored, since printing reports no result.
    if (const auto driven = drivenLaunch({QStringLiteral("frmItemPrint"), type, id + QLatin1Char('/') + formName}))
        return;
    frmItemPrint form(parent);
    form.ObjectType = type;
    form.ObjectID = id;
    form.FormName = formName;
    form.exec();
}
} // namespace

void PrintDenpyoItem(qint32 denpyoID, const QString &formName, QWidget *parent)
{
    printItem(QStringLiteral("伝票"), QString::number(denpyoID), formName, parent);
}

void PrintCustomerItem(const QString &customerID, const QString &formName, QWidget *parent)
{
    printItem(QStringLiteral("顧客"), customerID, formName, parent);
}

void PrintShohinItem(const QString &shohinID, const QString &formName, QWidget *parent)
{
    printItem(QStringLiteral("商品"), shohinID, formName, parent);
}

void ShowListPrintForm(const QString &kind, MainListView *list, QWidget *parent)
{
    if (const auto driven = drivenLaunch({QStringLiteral("frmListPrint"), kind, QString()}))
        return;
    // form.Source points at this stack object, which lives only as long as this call, across
    // exec().
    MainListPrintSource source(list);
    frmListPrint form(parent);
    form.ObjectType = kind;
    form.Source = &source;
    form.exec();
}

void ShowPrintInfoForm(QWidget *parent)
{
    if (const auto driven = drivenLaunch({QStringLiteral("frmPrintInfo"), QString(), QString()}))
        return;
    frmPrintInfo form(parent);
    form.exec();
}

namespace {

// showTemporary runs only when the editor reports ResultFind. ResultModified is answered either
// way, and false when an exception escapes the editor.
bool findWith(frmMainForm &form, const QString &kind, const QString &filterName,
              const std::function<void()> &showTemporary)
{
    if (const auto driven = drivenLaunch({QStringLiteral("frmFind"), kind, filterName}))
        return *driven;
    try {
        frmFind editor(&form);
        editor.ObjectName = kind;
        editor.FindName = filterName;
        editor.exec();
        if (editor.ResultFind())
            showTemporary();
        return editor.ResultModified();
    } catch (const std::exception &) {
        // The editor reports its own failures; one that escapes it leaves
        // the main window as it was.
        return false;
    }
}

} // namespace

bool FindDenpyo(frmMainForm &form, const QString &filterName)
{
    // Copied once, since the same name goes in as both arguments.
    const QString temporary = searchfilter::kTemporaryName;
    return findWith(form, QStringLiteral("伝票"), filterName,
                    [&] { form.ShowDenpyoList(temporary, temporary, true); });
}

bool FindCustomer(frmMainForm &form, const QString &filterName)
{
    return findWith(form, QStringLiteral("顧客"), filterName,
                    [&] { form.ShowCustomerList(searchfilter::kTemporaryName, true); });
}

bool FindShohin(frmMainForm &form, const QString &filterName)
{
    return findWith(form, QStringLiteral("商品"), filterName,
                    [&] { form.ShowShohinList(searchfilter::kTemporaryName, true); });
}
