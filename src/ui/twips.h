// Window geometry is designed in twips: 15 twips are one device-independent pixel.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace tz58
{

inline constexpr int TwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
constexpr int twipsToPixels(int twips)
{
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -(TwipsPerPixel / 2))) / TwipsPerPixel;
}

// A rectangle given in twips as left, top, width, height.
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// A size given in twips as width, height.
constexpr QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

// Layout margins given in twips as left, top, right, bottom.
constexpr QMargins twipsMargins(int left, int top, int right, int bottom)
{
    return QMargins(twipsToPixels(left), twipsToPixels(top), twipsToPixels(right), twipsToPixels(bottom));
}

} // namespace tz58
