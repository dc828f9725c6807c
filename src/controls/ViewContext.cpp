#include "controls/ViewContext.h"

#include <QtMath>

#include "QuennickSettings.h"

ViewContext::ViewContext()
    : _own(std::make_shared<QuennickSettings>())
    , _settings(_own.get())
{
}

ViewContext::ViewContext(ViewScale s, QuennickSettings &settings, int width, QUrl site)
    : scale(s)
    , screenWidth(width)
    , makerSite(std::move(site))
    , _settings(&settings)
{
}

int ViewContext::Scaled(double units) const
{
    return qRound(units * scale.scaling);
}

int ViewContext::ListScaled(double units) const
{
    return qRound(units * scale.list);
}

int ViewContext::TextPixels(double units) const
{
    return qMax(1, qRound(units * scale.text));
}
