#pragma once

#include <QTextDocument>

namespace platform {

// A document that loads nothing its HTML names, from the network or from disk: a style sheet is
// none, a picture a blank pixel. Given no picture, Qt's reader would load the file its address
// names, relative to the folder the program runs in.
class ResourcelessDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace platform
