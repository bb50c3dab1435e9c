#include "platform/web/PrepareBrowser.h"

#include "platform/web/webengine/ServedDocuments.h"

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QWebEngineUrlScheme>

#include <algorithm>

#include <unistd.h>

namespace platform {

namespace {

const QByteArray DisableFeatures = "--disable-features=";
// Features of this Chromium that would talk to servers on their own: form-field guesses, log
// list updates, error reports to sites.
const QByteArray QuietFeatures =
    "AutofillServerCommunication,CertificateTransparencyComponentUpdater,NetworkErrorLogging";
// Hyperlink auditing: a request for every followed link.
const QByteArray NoPings = "--no-pings";
// The engine's frugal settings: without them a renderer that loads one reply after another keeps
// much of each past document until a collection far behind, and the program's memory rises and
// falls by as much from lookup to lookup.
const QByteArray Frugal = "--enable-low-end-device-mode";
// Chromium's own errors (the GPU's, mostly) mean nothing to a user; its fatal ones still show.
const QByteArray LogLevel = "--log-level=";
const QByteArray FatalOnly = "--log-level=3";

bool hasFlag(const QList<QByteArray>& flags, const QByteArray& prefix)
{
    return std::any_of(flags.cbegin(), flags.cend(),
                       [&prefix](const QByteArray& flag) { return flag.startsWith(prefix); });
}

QByteArray withQuietFlags(const QByteArray& given)
{
    QList<QByteArray> flags = given.split(' ');
    flags.removeAll(QByteArray());
    // Chromium heeds only the last of a repeated switch, so the features join the user's last list.
    const auto features = std::find_if(flags.rbegin(), flags.rend(), [](const QByteArray& flag) {
        return flag.startsWith(DisableFeatures);
    });
    if (features == flags.rend())
        flags.append(DisableFeatures + QuietFeatures);
    else
        *features += ',' + QuietFeatures;
    for (const QByteArray& flag : {NoPings, Frugal})
        if (!flags.contains(flag))
            flags.append(flag);
    if (!hasFlag(flags, LogLevel))
        flags.append(FatalOnly);
    return flags.join(' ');
}

// The engine asks for an OpenGL context at its start all the same, and says twice that there is
// none: that is how it is meant to run here.
const QLatin1StringView NoOpenGlNotes[] = {
    QLatin1StringView(
        "QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled"),
    QLatin1StringView("No suitable graphics backend found"),
};
QtMessageHandler nextHandler = nullptr;

void withoutNotesOnMissingOpenGl(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const auto* const end = std::cend(NoOpenGlNotes);
    if (type == QtWarningMsg && std::find(std::cbegin(NoOpenGlNotes), end, message.trimmed()) != end)
        return;
    nextHandler(type, context, message);
}

void dropNotesOnMissingOpenGl()
{
    if (!nextHandler)
        nextHandler = qInstallMessageHandler(withoutNotesOnMissingOpenGl);
}

// No flags: not local, not secure, no fetch or CORS, so a document served on it reaches nothing
// the http original would not, and read pages let nothing else leave anyway.
void registerServedScheme()
{
    if (!QWebEngineUrlScheme::schemeByName(ServedScheme).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(ServedScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

// Chooses the software scene graph, and with it no OpenGL, unless the user chose otherwise; turns
// off Chromium's sandbox only when running as root (where it cannot start); keeps Chromium from
// network traffic of its own and from chatter on standard error, keeping whatever flags the user
// gave it. Registers the scheme of documents handed to read pages (ServedDocuments).
void prepareBrowser()
{
    // Qt Quick's OpenGL scene graph, which the engine draws through, cost memory when idle and
    // time to the version page; the software one shows the same pages. (One renderer for both
    // views, --renderer-process-limit=1, saved a little more, but a stopped lookup then cannot
    // take its renderer with it: what a very large reply took stayed behind.)
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // With it nothing draws through OpenGL, yet the X connection's GL set-up still loaded the
    // desktop's GL driver, which delayed the window and weighed on the main process's memory.
    if (qgetenv("QT_QUICK_BACKEND") == "software" && !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        dropNotesOnMissingOpenGl();
    }
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withQuietFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    // The engine's report of its graphics set-up at every start; QT_LOGGING_RULES still overrides.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    registerServedScheme();
}

} // namespace platform
