#include "ImageEffects.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
QImage premultiplied(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One box pass along a line of `count` samples `stride` apart.
void boxLine(uchar *line, int count, qsizetype stride, int radius, std::vector<uchar> &scratch)
{
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = line[i * stride];
    const int width = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += scratch[size_t(i)];
    for (int i = 0; i < count; ++i) {
        line[i * stride] = uchar((sum + width / 2) / width);
        const int in = i + radius + 1;
        const int out = i - radius;
        if (in < count)
            sum += scratch[size_t(in)];
        if (out >= 0)
            sum -= scratch[size_t(out)];
    }
}

// Multiplies mask a by (1 - b shifted by (dx, dy)): the part of a whose
// neighbour at -(dx, dy) lies outside b.
QImage edge(const QImage &a, int dx, int dy)
{
    QImage out(a.size(), QImage::Format_Alpha8);
    out.setDevicePixelRatio(a.devicePixelRatio());
    for (int y = 0; y < a.height(); ++y) {
        const uchar *src = a.constScanLine(y);
        const int sy = y - dy;
        const uchar *shifted = sy >= 0 && sy < a.height() ? a.constScanLine(sy) : nullptr;
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            const int sx = x - dx;
            const int outside = shifted && sx >= 0 && sx < a.width() ? 255 - shifted[sx] : 255;
            dst[x] = uchar(src[x] * outside / 255);
        }
    }
    return out;
}

void multiply(QImage &mask, const QImage &by)
{
    for (int y = 0; y < mask.height(); ++y) {
        uchar *m = mask.scanLine(y);
        const uchar *b = by.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            m[x] = uchar(m[x] * b[x] / 255);
    }
}
} // namespace

QImage ImageEffects::AlphaMask(const QImage &image)
{
    return premultiplied(image).convertToFormat(QImage::Format_Alpha8);
}

void ImageEffects::BlurAlpha(QImage &alpha8, int blur)
{
    // Two box passes of a quarter of the width each come close to one soft
    // blur of the whole width.
    const int radius = std::max(1, blur / 4);
    if (blur <= 1 || alpha8.isNull())
        return;
    std::vector<uchar> scratch;
    const qsizetype stride = alpha8.bytesPerLine();
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < alpha8.height(); ++y)
            boxLine(alpha8.scanLine(y), alpha8.width(), 1, radius, scratch);
        uchar *bits = alpha8.bits();
        for (int x = 0; x < alpha8.width(); ++x)
            boxLine(bits + x, alpha8.height(), stride, radius, scratch);
    }
}

QImage ImageEffects::Colourise(const QImage &alpha8, const QColor &color, qreal alpha)
{
    QImage out(alpha8.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(alpha8.devicePixelRatio());
    const int a = std::clamp(int(std::lround(alpha * 255)), 0, 255);
    for (int y = 0; y < alpha8.height(); ++y) {
        const uchar *m = alpha8.constScanLine(y);
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < alpha8.width(); ++x) {
            const int pa = m[x] * a / 255;
            dst[x] = qRgba(color.red() * pa / 255, color.green() * pa / 255,
                           color.blue() * pa / 255, pa);
        }
    }
    return out;
}

QImage ImageEffects::DropShadow(const QImage &image, const QColor &color, qreal alpha, int blur)
{
    QImage mask = AlphaMask(image);
    BlurAlpha(mask, blur);
    return Colourise(mask, color, alpha);
}

void ImageEffects::Bevel(QImage &image, qreal distance, qreal angle, const QColor &highlight,
                         qreal highlightAlpha, const QColor &shadow, qreal shadowAlpha, int blur)
{
    image = premultiplied(image);
    const QImage shape = AlphaMask(image);
    const qreal rad = angle * std::numbers::pi / 180;
    const int dx = int(std::lround(std::cos(rad) * distance / 2));
    const int dy = int(std::lround(std::sin(rad) * distance / 2));
    QImage light = edge(shape, dx, dy);
    QImage shade = edge(shape, -dx, -dy);
    BlurAlpha(light, blur);
    BlurAlpha(shade, blur);
    multiply(light, shape);
    multiply(shade, shape);
    QPainter p(&image);
    p.drawImage(0, 0, Colourise(light, highlight, highlightAlpha));
    p.drawImage(0, 0, Colourise(shade, shadow, shadowAlpha));
}

QImage ImageEffects::Glow(const QImage &image, const QColor &color, int blur, qreal strength)
{
    QImage mask = AlphaMask(image);
    BlurAlpha(mask, blur);
    for (int y = 0; y < mask.height(); ++y) {
        uchar *m = mask.scanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            m[x] = uchar(std::min(255.0, m[x] * strength));
    }
    QImage out = Colourise(mask, color, 1.0);
    QPainter p(&out);
    p.drawImage(0, 0, premultiplied(image));
    return out;
}

void ImageEffects::KeepGreenOnly(QImage &image)
{
    image = premultiplied(image);
    for (int y = 0; y < image.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            px[x] = qRgba(0, qGreen(px[x]), 0, qAlpha(px[x]));
    }
}
