#include "mainwindow/commands/SlipPaste.h"

#include "core/DatabaseFailure.h"

#include <exception>

namespace {

QString failureMessage(const QString &reason, int stored)
{
    QString text = QStringLiteral("伝票の貼り付けに失敗しました。(") + reason + QLatin1Char(')');
    if (stored > 0)
        text += QStringLiteral("\n") + QString::number(stored) + QStringLiteral("件の伝票は貼り付けられています。");
    return text;
}

} // namespace

SlipPasteResult StoreDenpyos(std::vector<std::unique_ptr<Denpyo>> &slips)
{
    SlipPasteResult result;
    for (const std::unique_ptr<Denpyo> &slip : slips) {
        try {
            // Asked afresh: the previous save has raised the counter.
            QString refusal;
            const std::optional<qint32> next = Denpyo::NextDenpyoID(&refusal);
            if (!next) {
                result.failure = failureMessage(refusal, result.stored);
                return result;
            }
            slip->setDenpyoID(*next);
            if (!slip->Apply()) {
                result.failure = failureMessage(slip->ErrorMessage(), result.stored);
                return result;
            }
        } catch (const std::exception &error) {
            result.failure = failureMessage(databaseFailureText(error), result.stored);
            return result;
        }
        if (result.stored++ == 0)
            result.firstNumber = slip->DenpyoID();
    }
    return result;
}

QString slipsPastedMessage(int count)
{
    return QStringLiteral("伝票を") + QString::number(count) + QStringLiteral("件、貼り付けました。");
}
