#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace app {

// The link a drop carries: the first line of its text/uri-list (comment lines left out), else of its
// text; nothing when that line is empty.
std::optional<QString> droppedLink(const QMimeData& data);

// Takes every drop of a link onto `window` or anything in it, wherever it lands, and hands the link
// to `take`. The controls never see such a drop: a text box would insert it where it fell, a
// browser would open it.
class LinkDrops : public QObject {
public:
    LinkDrops(QWidget* window, std::function<void(const QString& link)> take);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isInWindow(const QObject* watched) const;

    QWidget* const m_window;
    const std::function<void(const QString&)> m_take;
    // The link of the drag over the window.
    std::optional<QString> m_carried;
};

} // namespace app
