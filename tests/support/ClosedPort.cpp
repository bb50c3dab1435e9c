#include "tests/support/ClosedPort.h"

#include <QTcpServer>

quint16 closedPort()
{
    QTcpServer closed;
    if (!closed.listen(QHostAddress::LocalHost, 0))
        return 0;
    return closed.serverPort();
}
