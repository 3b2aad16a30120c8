/*
 * Stores a list of slips one at a time through SlipPaste::storeNext, and each slip takes a fresh
 * slip number just before it is applied. The paste ends at the first failure: a refused number, a
 * failed apply or a thrown exception. That failure becomes a message which also says how many
 * slips were already stored. StoreDenpyos runs the steps to the end in one go.
 */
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

bool SlipPaste::storeNext()
{
    if (finished())
        return false;
    // The index moves on before the save, so each slip is taken once whatever its outcome.
    Denpyo &slip = *m_slips[m_next++];
    try {
        // Asked afresh: the previous save has raised the counter.
        QString refusal;
        const std::optional<qint32> next = Denpyo::NextDenpyoID(&refusal);
        if (!next) {
            m_result.failure = failureMessage(refusal, m_result.stored);
            return false;
        }
        slip.setDenpyoID(*next);
        if (!slip.Apply()) {
            m_result.failure = failureMessage(slip.ErrorMessage(), m_result.stored);
            return false;
        }
    } catch (const std::exception &error) {
        m_result.failure = failureMessage(databaseFailureText(error), m_result.stored);
        return false;
    }
    // Only the first stored slip sets firstNumber; stored counts every success.
    if (m_result.stored++ == 0)
        m_result.firstNumber = slip.DenpyoID();
    return !finished();
}

SlipPasteResult StoreDenpyos(std::vector<std::unique_ptr<Denpyo>> &slips)
{
    SlipPaste paste(slips);
    while (paste.storeNext()) {
    }
    return paste.result();
}

QString slipsPastedMessage(int count)
{
    return QStringLiteral("伝票を") + QString::number(count) + QStringLiteral("件、貼り付けました。");
}

QString slipPasteStoppedMessage(int count)
{
    return QStringLiteral("貼り付けを中止しました。\n") + slipsPastedMessage(count);
}
