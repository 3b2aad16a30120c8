/*
 * Turns an exception into the sentence the user is shown and shows it in a message box.
 * runShowingFailure wraps a window's action so that any std::exception it throws ends as that
 * message rather than leaving the caller.
 */
#include "core/DatabaseFailure.h"

#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <sqlite3.h>

QString databaseFailureText(const std::exception &error)
{
    // The low byte of the engine's number is its primary result code, so an extended constraint
    // code still lands in the constraint case.
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    // An exception that is not a db::DbError shows its what() text as it stands.
    if (!dbError)
        return QString::fromUtf8(error.what());
    // A rule put into the database by another tool (a trigger, a check)
    // speaks in the words its author gave it.
    if ((dbError->number() & 0xff) == SQLITE_CONSTRAINT)
        return QStringLiteral("データベースに設けられた制約のため、この変更はできません。(%1)")
            .arg(dbError->description());
    if (dbError->engineWords())
        return QStringLiteral("データベースの処理ができませんでした。(%1)").arg(dbError->description());
    return dbError->description();
}

void showDatabaseFailure(const std::exception &error, QWidget *parent)
{
    ui::showMessage(databaseFailureText(error), ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
}

bool runShowingFailure(QWidget *parent, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        showDatabaseFailure(e, parent);
        return false;
    }
}
