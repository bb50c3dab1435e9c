/*
 * Builds the texts that tests expect from the demo service's own list of files, so that they
 * follow the list when it changes.
 */
#include "tests/support/DemoLines.h"

#include "tests/support/Messages.h"

#include <algorithm>

namespace demo {

QString expectedLines(const QStringList& urls, const QString& lineBreak)
{
    QString lines;
    // Two addresses a and b give a break, the label, a break, a, and the same again for b, with no
    // break after the last.
    for (const QString& url : urls)
        lines += lineBreak + expected::Label + lineBreak + url;
    return lines;
}

QString expectedLines(const DemoFile& file)
{
    return expectedLines(file.downloadUrls);
}

const DemoFile* fileFor(const QString& pickCode)
{
    const auto& files = DemoService::files();
    const auto file = std::find_if(files.cbegin(), files.cend(),
                                   [&](const DemoFile& known) { return known.pickCode == pickCode; });
    // Points into the service's list, so the caller must not delete it.
    return file == files.cend() ? nullptr : &*file;
}

QString expectedLinesFor(const QString& pickCode)
{
    const DemoFile* file = fileFor(pickCode);
    return file ? expectedLines(*file) : expected::InvalidCode;
}

QString addressLines(std::initializer_list<int> files)
{
    QString lines;
    for (const int index : files)
        for (const QString& url : DemoService::files().at(index).downloadUrls)
            lines += url + u'\n';
    return lines;
}

} // namespace demo
