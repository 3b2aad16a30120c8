#include "platform/report/PrintSystem.h"

#include "platform/ui/TypeAhead.h"
#include "platform/ui/WaitCursor.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cups/cups.h>

#include <memory>
#include <mutex>
#include <thread>

namespace report {

namespace {

// How long connecting to the print system may take; a local one answers at
// once.
const int kConnectMs = 3000;

http_t *connectToPrintSystem()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
}

struct Connection {
    http_t *http = connectToPrintSystem();
    ~Connection()
    {
        if (http)
            httpClose(http);
    }
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
};

PrinterList listPrinters()
{
    PrinterList list;
    Connection connection;
    if (!connection.http)
        return list;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        return list; // the print system went away while answering
    list.status = PrinterList::Status::Answered;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue;
        const QString name = QString::fromLocal8Bit(dests[i].name);
        list.names << name;
        if (dests[i].is_default)
            list.defaultName = name;
    }
    cupsFreeDests(count, dests);
    return list;
}

QString reasonOf(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("プリンタが印刷を受け付けていません。");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("プリンタが見つかりません。");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL: return QStringLiteral("印刷システムとの接続が切れました。");
    default:
        return QStringLiteral("印刷システムが印刷を受け付けませんでした（%1）。")
            .arg(QString::fromUtf8(cupsLastErrorString()));
    }
}

} // namespace

PrinterList askPrinters(int timeoutMs)
{
    struct Answer {
        std::mutex mutex;
        bool done = false;
        PrinterList list;
    };
    auto answer = std::make_shared<Answer>();
    std::thread([answer] {
        PrinterList list = listPrinters();
        const std::lock_guard<std::mutex> lock(answer->mutex);
        answer->list = std::move(list);
        answer->done = true;
    }).detach();

    const QDeadlineTimer deadline(timeoutMs);
    const auto finished = [&] {
        const std::lock_guard<std::mutex> lock(answer->mutex);
        return answer->done;
    };
    if (!finished()) {
        const ui::WaitCursor wait;
        // The windows repaint while the print system is asked, and handle
        // no input: keys typed meanwhile are for the print dialog that
        // comes next, and wait for it.
        const ui::KeysWait keysWait;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (finished() || deadline.hasExpired())
                loop.quit();
        });
        poll.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const std::lock_guard<std::mutex> lock(answer->mutex);
    if (!answer->done) {
        PrinterList silent;
        silent.status = PrinterList::Status::Silent;
        return silent;
    }
    return answer->list;
}

QueueState queueState(const QString &printer)
{
    QueueState state;
    Connection connection;
    if (!connection.http)
        return state;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.toLocal8Bit().constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t *response = cupsDoRequest(connection.http, request, "/");
    state.reachable = response != nullptr;
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        state.known = true;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0);
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    ippDelete(response);
    return state;
}

int submitPdf(const QString &printer, const QString &title, const QByteArray &pdf, const JobOptions &options,
              QString &error)
{
    Connection connection;
    if (!connection.http) {
        error = QStringLiteral("印刷システムに接続できません。");
        return 0;
    }
    const QByteArray name = printer.toLocal8Bit();
    const QByteArray jobTitle = title.toUtf8();
    cups_option_t *cupsOptions = nullptr;
    int optionCount = 0;
    for (const auto &[key, value] : options)
        optionCount = cupsAddOption(key.constData(), value.constData(), optionCount, &cupsOptions);
    const int job = cupsCreateJob(connection.http, name.constData(), jobTitle.constData(), optionCount, cupsOptions);
    cupsFreeOptions(optionCount, cupsOptions);
    if (job == 0) {
        error = reasonOf(cupsLastError());
        return 0;
    }
    bool whole = cupsStartDocument(connection.http, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF,
                                   1) == HTTP_STATUS_CONTINUE;
    const qsizetype chunk = 256 * 1024;
    for (qsizetype at = 0; whole && at < pdf.size(); at += chunk)
        whole = cupsWriteRequestData(connection.http, pdf.constData() + at, size_t(qMin(chunk, pdf.size() - at))) ==
                HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDocument(connection.http, name.constData());
    if (whole && finished <= IPP_STATUS_OK_CONFLICTING)
        return job;
    error = reasonOf(finished > IPP_STATUS_OK_CONFLICTING ? finished : cupsLastError());
    // Whatever part arrived must not print.
    Connection again;
    if (again.http)
        cupsCancelJob2(again.http, name.constData(), job, 1);
    return 0;
}

} // namespace report
