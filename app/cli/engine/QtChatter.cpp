#include "app/cli/engine/QtChatter.h"

#include <QtGlobal>

namespace app {

namespace {

QtMessageHandler qtOwnHandler = nullptr;

void onlyGraveMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtOwnHandler(type, context, message);
}

} // namespace

void keepQtChatterOff()
{
    const QtMessageHandler previous = qInstallMessageHandler(onlyGraveMessages);
    if (previous != onlyGraveMessages)
        qtOwnHandler = previous;
}

} // namespace app
