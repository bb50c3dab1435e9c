// The lower floor of the start-up figures: a bare Qt Widgets window of the program's size with one
// QLineEdit, which paints the window's first white at the top.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLineEdit window;
    window.setWindowTitle(QStringLiteral("floor-widgets"));
    window.resize(442, 606);
    window.show();
    return application.exec();
}
