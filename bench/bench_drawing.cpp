// The gradient fill against the fastest possible fill of the same image, and the colour
// replacement of a disabled icon.
#include "RatioReporter.h"

#include "drawing/ModXPButton.h"
#include "drawing/clsGradient.h"
#include "platform/surface/PictureBox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

namespace {

// Both fills use this one size, 129 * 57 = 7353 pixels, so their times per iteration can be
// divided directly.
constexpr int Width = 129;
constexpr int Height = 57;

void setBytes(benchmark::State& state, const QImage& image)
{
    // The iteration count is widened first, so the product is computed in 64 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * image.sizeInBytes());
}

void BM_DrawGradient(benchmark::State& state)
{
    platform::DeviceContext dc;
    dc.image = platform::makeDeviceImage(Width, Height);
    clsGradient gradient;
    gradient.DefineRect(0, 0, Width, Height);
    for (auto _ : state) {
        gradient.DrawGradient(&dc, 1, 0x00FBFCFC, 0x00EAF0F0);
        // Letting the pixel pointer escape and then clobbering memory makes the compiler carry out
        // each pass's writes; constBits() reads the pointer without detaching the image.
        benchmark::DoNotOptimize(dc.image.constBits());
        benchmark::ClobberMemory();
    }
    setBytes(state, dc.image);
}
BENCHMARK(BM_DrawGradient);

void BM_StdFill(benchmark::State& state)
{
    QImage image = platform::makeDeviceImage(Width, Height);
    for (auto _ : state) {
        auto* pixels = reinterpret_cast<QRgb*>(image.bits());
        // One flat run covers the image because rows of 32-bit pixels need no padding: 129 * 4 =
        // 516 bytes, already a multiple of four.
        std::fill(pixels, pixels + Width * Height, 0xFFFBFCFC);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    setBytes(state, image);
}
BENCHMARK(BM_StdFill);

void BM_ReplaceColor32x32(benchmark::State& state)
{
    QImage mask(32, 32, QImage::Format_RGB32);
    mask.fill(Qt::white);
    // Blackens the diagonal, 32 of the 1024 pixels.
    for (int i = 0; i < 32; ++i)
        mask.setPixel(i, i, 0xFF000000);
    platform::PictureBox box;
    box.setPicture(platform::Picture(mask));
    // Back and forth, so that every call finds its 32 pixels to replace.
    platform::Colour from = 0x00000000;
    platform::Colour to = 0x0099A8AC;
    for (auto _ : state) {
        ReplaceColor(box, from, to);
        std::swap(from, to);
    }
}
BENCHMARK(BM_ReplaceColor32x32);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // These names must equal the benchmark functions' names; if either has no timed run, as when a
    // filter excludes it, the ratio line is left out.
    RatioReporter reporter({{"BM_DrawGradient", "BM_StdFill"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
