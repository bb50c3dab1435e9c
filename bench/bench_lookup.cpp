// The reply rewriting on a 1 MiB reply, next to the same chain done by CPython's str.replace on
// the same text. CPython times each of its runs itself, so its figure leaves out the pipe. Then on
// 4 and 16 MiB, to show that the time grows as the size does.
#include "RatioReporter.h"

#include "app/Lookup.h"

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

// lookup_python.py running on one reply; it answers each request line with the nanoseconds of one run.
class PythonRewriter {
public:
    // Starts the script and checks that its result is ours; on failure, error() says why.
    explicit PythonRewriter(const QString& reply)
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
        m_process.start(python, {QStringLiteral(LOOKUP_PYTHON_SCRIPT), replyPath, resultPath});
        m_version = readLine();
        if (m_version.isEmpty())
            m_error = QStringLiteral("lookup_python.py did not start: ") + m_process.readAllStandardError();
        else if (readUtf8(resultPath) != app::RewriteReply(reply))
            m_error = QStringLiteral("CPython's result differs from ours");
    }

    ~PythonRewriter()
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

void rewriteReplyOfSize(benchmark::State& state, qsizetype size)
{
    const QString reply = makeReply(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::RewriteReply(reply));
}

void BM_RewriteReply(benchmark::State& state)
{
    rewriteReplyOfSize(state, MiB);
}
BENCHMARK(BM_RewriteReply)->Unit(benchmark::kMicrosecond);

void BM_RewriteReply_CPython(benchmark::State& state)
{
    const QString reply = makeReply(MiB);
    PythonRewriter python(reply);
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
    // blocks over 32 MiB afresh on each call and reuses smaller ones, and the 16-to-4 MiB ratio
    // would compare its page faults, not the rewriting.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    RatioReporter reporter(
        {{"BM_RewriteReply", "BM_RewriteReply_CPython"}, {"BM_RewriteReply_16MiB", "BM_RewriteReply_4MiB"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
