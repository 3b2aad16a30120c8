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

SlipPasteResult StoreDenpyos(std::vector<std::unique_ptr<Denpyo>> &slips);

// "伝票をN件、貼り付けました。"
QString slipsPastedMessage(int count);
