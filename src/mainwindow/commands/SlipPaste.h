#pragma once

#include "model/Denpyo.h"

#include <QString>
#include <memory>
#include <vector>

// Stores pasted slips as new slips: each takes the next slip number
// (Denpyo::NextDenpyoID) and is saved in its own transaction, which raises
// the counter for the next one; when no number is left the rest are refused.
struct SlipPasteResult {
    int stored = 0;
    qint32 firstNumber = 0; // the number the first stored slip took
    // Empty when every slip was stored; otherwise the sentence to show,
    // which also tells how many slips were stored before the failure.
    QString failure;
};

// The same one slip at a time, so that a window can run between two slips
// and the user can stop a long paste: every slip stored before the stop
// stays, whole and numbered as if the paste had ended there.
class SlipPaste {
public:
    explicit SlipPaste(std::vector<std::unique_ptr<Denpyo>> &slips) : m_slips(slips) {}

    // Stores the next slip; false once nothing is left to do (every slip
    // stored, or a failure ended the paste).
    bool storeNext();
    bool finished() const { return m_next >= m_slips.size() || !m_result.failure.isEmpty(); }
    int count() const { return int(m_slips.size()); }
    const SlipPasteResult &result() const { return m_result; }

private:
    std::vector<std::unique_ptr<Denpyo>> &m_slips;
    size_t m_next = 0;
    SlipPasteResult m_result;
};

SlipPasteResult StoreDenpyos(std::vector<std::unique_ptr<Denpyo>> &slips);

// "伝票をN件、貼り付けました。"
QString slipsPastedMessage(int count);
// What the user is told after stopping a paste: how many slips it stored.
QString slipPasteStoppedMessage(int count);
