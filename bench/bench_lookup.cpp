// Both ways the program reads a reply, each on a 1 MiB reply next to CPython doing the same work on
// the same text: a JSON reply read as the program reads it, against json.loads; a reply that is not
// JSON rewritten by the chain of replacements, against CPython's str.replace. CPython times each of
// its runs itself, so its figures leave out the pipe. Then both on 4 and 16 MiB, to show that the
// time grows as the size does.
#include "RatioReporter.h"

#include "app/lookup/JsonReply.h"
#include "app/lookup/Lookup.h"
#include "app/lookup/LookupResult.h"
#include "platform/web/LoadOutcome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <limits>
#include <optional>

#include <malloc.h>

namespace {

constexpr qsizetype MiB = 1 << 20;

// A reply of the service's form, of exactly `size` code units: as many addresses as fit, and
// the key padded to fill the rest. All ASCII, so CPython holds it in one byte a character where
// QString takes two: the comparison favours CPython.
QString makeReply(qsizetype size)
{
    const auto tail = [](qsizetype keyLength) {
        return QStringLiteral(R"(],"UrlKey":"%1","FileName":"demo-file.zip"})").arg(QString(keyLength, u'k'));
    };
    const QString entry = QStringLiteral(
        R"({"Url":"http:\/\/dl%1.norvo.example\/file\/7f3a9c\/part-%1.bin?t=1700000000&k=Qx9"},)");
    QString reply = QStringLiteral(R"({"DownloadUrl":[)");
    for (int i = 0; reply.size() + entry.size() + tail(0).size() <= size; ++i)
        reply += entry.arg(i % 100, 2, 10, QLatin1Char('0'));
    reply.chop(1); // the comma after the last entry
    return reply + tail(size - reply.size() - tail(0).size());
}

// The same reply with a line after it, as a page may add one: the parser refuses the text, so the
// chain reads it, and the chain cuts the line off with the key.
QString makeNonJsonReply(qsizetype size)
{
    const QString after = QStringLiteral("\n-- served from cache");
    return makeReply(size - after.size()) + after;
}

// The way the program reads the reply: as JSON, or else by the chain.
bool readAsJson(const QString& reply)
{
    const std::optional<app::JsonReply> json = app::readJsonReply(reply);
    return json && json->downloadUrls;
}

platform::Completion succeededWith(const QString& bodyText)
{
    using platform::LoadOutcome;
    return {{LoadOutcome::Status::Succeeded, LoadOutcome::ErrorDomain::HttpStatusCode, 200},
            platform::HtmlDocument(bodyText)};
}

bool writeUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

QString readUtf8(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// lookup_python.py reading one reply in one mode; it answers each request line with the nanoseconds
// of one run.
class PythonLookup {
public:
    // Starts the script and checks that its result is `expected`; on failure, error() says why.
    PythonLookup(const QString& mode, const QString& reply, const QString& expected)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        const QString replyPath = m_dir.filePath(QStringLiteral("reply.txt"));
        const QString resultPath = m_dir.filePath(QStringLiteral("result.txt"));
        if (python.isEmpty()) {
            m_error = QStringLiteral("python3 is not on PATH");
            return;
        }
        if (!writeUtf8(replyPath, reply)) {
            m_error = QStringLiteral("cannot write the reply to ") + replyPath;
            return;
        }
        m_process.start(python, {QStringLiteral(LOOKUP_PYTHON_SCRIPT), mode, replyPath, resultPath});
        m_version = readLine();
        if (m_version.isEmpty())
            m_error = QStringLiteral("lookup_python.py did not start: ") + m_process.readAllStandardError();
        else if (readUtf8(resultPath) != expected)
            m_error = QStringLiteral("CPython's result differs from ours");
    }

    ~PythonLookup()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished();
    }

    const QString& error() const { return m_error; }
    const QString& version() const { return m_version; }

    std::optional<double> runSeconds()
    {
        m_process.write("\n");
        bool ok = false;
        const double nanoseconds = readLine().toDouble(&ok);
        return ok ? std::optional<double>(nanoseconds / 1e9) : std::nullopt;
    }

private:
    QString readLine()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(-1)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    QString m_version;
};

void timePython(benchmark::State& state, const QString& mode, const QString& reply, const QString& expected)
{
    PythonLookup python(mode, reply, expected);
    if (!python.error().isEmpty()) {
        state.SkipWithError(qPrintable(python.error()));
        return;
    }
    state.SetLabel(python.version().toStdString());
    for (auto _ : state) {
        const std::optional<double> seconds = python.runSeconds();
        if (!seconds) {
            state.SkipWithError("lookup_python.py stopped answering");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

// The whole reading, as a lookup that succeeded gets it: the test for a file name, the parse, the
// address test and the layout.
void readJsonReplyOfSize(benchmark::State& state, qsizetype size)
{
    const QString reply = makeReply(size);
    if (!readAsJson(reply)) {
        state.SkipWithError("the reply is not read as JSON");
        return;
    }
    const platform::Completion completion = succeededWith(reply);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::resultOf(completion));
}

void rewriteReplyOfSize(benchmark::State& state, qsizetype size)
{
    const QString reply = makeNonJsonReply(size);
    if (readAsJson(reply)) {
        state.SkipWithError("the reply is read as JSON, not by the chain");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(app::RewriteReply(reply));
}

void BM_ReadJsonReply(benchmark::State& state)
{
    readJsonReplyOfSize(state, MiB);
}
BENCHMARK(BM_ReadJsonReply)->Unit(benchmark::kMicrosecond);

void BM_ReadJsonReply_CPython(benchmark::State& state)
{
    const QString reply = makeReply(MiB);
    timePython(state, QStringLiteral("json"), reply, app::resultOf(succeededWith(reply)).text);
}
BENCHMARK(BM_ReadJsonReply_CPython)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadJsonReply_4MiB(benchmark::State& state)
{
    readJsonReplyOfSize(state, 4 * MiB);
}
BENCHMARK(BM_ReadJsonReply_4MiB)->Unit(benchmark::kMicrosecond);

void BM_ReadJsonReply_16MiB(benchmark::State& state)
{
    readJsonReplyOfSize(state, 16 * MiB);
}
BENCHMARK(BM_ReadJsonReply_16MiB)->Unit(benchmark::kMicrosecond);

void BM_RewriteReply(benchmark::State& state)
{
    rewriteReplyOfSize(state, MiB);
}
BENCHMARK(BM_RewriteReply)->Unit(benchmark::kMicrosecond);

void BM_RewriteReply_CPython(benchmark::State& state)
{
    const QString reply = makeNonJsonReply(MiB);
    timePython(state, QStringLiteral("chain"), reply, app::RewriteReply(reply));
}
BENCHMARK(BM_RewriteReply_CPython)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RewriteReply_4MiB(benchmark::State& state)
{
    rewriteReplyOfSize(state, 4 * MiB);
}
BENCHMARK(BM_RewriteReply_4MiB)->Unit(benchmark::kMicrosecond);

void BM_RewriteReply_16MiB(benchmark::State& state)
{
    rewriteReplyOfSize(state, 16 * MiB);
}
BENCHMARK(BM_RewriteReply_16MiB)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Every size reuses the heap's memory from one call to the next. Left to itself glibc maps
    // blocks over 32 MiB afresh on each call and reuses smaller ones, and the 16-to-4 MiB ratios
    // would compare its page faults, not the reading.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    RatioReporter reporter({{"BM_ReadJsonReply", "BM_ReadJsonReply_CPython"},
                            {"BM_RewriteReply", "BM_RewriteReply_CPython"},
                            {"BM_ReadJsonReply_16MiB", "BM_ReadJsonReply_4MiB"},
                            {"BM_RewriteReply_16MiB", "BM_RewriteReply_4MiB"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
