#include "app/window/LinkDrops.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <utility>

namespace app {

namespace {

QString firstLine(const QString& text)
{
    return text.section(QChar(u'\n'), 0, 0).section(QChar(u'\r'), 0, 0);
}

// RFC 2483: lines of addresses, those starting with '#' comments.
QString firstAddress(const QByteArray& uriList)
{
    for (const QByteArray& line : uriList.split('\n')) {
        if (!line.startsWith('#'))
            return firstLine(QString::fromUtf8(line));
    }
    return {};
}

bool isDrag(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> droppedLink(const QMimeData& data)
{
    const QString link =
        data.hasUrls() ? firstAddress(data.data(QStringLiteral("text/uri-list"))) : firstLine(data.text());
    if (link.isEmpty())
        return std::nullopt;
    return link;
}

LinkDrops::LinkDrops(QWidget* window, std::function<void(const QString& link)> take)
    : QObject(window)
    , m_window(window)
    , m_take(std::move(take))
{
    // Qt hands a drag to the control under the pointer, or to the nearest of its parents that takes
    // drops: the window itself catches the rest. The controls' own drops are kept off before them.
    m_window->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

bool LinkDrops::isInWindow(const QObject* watched) const
{
    return watched->isWidgetType() && static_cast<const QWidget*>(watched)->window() == m_window;
}

bool LinkDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (!isDrag(event) || !isInWindow(watched))
        return false;
    if (event->type() == QEvent::DragLeave) {
        m_carried.reset();
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    // Some sources give the data on the way only, not at the drop, once their drag has ended: the
    // link seen last stands for it.
    const std::optional<QString> link = droppedLink(*drop->mimeData());
    if (link || event->type() == QEvent::DragEnter)
        m_carried = link;
    if (!m_carried) {
        drop->ignore();
        return true;
    }
    // A copy where the source allows one: taking a link never takes it away from where it came from.
    if (drop->possibleActions().testFlag(Qt::CopyAction))
        drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop)
        m_take(*std::exchange(m_carried, std::nullopt));
    return true;
}

} // namespace app
