// A full redraw of XPButton against a QPushButton of the same size and caption rendered into an
// image, and a hover tick that finds nothing changed.
#include "RatioReporter.h"
#include "XPButtonProbe.h"

#include "controls/xpbutton/XPButton.h"
#include "platform/host/Fonts.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

const QSize Size(129, 57);
const QString Caption = QStringLiteral("给我下载地址~");

void BM_XPButtonRedraw(benchmark::State& state)
{
    XPButton button(nullptr, {false, QString()});
    button.InitNew();
    button.resize(Size);
    button.setCaption(Caption);
    for (auto _ : state)
        XPButtonProbe::show(button, false, false, true); // focused, with dots
    benchmark::DoNotOptimize(button.surface().image().constBits());
}
BENCHMARK(BM_XPButtonRedraw);

void BM_QPushButtonRender(benchmark::State& state)
{
    QPushButton button(Caption);
    button.setFont(QFont(QStringLiteral("微软雅黑"), 9));
    button.resize(Size);
    QImage image(Size, QImage::Format_RGB32);
    for (auto _ : state)
        button.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_QPushButtonRender);

void BM_HoverTickUnchanged(benchmark::State& state)
{
    XPButton button(nullptr, {true, QString()});
    button.InitNew();
    button.resize(Size);
    QCursor::setPos(500, 500); // over no window of ours: the button stays cold
    const int redraws = XPButtonProbe::redraws(button);
    for (auto _ : state)
        XPButtonProbe::tick(button);
    if (XPButtonProbe::redraws(button) != redraws)
        state.SkipWithError("a tick that changed nothing redrew");
}
BENCHMARK(BM_HoverTickUnchanged);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::substituteMissingFontFamilies({QStringLiteral("微软雅黑")}); // the caption's face
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter({{"BM_XPButtonRedraw", "BM_QPushButtonRender"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
