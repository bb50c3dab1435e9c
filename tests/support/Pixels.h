#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QStringList>

#include <functional>

// Images to draw on and to compare with, and ways to read what was drawn.
namespace pixels {

// A device context over a fresh image of one colour.
platform::DeviceContext canvas(int width, int height, platform::Colour fill = 0x00FFFFFF);

QImage filled(int width, int height, QRgb pixel);

// A width x height picture as rows of characters: '#' where `marked`, '.' elsewhere.
QStringList picture(int width, int height, const std::function<bool(QPoint)>& marked);
// '#' where the pixel is `ink`.
QStringList picture(platform::DeviceContext& dc, platform::Colour ink);
// '#' where the region holds the pixel.
QStringList picture(const QRegion& region, int width, int height);

// How many pixels of `area` are `pixel`.
int count(const QImage& image, QRect area, QRgb pixel);

// The smallest rectangle holding every point of `area` that `isInk` picks.
QRect inkBounds(QRect area, const std::function<bool(QPoint)>& isInk);
// ... every pixel of the image that differs from `background`.
QRect inkBounds(const QImage& image, QRgb background);

} // namespace pixels
