#pragma once

#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class DenpyoReader;

// Slips, customers and products as records of the clipboard text: the
// lines of one record, the whole text of a copy, and the records a paste
// makes of a text. Nothing here touches the clipboard or stores a record.
namespace clipboardtext {

class RecordsReader;

// Record number's lines, each ended by CR LF, without the header.
QString DenpyoToClipText(qint32 number, const Denpyo &slip);
// The same lines appended to text.
void AppendDenpyoClipText(QString &text, qint32 number, const Denpyo &slip);
QString CustomerToClipText(qint32 number, const Customer &customer);
QString ShohinToClipText(qint32 number, const Shohin &shohin);

// The whole text of a copy: the records of the keys in their order, each
// loaded afresh; a key whose record has gone is left out of the text and
// of its count. Throws db::DbError.
QString DenpyosText(const QList<qint32> &denpyoIDs);
QString CustomersText(const QStringList &customerIDs);
QString ShohinsText(const QStringList &shohinIDs);

// DenpyosText made a batch of slips at a time, so that a window can run
// between two batches.
class DenpyosTextMaker {
public:
    explicit DenpyosTextMaker(const QList<qint32> &denpyoIDs);
    ~DenpyosTextMaker();
    // Appends the next batch of slips (see recordsteps::Batch), read
    // together; answers how many of the keys are done. Throws db::DbError.
    int add();
    int total() const { return int(m_ids.size()); }
    // The whole text, once every key is done.
    QString take();

private:
    const QList<qint32> m_ids;
    std::unique_ptr<DenpyoReader> m_reader;
    Denpyo m_slip;
    QString m_text;
    qsizetype m_headerSize = 0;
    int m_done = 0;
    qint32 m_count = 0;
};

// The records of a pasted text, new and without a key (a slip also without
// a number, stages, times), or nullopt when the text is refused: by the
// reading rules, or because a value does not convert or a slip lacks one of
// the line items it counts.
std::optional<std::vector<std::unique_ptr<Denpyo>>> DenpyosFromText(const QString &text);

// DenpyosFromText a batch at a time, so that a window can run between two
// batches and the user can stop the reading: the lines first, then the
// slips they make.
class DenpyosTextReader {
public:
    explicit DenpyosTextReader(const QString &text);
    ~DenpyosTextReader();
    // Reads the next batch (see recordsteps::Batch); true once the whole
    // text is read or refused.
    bool read();
    // The slips, once read() has answered true; nullopt when refused.
    std::optional<std::vector<std::unique_ptr<Denpyo>>> take();

private:
    std::unique_ptr<RecordsReader> m_lines;
    bool m_linesRead = false;
    bool m_refused = false;
    int m_done = 0;
    std::vector<std::unique_ptr<Denpyo>> m_slips;
};
std::optional<QList<Customer>> CustomersFromText(const QString &text);
std::optional<QList<Shohin>> ShohinsFromText(const QString &text);

} // namespace clipboardtext
