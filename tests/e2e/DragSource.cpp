// A window that starts a drag of one link when pressed, as a browser or file manager does: an
// XDND source of its own for the tests, real X input driving it.
//     drag-source LINK X Y
// Shows a 100 x 100 window at X, Y; a press drags LINK as text/uri-list and text/plain. Prints
// "shown" once mapped, then, when the drag ends, "copied", "linked", "moved" or "refused"; it runs
// until it is ended.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

QString outcome(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return QStringLiteral("copied");
    case Qt::LinkAction:
        return QStringLiteral("linked");
    case Qt::MoveAction:
        return QStringLiteral("moved");
    default:
        return QStringLiteral("refused");
    }
}

class DragSource : public QWidget {
public:
    explicit DragSource(QString link)
        : m_link(std::move(link))
    {
        setWindowTitle(QStringLiteral("drag source"));
        setWindowFlag(Qt::WindowDoesNotAcceptFocus); // the window dropped on keeps the keyboard
    }

private:
    void showEvent(QShowEvent*) override
    {
        QTimer::singleShot(0, [] { QTextStream(stdout) << "shown\n"; });
    }

    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData; // the drag owns it
        data->setData(QStringLiteral("text/uri-list"), m_link.toUtf8() + "\r\n");
        data->setText(m_link);
        QDrag drag(this);
        drag.setMimeData(data);
        const Qt::DropAction action = drag.exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        // The drag ends as the drop is sent: the target asks for the data after it, so the source
        // stays, as a browser would, until it is ended.
        QTextStream(stdout) << outcome(action) << '\n';
    }

    const QString m_link;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    DragSource source(arguments.at(1));
    source.setGeometry(arguments.at(2).toInt(), arguments.at(3).toInt(), 100, 100);
    source.show();
    return application.exec();
}
