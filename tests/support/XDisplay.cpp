/*
 * Starts an Xvfb server and drives it through command-line tools. The constructor learns the
 * display's number from Xvfb and puts it into m_environment as DISPLAY, which is how the later
 * tools reach this screen. run() is the common path to them, with a time limit; xclip as the
 * clipboard's owner is instead a child process kept in a member, since it must outlive the call
 * that starts it. Window ids travel as the text xdotool printed.
 */
#include "tests/support/XDisplay.h"

#include "tests/support/Patience.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace support {

namespace {

// xdotool's --shell output, KEY=VALUE lines.
int shellValue(const QString& shell, const char* key)
{
    // MultilineOption lets ^ and $ match at each line, so "WIDTH" is found in the middle of the
    // output. A key that is not there captures nothing and gives 0.
    return QRegularExpression(QStringLiteral("^%1=(\\d+)$").arg(QLatin1String(key)),
                              QRegularExpression::MultilineOption)
        .match(shell)
        .captured(1)
        .toInt();
}

} // namespace

XDisplay::XDisplay(QProcessEnvironment environment, const QString& log, QSize screen)
    : m_environment(std::move(environment))
{
    // Xvfb picks a free display and writes its number to standard output.
    m_xvfb = std::make_unique<ChildProcess>(
        QStringLiteral("Xvfb"),
        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")},
        m_environment, [&](QProcess& process) { process.setStandardErrorFile(log); });
    const QString number = firstLine(m_xvfb->process(), Patience);
    // Without a number the object still exists, but m_number stays empty and DISPLAY is whatever
    // the caller's environment held: check number() before using the tools.
    if (!QRegularExpression(QStringLiteral("^\\d+$")).match(number).hasMatch())
        return;
    m_number = number;
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
}

Output XDisplay::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                     int timeout) const
{
    return runIn(m_environment, program, arguments, input, timeout);
}

bool XDisplay::xdotool(const QStringList& arguments) const
{
    return run(QStringLiteral("xdotool"), arguments).ok;
}

bool XDisplay::moveTo(const QString& window, QPoint point) const
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(point.x()), QString::number(point.y())});
}

bool XDisplay::clickAt(const QString& window, QPoint point) const
{
    // One xdotool call does both, in order: the pointer is at the point before button 1 clicks.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                    QStringLiteral("1")});
}

// xclip stays in the foreground as the clipboard's owner until another client takes it, and owns
// it only once it has read its input.
bool XDisplay::offerClipboard(const QString& text)
{
    // The new xclip is created before the assignment destroys the previous one.
    m_clipboardOwner =
        std::make_unique<ChildProcess>(QStringLiteral("xclip"),
                                       QStringList{QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                   QStringLiteral("clipboard"), QStringLiteral("-i")},
                                       m_environment, [](QProcess& process) {
                                           process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                                           process.setStandardOutputFile(QProcess::nullDevice());
                                       });
    m_clipboardOwner->process().waitForStarted(ToolTimeout);
    m_clipboardOwner->process().write(text.toUtf8());
    // xclip reads its input to the end, so it would not take the clipboard while this channel
    // stayed open.
    m_clipboardOwner->process().closeWriteChannel();
    // Reading the text back, rather than seeing xclip start, is what shows that the offer took
    // effect.
    return QTest::qWaitFor([&] { return clipboard() == text; }, ToolTimeout);
}

QString XDisplay::clipboard() const
{
    const Output output = run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                        QStringLiteral("clipboard")});
    return output.ok ? QString::fromUtf8(output.out) : QString();
}

QString XDisplay::copiedText(const QString& window, std::optional<QPoint> clickFirst) const
{
    // A failed click returns before any key is sent, so the shortcuts cannot land in another box.
    if (clickFirst && !clickAt(window, *clickFirst))
        return QString();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    return clipboard();
}

QImage XDisplay::screenshot(const QString& window) const
{
    const Output output =
        run(QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    return output.ok ? QImage::fromData(output.out, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
}

// A search can fail with BadWindow when a window it looks at goes away meanwhile: it is tried
// again, in short rounds, so that a program that ended is noticed.
QString XDisplay::findWindow(const QStringList& criteria, const std::function<bool()>& running,
                             QString& error) const
{
    Output found;
    const auto search = [&] {
        // --sync blocks until a window matches, so the 5000 ms limit is what ends a fruitless
        // round and lets `running` be asked again.
        found = run(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible")} +
                criteria,
            {}, 5000);
        return found.ok || !running();
    };
    // The wait also succeeds when the program has ended, hence the second look at found.ok.
    if (!QTest::qWaitFor(search, Patience) || !found.ok) {
        error = found.error;
        return QString();
    }
    // xdotool prints one window id per line: "123\n456\n" gives "123".
    return QString::fromUtf8(found.out).section(QLatin1Char('\n'), 0, 0).trimmed();
}

QRect XDisplay::geometry(const QString& window) const
{
    const Output geometry = run(QStringLiteral("xdotool"),
                                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!geometry.ok)
        return QRect();
    const QString shell = QString::fromUtf8(geometry.out);
    return {shellValue(shell, "X"), shellValue(shell, "Y"), shellValue(shell, "WIDTH"),
            shellValue(shell, "HEIGHT")};
}

QStringList XDisplay::stop()
{
    // xclip is a client of the display, so it goes before the server does.
    m_clipboardOwner.reset();
    m_xvfb.reset();
    QStringList left;
    if (m_number.isEmpty())
        return left;
    // Looked for only after Xvfb was ended, as a running server holds both files: for display 99,
    // /tmp/.X11-unix/X99 and /tmp/.X99-lock.
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + m_number))
        left << QStringLiteral("its socket");
    if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(m_number)))
        left << QStringLiteral("its lock");
    return left;
}

} // namespace support
