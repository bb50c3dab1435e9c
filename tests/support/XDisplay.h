#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/ToolRun.h"

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace support {

// How long a tool that drives the display may take.
inline constexpr int ToolTimeout = 10000;

// An Xvfb display of a test's own and the tools that use it as a user would: xdotool for real
// pointer and keyboard input, xclip for the clipboard, ImageMagick's import for screenshots.
class XDisplay {
public:
    // Starts Xvfb on a free display of `screen` pixels, its messages in `log`. The tools run in
    // `environment` with the display's DISPLAY.
    XDisplay(QProcessEnvironment environment, const QString& log, QSize screen = QSize(1024, 768));
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The display's number, or empty when Xvfb gave none (its log then says why).
    const QString& number() const { return m_number; }
    const QProcessEnvironment& environment() const { return m_environment; }

    Output run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
               int timeout = ToolTimeout) const;
    bool xdotool(const QStringList& arguments) const;
    // The pointer to `point` of `window`, and a left click there.
    bool moveTo(const QString& window, QPoint point) const;
    bool clickAt(const QString& window, QPoint point) const;

    // Makes `text` the clipboard's, offered by an xclip of the display's own until another client
    // takes the clipboard over; true once the clipboard gives it.
    bool offerClipboard(const QString& text);
    // Whether that xclip still owns the clipboard.
    bool offering() const { return m_clipboardOwner && m_clipboardOwner->running(); }
    QString clipboard() const;
    // The text of the focused box (or of the one clicked first), through Ctrl+A, Ctrl+C. The copy
    // may not have reached the clipboard yet: callers wait for the text they expect, copying again.
    QString copiedText(const QString& window, std::optional<QPoint> clickFirst) const;

    // The whole screen, or one window's pixels, in Format_RGB32; a null image when import failed.
    QImage screenshot(const QString& window = QStringLiteral("root")) const;

    // The first visible window that `xdotool search --sync --onlyvisible` finds with `criteria`,
    // looked for until it shows, `running` turns false or a minute has passed; empty then, with
    // xdotool's words in `error`.
    QString findWindow(const QStringList& criteria, const std::function<bool()>& running,
                       QString& error) const;
    // Where `window` lies on the screen; a null rectangle when xdotool could not tell.
    QRect geometry(const QString& window) const;

    // Ends the clipboard's owner and Xvfb, and says what Xvfb left behind (its socket, its lock).
    QStringList stop();

private:
    QProcessEnvironment m_environment;
    QString m_number;
    std::unique_ptr<ChildProcess> m_xvfb;
    std::unique_ptr<ChildProcess> m_clipboardOwner;
};

} // namespace support
