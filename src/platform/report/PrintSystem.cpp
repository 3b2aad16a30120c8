/*
 * Runs every call to the CUPS print system on a single worker thread and hands results back as
 * QFutures. Each call opens its own connection, and a CallLimit ends its waits when the server
 * stays silent too long, when the caller cancels, or when PrintSystem is destroyed and sets
 * m_ending. The free functions in the anonymous namespace send IPP requests and turn the responses
 * into PrinterList, PrinterState, Handover and JobState values. A job that was created but not
 * sent whole is cancelled at once. If that fails, it is queued on the object's thread and retried
 * on a timer until kCancelForMs has passed, after which jobMayRemain is emitted.
 */
#include "platform/report/PrintSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <cerrno>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace report {

namespace {

// How long connecting to the print system may take at most; a local one
// answers at once.
const int kConnectMs = 3000;

// How long cancelling a job that could not be handed over whole may take.
const int kCancelMs = 3000;

// How often a call waiting for the print system asks whether it is over.
const double kLookSeconds = 0.1;

// How long a printer on the network may take to take a connection.
const int kReachPrinterMs = 1000;

// When a call to the print system is over without its answer: it has said
// nothing for the time given, the caller gave it up, or the program ends.
class CallLimit {
public:
    // The quiet clock starts here. Every PrintSystem method builds its CallLimit inside the task,
    // so silence is counted from when the call starts on the worker thread, not from when it was
    // queued. m_ending is held by reference and must outlive the limit, which the PrintSystem
    // destructor ensures by waiting for the thread.
    CallLimit(int silentMs, const std::atomic<bool> &ending, std::function<bool()> givenUp = {})
        : m_silentMs(silentMs), m_ending(ending), m_givenUp(std::move(givenUp))
    {
        m_quiet.start();
    }

    // Data moved: the silence starts again.
    void moved() { m_quiet.restart(); }
    // Silence means time since construction or since the last moved() call, not the total time of
    // the call.
    bool silent() const { return m_quiet.hasExpired(m_silentMs); }
    // Checked by keepWaiting at each look, so any of the three ends a libcups wait within about
    // kLookSeconds.
    bool over() const { return silent() || m_ending.load() || (m_givenUp && m_givenUp()); }
    // The silence budget still left, clamped to 1..kConnectMs. For example, with 5000 ms given and
    // 1200 ms used, 3800 is clamped to 3000. With 2000 ms given and 1500 used, it is 500. Once the
    // budget is spent, it is 1 rather than zero or negative.
    int connectMs() const { return int(qBound(qint64(1), m_silentMs - m_quiet.elapsed(), qint64(kConnectMs))); }

private:
    const int m_silentMs;
    const std::atomic<bool> &m_ending;
    // Empty when the caller cannot give up; over() tests it before calling it.
    const std::function<bool()> m_givenUp;
    QElapsedTimer m_quiet;
};

// libcups timeout callback, run about every kLookSeconds while a connection waits. Returning 0
// stops the wait and 1 keeps it going.
int keepWaiting(http_t *, void *limit)
{
    return static_cast<const CallLimit *>(limit)->over() ? 0 : 1;
}

// A connection of one call's own, whose every wait ends with the call.
class Connection {
public:
    // When the limit is already over, no connection is attempted and http stays null, which every
    // caller reads as no answer.
    explicit Connection(const CallLimit &limit)
    {
        if (limit.over())
            return;
        // Connects to whichever server libcups is set to use, blocking, with the remaining silence
        // budget as the connect timeout.
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, limit.connectMs(),
                            nullptr);
        // The callback keeps the limit's address, so the Connection must not outlive its
        // CallLimit. keepWaiting only reads through the pointer; the const_cast is there because
        // the callback data is a plain void pointer.
        if (http)
            httpSetTimeout(http, kLookSeconds, keepWaiting, const_cast<CallLimit *>(&limit));
    }
    ~Connection()
    {
        if (http)
            httpClose(http);
    }
    // Not copyable, because the destructor closes the handle and a copy would close it a second
    // time.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http = nullptr;
};

// Why a call got no answer.
Reach noAnswer(const CallLimit &limit)
{
    // If the limit has ended the call, the answer counts as Silent. If the call failed while time
    // was left, for example a refused connection, it counts as Unreachable.
    return limit.over() ? Reach::Silent : Reach::Unreachable;
}

QByteArray printerUri(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.toUtf8().constData());
    return uri;
}

// Unencoded resource path, used as the target of the Create-Job request in handOver.
QByteArray printerResource(const QString &printer)
{
    return "/printers/" + printer.toUtf8();
}

// Asks for attributes of a printer, or of one of its jobs (job > 0): the
// answer, which the caller deletes, or null when none came.
ipp_t *askAttributes(const Connection &connection, const QString &printer, int job,
                     std::initializer_list<const char *> wanted)
{
    // Get-Job-Attributes when a job is given, otherwise Get-Printer-Attributes. Only the listed
    // attributes are requested.
    ipp_t *request = ippNewRequest(job > 0 ? IPP_OP_GET_JOB_ATTRIBUTES : IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    if (job > 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(wanted.size()), nullptr,
                  wanted.begin());
    // cupsDoRequest takes over the request and frees it. The response, or null, is the caller's to
    // delete.
    return cupsDoRequest(connection.http, request, job > 0 ? "/jobs/" : "/");
}

// Only attributes tagged as keywords are read; a missing attribute gives an empty list.
QByteArrayList keywords(ipp_t *response, const char *name)
{
    QByteArrayList list;
    if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            list << ippGetString(a, i, nullptr);
    return list;
}

// A printer's state from the options the print system lists it with.
PrinterState listedState(const cups_dest_t &dest)
{
    const auto option = [&](const char *name) {
        // cupsGetOption gives null for a missing option, which becomes an empty QByteArray.
        return QByteArray(cupsGetOption(name, dest.num_options, dest.options));
    };
    PrinterState state;
    state.reach = Reach::Answered;
    state.known = true;
    // A missing or unreadable state parses to 0, which is read as not stopped.
    state.stopped = option("printer-state").toInt() == IPP_PSTATE_STOPPED;
    // A missing option counts as accepting; only an explicit "false" does not.
    state.accepting = option("printer-is-accepting-jobs") != "false";
    const QByteArray reasons = option("printer-state-reasons");
    if (!reasons.isEmpty())
        state.reasons = reasons.split(',');
    return state;
}

PrinterList listPrinters(const CallLimit &limit)
{
    PrinterList list;
    Connection connection(limit);
    if (!connection.http) {
        list.reach = noAnswer(limit);
        return list;
    }
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http, &dests);
    // No destinations together with an error status counts as no answer. The exception is
    // not-found, which is taken as an answered list with no printers.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        list.reach = noAnswer(limit);
        return list;
    }
    list.reach = Reach::Answered;
    for (int i = 0; i < count; ++i) {
        // Instances are skipped, so each queue appears once. names and states stay index-aligned.
        // defaultName is set only when the default is a base queue.
        if (dests[i].instance)
            continue;
        const QString name = QString::fromUtf8(dests[i].name);
        list.names << name;
        if (dests[i].is_default)
            list.defaultName = name;
        list.states << listedState(dests[i]);
    }
    cupsFreeDests(count, dests);
    return list;
}

// One side of a paper: a size, or the range of a custom one.
QPair<int, int> dimension(ipp_t *size, const char *name)
{
    // Sizes come in hundredths of a millimetre. A missing side gives {0, 0}, which addSize
    // rejects.
    ipp_attribute_t *a = ippFindAttribute(size, name, IPP_TAG_ZERO);
    if (!a)
        return {0, 0};
    if (ippGetValueTag(a) == IPP_TAG_RANGE) {
        int upper = 0;
        const int lower = ippGetRange(a, 0, &upper);
        return {lower, upper};
    }
    const int v = ippGetInteger(a, 0);
    return {v, v};
}

void addSize(PrinterPaper &paper, ipp_t *size)
{
    const auto [xLow, xHigh] = dimension(size, "x-dimension");
    const auto [yLow, yHigh] = dimension(size, "y-dimension");
    // A size missing either side, or with a non-positive side, is dropped.
    if (xLow <= 0 || yLow <= 0)
        return;
    // Fixed sizes are stored short side first, so portrait and landscape entries compare equal.
    // Ranges keep x and y as given, and takes() tries both orientations. For example, A4 is stored
    // as 21000 x 29700.
    if (xLow == xHigh && yLow == yHigh)
        paper.sizes << QSize(qMin(xLow, yLow), qMax(xLow, yLow));
    else
        paper.ranges << QPair<QSize, QSize>(QSize(xLow, yLow), QSize(xHigh, yHigh));
}

// The paper of a printer, from each way the print system may list it: the
// sizes (a custom range as a range of values), the media database (each
// entry's size), and the media names with the bounds of custom sizes.
PrinterPaper paperOf(ipp_t *response)
{
    PrinterPaper paper;
    // The three sources can repeat one another. The duplicates do no harm, because takes() only
    // asks whether any entry matches.
    if (ipp_attribute_t *a = ippFindAttribute(response, "media-size-supported", IPP_TAG_BEGIN_COLLECTION))
        for (int i = 0; i < ippGetCount(a); ++i)
            addSize(paper, ippGetCollection(a, i));
    if (ipp_attribute_t *a = ippFindAttribute(response, "media-col-database", IPP_TAG_BEGIN_COLLECTION))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (ipp_attribute_t *size = ippFindAttribute(ippGetCollection(a, i), "media-size", IPP_TAG_BEGIN_COLLECTION))
                addSize(paper, ippGetCollection(size, 0));
    QSize customMin, customMax;
    for (const QByteArray &name : keywords(response, "media-supported")) {
        // pwgMediaForPWG reads the size out of the media name itself. Names it cannot read, or
        // that have no size, are skipped.
        const pwg_media_t *media = pwgMediaForPWG(name.constData());
        if (!media || media->width <= 0 || media->length <= 0)
            continue;
        if (name.startsWith("custom_min_"))
            customMin = QSize(media->width, media->length);
        else if (name.startsWith("custom_max_"))
            customMax = QSize(media->width, media->length);
        else
            paper.sizes << QSize(qMin(media->width, media->length), qMax(media->width, media->length));
    }
    // A custom range is added only when both bounds were listed; a later bound of the same kind
    // replaces an earlier one.
    if (customMin.isValid() && customMax.isValid())
        paper.ranges << QPair<QSize, QSize>(customMin, customMax);
    return paper;
}

PrinterState askPrinter(const QString &name, const CallLimit &limit)
{
    PrinterState state;
    Connection connection(limit);
    if (!connection.http) {
        state.reach = noAnswer(limit);
        return state;
    }
    // One request gathers everything the dialog shows: state, reasons, paper, quota, sides and
    // copies.
    ipp_t *response = askAttributes(connection, name, 0,
                                    {"printer-state", "printer-is-accepting-jobs", "printer-state-reasons",
                                     "media-supported", "media-size-supported", "media-col-database", "media-default",
                                     "job-quota-period", "job-page-limit", "job-k-limit", "sides-supported",
                                     "sides-default", "copies-supported"});
    if (!response) {
        state.reach = noAnswer(limit);
        return state;
    }
    state.reach = Reach::Answered;
    state.ippStatus = ippGetStatusCode(response);
    // Only a successful status, up to ok-conflicting-attributes, fills the fields. Otherwise reach
    // is Answered but known stays false, and ippStatus holds the refusal.
    if (state.ippStatus <= IPP_STATUS_OK_CONFLICTING) {
        state.known = true;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0);
        state.reasons = keywords(response, "printer-state-reasons");
        state.paper = paperOf(response);
        if (ipp_attribute_t *a = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
            state.defaultMedia = ippGetString(a, 0, nullptr);
        const auto limitOf = [&](const char *attribute) {
            ipp_attribute_t *a = ippFindAttribute(response, attribute, IPP_TAG_INTEGER);
            return a ? ippGetInteger(a, 0) : 0;
        };
        // A quota counts only with a period and a page or kilobyte limit, all above zero.
        state.quota = limitOf("job-quota-period") > 0 && (limitOf("job-page-limit") > 0 || limitOf("job-k-limit") > 0);
        state.sides = keywords(response, "sides-supported");
        if (ipp_attribute_t *a = ippFindAttribute(response, "sides-default", IPP_TAG_KEYWORD))
            state.sidesDefault = ippGetString(a, 0, nullptr);
        // Only the upper bound of copies-supported is kept, and it is at least 1. Without the
        // attribute, copiesMax keeps its default.
        if (ipp_attribute_t *a = ippFindAttribute(response, "copies-supported", IPP_TAG_RANGE)) {
            int upper = 1;
            ippGetRange(a, 0, &upper);
            state.copiesMax = qMax(1, upper);
        }
    }
    ippDelete(response);
    return state;
}

Ping ping(const CallLimit &limit)
{
    Connection connection(limit);
    if (!connection.http)
        return {noAnswer(limit)};
    // Asks for the default printer only to see whether the server answers. The content is thrown
    // away, and even an error status counts as Answered.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t *response = cupsDoRequest(connection.http, request, "/");
    if (!response)
        return {noAnswer(limit)};
    ippDelete(response);
    return {Reach::Answered};
}

// True when the print system answered: the job is cancelled, or had ended.
bool cancelJob(const QString &printer, int job, const std::atomic<bool> &ending)
{
    // Uses its own limit of kCancelMs, without the caller's give-up test, so it still runs after
    // the caller has cancelled the hand-over.
    const CallLimit limit(kCancelMs, ending);
    Connection connection(limit);
    if (!connection.http)
        return false;
    ipp_t *request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // purge-job also drops the job's data and history. Any response, including an error for a job
    // that has already ended, counts as answered.
    ippAddBoolean(request, IPP_TAG_OPERATION, "purge-job", 1);
    ipp_t *response = cupsDoRequest(connection.http, request, "/jobs/");
    ippDelete(response);
    return response != nullptr;
}

// Create-Job, then one Send-Document streamed in chunks. A job that was created but not completed
// is cancelled before returning.
Handover handOver(const QString &printer, const QString &title, const QByteArray &pdf, const JobOptions &options,
                  CallLimit &limit, QPromise<Handover> &promise, const std::atomic<bool> &ending)
{
    Handover handover;
    Connection connection(limit);
    if (!connection.http) {
        handover.reach = noAnswer(limit);
        return handover;
    }
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!jobTitle.isEmpty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobTitle.constData());
    // The options as libcups reads them, pointing into `options`.
    JobOptions held = options;
    // cups_option_t takes non-const char pointers, so they point into the mutable copy held. That
    // copy must stay alive until both encode calls are done.
    std::vector<cups_option_t> cupsOptions;
    for (auto &[key, value] : held)
        cupsOptions.push_back({key.data(), value.data()});
    // Encoded once for the operation group and once for the job group, so that options of either
    // kind reach the request.
    cupsEncodeOptions2(request, int(cupsOptions.size()), cupsOptions.data(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, int(cupsOptions.size()), cupsOptions.data(), IPP_TAG_JOB);
    ipp_t *response = cupsDoRequest(connection.http, request, printerResource(printer).constData());
    if (!response) {
        handover.reach = noAnswer(limit);
        return handover;
    }
    handover.reach = Reach::Answered;
    const ipp_status_t created = ippGetStatusCode(response);
    ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    // A job id is taken only from a successful answer that carries one; otherwise job stays 0.
    const int job = created <= IPP_STATUS_OK_CONFLICTING && id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    if (job == 0) {
        // A success without a job id is reported as an internal error, so the caller never sees a
        // failure with a success status.
        handover.ippStatus = created > IPP_STATUS_OK_CONFLICTING ? created : IPP_STATUS_ERROR_INTERNAL;
        return handover;
    }

    // Restarts the silence count, so time spent creating the job does not shorten the transfer.
    limit.moved();
    bool whole = cupsStartDocument(connection.http, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF, 1) ==
                 HTTP_STATUS_CONTINUE;
    const qsizetype chunk = 64 * 1024;
    // The progress range is the number of chunks, rounded up. For example, 150 KiB gives 3 steps.
    // An empty PDF gives a range of 0..0, and the loop does not run.
    promise.setProgressRange(0, int((pdf.size() + chunk - 1) / chunk));
    // Writing stops at the first chunk the server does not take.
    for (qsizetype at = 0; whole && at < pdf.size(); at += chunk) {
        whole = cupsWriteRequestData(connection.http, pdf.constData() + at, size_t(qMin(chunk, pdf.size() - at))) ==
                HTTP_STATUS_CONTINUE;
        // Each chunk sent restarts the silence count, so a large PDF is limited by gaps between
        // chunks, not by its total time.
        limit.moved();
        promise.setProgressValue(int(at / chunk) + 1);
    }
    // The document is finished even after a failed write, so the server's final status can be
    // read.
    const ipp_status_t finished = cupsFinishDocument(connection.http, name.constData());
    // A limit that ended during or after the last write still makes the job incomplete: a caller's
    // cancel late in the transfer still cancels the job.
    whole = whole && !limit.over();
    if (whole && finished <= IPP_STATUS_OK_CONFLICTING) {
        handover.job = job;
        return handover;
    }
    // Silence is reported as Silent. Any other failure reports the server's status, or an internal
    // error when the server said ok but the transfer was cut short.
    if (limit.silent())
        handover.reach = Reach::Silent;
    else
        handover.ippStatus = finished > IPP_STATUS_OK_CONFLICTING ? finished : IPP_STATUS_ERROR_INTERNAL;
    // Whatever part arrived must not print.
    if (!cancelJob(printer, job, ending))
        handover.uncancelled = job;
    return handover;
}

// Whether the printer a queue prints to takes a connection, for a printer
// on the network named by its address (or localhost). A printer named by a
// host name is not asked: finding its address may take the resolver longer
// than the program may wait as it ends. A printer that takes raw data on a
// socket may refuse a second connection while it prints: only no answer at
// all counts for it.
bool printerTakesConnection(const QByteArray &deviceUri)
{
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, deviceUri.constData(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK || port <= 0)
        return true;
    const QByteArray kind(scheme);
    const bool raw = kind == "socket";
    // Only socket, ipp, ipps, http and https devices are tried; any other kind counts as
    // reachable.
    if (!raw && kind != "ipp" && kind != "ipps" && kind != "http" && kind != "https")
        return true;
    const QByteArray name = QByteArray(host).toLower();
    unsigned char address[16];
    // Only literal IPv4 or IPv6 addresses and localhost are tried, so no name lookup can hold up
    // the thread.
    if (name != "localhost" && inet_pton(AF_INET, host, address) != 1 && inet_pton(AF_INET6, host, address) != 1)
        return true;
    http_addrlist_t *addresses = httpAddrGetList(host, AF_UNSPEC, QByteArray::number(port).constData());
    if (!addresses)
        return true;
    int socket = -1;
    // Connects with a timeout of kReachPrinterMs. errno is read right away, because close() could
    // change it.
    http_addrlist_t *taken = httpAddrConnect2(addresses, &socket, kReachPrinterMs, nullptr);
    const int why = errno;
    if (taken)
        close(socket);
    httpAddrFreeList(addresses);
    // For a raw socket printer, a refused connection still shows the device is there.
    return taken || (raw && why == ECONNREFUSED);
}

JobState askJob(const QString &printer, int job, bool reachPrinter, const CallLimit &limit)
{
    JobState state;
    Connection connection(limit);
    if (!connection.http) {
        state.reach = noAnswer(limit);
        return state;
    }
    // Two requests on the same connection: first the job, then its printer. A failure of either
    // gives no answer.
    ipp_t *response = askAttributes(connection, printer, job, {"job-state", "job-state-reasons"});
    if (!response) {
        state.reach = noAnswer(limit);
        return state;
    }
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        state.state = ippGetInteger(a, 0);
    state.reasons = keywords(response, "job-state-reasons");
    ippDelete(response);

    response = askAttributes(connection, printer, 0, {"printer-state", "printer-state-reasons", "device-uri"});
    if (!response) {
        state.reach = noAnswer(limit);
        return state;
    }
    state.reach = Reach::Answered;
    if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        state.printerStopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    state.printerReasons = keywords(response, "printer-state-reasons");
    const QByteArray device = ippGetString(ippFindAttribute(response, "device-uri", IPP_TAG_URI), 0, nullptr);
    ippDelete(response);
    // The print system says so of a printer it reaches through a port or
    // cable; of one on the network it only keeps trying.
    for (const QByteArray &reason : std::as_const(state.printerReasons))
        for (const char *unreachable : {"offline", "timed-out", "shutdown"})
            if (reason == unreachable || reason.startsWith(QByteArray(unreachable) + '-'))
                state.printerUnreachable = true;
    // The direct connection test runs only while the job is processing, only when the caller asked
    // for it, and only when the limit has not ended. It can add up to kReachPrinterMs beyond the
    // limit's own checks.
    if (reachPrinter && state.state == IPP_JSTATE_PROCESSING && !state.printerUnreachable && !limit.over())
        state.printerUnreachable = !printerTakesConnection(device);
    return state;
}

} // namespace

// Compares sizes in hundredths of a millimetre, short side first, with a tolerance of 100, which
// is 1 mm. For example, JIS B5 is 182 x 257 mm, or 18200 x 25700. A printer's 518 x 727 pt is
// about 18274 x 25647, which is within 74 and 53, so it matches.
bool PrinterPaper::takes(const QSizeF &mm) const
{
    // Printers round their sizes to whole points, some further (JIS B5 as
    // 518 x 727 pt).
    const int tolerance = 100;
    const int width = qRound(qMin(mm.width(), mm.height()) * 100);
    const int height = qRound(qMax(mm.width(), mm.height()) * 100);
    for (const QSize &s : sizes)
        if (qAbs(s.width() - width) <= tolerance && qAbs(s.height() - height) <= tolerance)
            return true;
    const auto inside = [&](int w, int h, const QPair<QSize, QSize> &r) {
        return w >= r.first.width() - tolerance && w <= r.second.width() + tolerance
               && h >= r.first.height() - tolerance && h <= r.second.height() + tolerance;
    };
    for (const auto &r : ranges)
        if (inside(width, height, r) || inside(height, width, r))
            return true;
    return false;
}

PrintSystem::PrintSystem(QObject *parent) : QObject(parent)
{
    // One thread runs the calls one at a time, in the order they were submitted. Calls share
    // nothing but m_ending.
    m_thread.setMaxThreadCount(1);
    m_clock.start();
    m_cancelTimer.setSingleShot(true);
    // The timer is single-shot and is restarted after each cancel attempt while leftovers remain.
    m_cancelTimer.setInterval(kCancelEveryMs);
    connect(&m_cancelTimer, &QTimer::timeout, this, &PrintSystem::cancelLeftovers);
}

PrintSystem::~PrintSystem()
{
    // A call under way ends at its next look; the rest never start.
    m_ending = true;
    m_thread.clear();
    m_thread.waitForDone();
}

PrintSystem &PrintSystem::instance()
{
    // Created on first use with the application as parent. The QPointer notices when the
    // application has deleted it, and a later call then creates a new one.
    static QPointer<PrintSystem> system;
    if (!system)
        system = new PrintSystem(QCoreApplication::instance());
    return *system;
}

QFuture<PrinterList> PrintSystem::printers(int silentMs)
{
    return QtConcurrent::run(&m_thread, [this, silentMs] { return listPrinters(CallLimit(silentMs, m_ending)); });
}

QFuture<PrinterState> PrintSystem::printer(const QString &name, int silentMs)
{
    return QtConcurrent::run(&m_thread,
                             [this, name, silentMs] { return askPrinter(name, CallLimit(silentMs, m_ending)); });
}

QFuture<Ping> PrintSystem::ping(int silentMs)
{
    return QtConcurrent::run(&m_thread, [this, silentMs] { return report::ping(CallLimit(silentMs, m_ending)); });
}

QFuture<Handover> PrintSystem::handOver(const QString &printer, const QString &title, const QByteArray &pdf,
                                        const JobOptions &options, int silentMs)
{
    return QtConcurrent::run(&m_thread, [this, printer, title, pdf, options, silentMs](QPromise<Handover> &promise) {
        // Cancelling the returned future makes the limit over, which stops the transfer and
        // cancels the job.
        CallLimit limit(silentMs, m_ending, [&promise] { return promise.isCanceled(); });
        const Handover handover = report::handOver(printer, title, pdf, options, limit, promise, m_ending);
        // The job is passed to this object's thread through a queued call, because m_leftovers and
        // the timer belong there. Nothing is queued once the program is ending.
        if (handover.uncancelled != 0 && !m_ending)
            QMetaObject::invokeMethod(
                this, [this, printer, job = handover.uncancelled] { cancelLater(printer, job); }, Qt::QueuedConnection);
        promise.addResult(handover);
    });
}

QFuture<JobState> PrintSystem::job(const QString &printer, int job, int silentMs, bool reachPrinter)
{
    return QtConcurrent::run(&m_thread, [this, printer, job, silentMs, reachPrinter] {
        return askJob(printer, job, reachPrinter, CallLimit(silentMs, m_ending));
    });
}

void PrintSystem::cancelLater(const QString &printer, int job)
{
    // since records when the job was first queued; retries measure kCancelForMs from that time.
    m_leftovers.append({printer, job, m_clock.elapsed()});
    // The timer is not started while a cancel is in flight, because its continuation restarts the
    // timer itself.
    if (!m_cancelling && !m_cancelTimer.isActive())
        m_cancelTimer.start();
}

void PrintSystem::cancelLeftovers()
{
    // At most one cancel runs at a time; m_cancelling is reset only in the continuation.
    if (m_cancelling || m_leftovers.isEmpty())
        return;
    m_cancelling = true;
    const Leftover leftover = m_leftovers.takeFirst();
    QtConcurrent::run(&m_thread, [this, leftover] { return cancelJob(leftover.printer, leftover.job, m_ending); })
        .then(this, [this, leftover](bool answered) {
            m_cancelling = false;
            if (!answered) {
                // An unanswered cancel goes back to the end of the queue until kCancelForMs has
                // passed since it was first queued, and is then given up with jobMayRemain.
                if (m_clock.elapsed() - leftover.since < kCancelForMs)
                    m_leftovers.append(leftover);
                else
                    emit jobMayRemain(leftover.printer, leftover.job);
            }
            if (!m_leftovers.isEmpty())
                m_cancelTimer.start();
        });
}

} // namespace report
