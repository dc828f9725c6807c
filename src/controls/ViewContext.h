#pragma once

#include <QUrl>

#include <memory>

struct QuennickSettings;

// The layout factors chosen from the width the window has: layout
// (positions and sizes), list (row heights, menu bar height, list offsets)
// and text (font sizes).
struct ViewScale
{
    double scaling = 1;
    double list = 2;
    double text = 1;
    bool operator==(const ViewScale &) const = default;
};

// What a view takes from the application when it is made: the scale factors,
// the width they were chosen for (the main screen's, or the window's with its
// frame; some measures follow it), the live settings record and the maker's
// web site. The root makes one and hands it down, and hands the views a new
// one when the window's size settles on other factors; a view made on its
// own (a test) gets the initial factors and a record of its own.
class ViewContext
{
public:
    // The initial factors and a fresh settings record owned by the context
    // and its copies.
    ViewContext();
    // The application's: `settings` is not owned and outlives every view.
    ViewContext(ViewScale scale, QuennickSettings &settings, int screenWidth = 0, QUrl makerSite = {});

    ViewScale scale;
    int screenWidth = 0; // 0: unknown
    QUrl makerSite;      // empty: an example address

    QuennickSettings &settings() const { return *_settings; }

    // Layout units, list units and text units in pixels, rounded.
    int Scaled(double units) const;
    int ListScaled(double units) const;
    int TextPixels(double units) const;

private:
    std::shared_ptr<QuennickSettings> _own;
    QuennickSettings *_settings = nullptr;
};
