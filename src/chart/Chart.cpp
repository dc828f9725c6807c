#include "chart/Chart.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

#include "chart/ChartRenderer.h"
#include "chart/Loading.h"

namespace {
qreal storedSize(qreal value)
{
    return std::isfinite(value) ? qBound<qreal>(0, value, QWIDGETSIZE_MAX) : 0;
}
} // namespace

Chart::Chart(QWidget *parent) : QWidget(parent), _menu(new QMenu(this))
{
    // The context menu names the component and nothing else.
    _menu->addAction(NAME + QLatin1Char(' ') + VERSION)->setEnabled(false);
    setMouseTracking(true);
    applySize();
}

void Chart::setChartData(const QString &description)
{
    _description = description;
    if (_shown)
        draw();
}

void Chart::load()
{
    if (_shown && _description)
        draw();
}

void Chart::setWidth(qreal width)
{
    _width = storedSize(width);
    applySize();
}

void Chart::setHeight(qreal height)
{
    _height = storedSize(height);
    applySize();
}

void Chart::applySize()
{
    resize(qCeil(_width), qCeil(_height));
}

void Chart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_shown)
        return;
    _shown = true;
    _loading = new Loading(_loadingString, _width, _height, this);
    _loading->show();
    _content = Content::LoadingBox;
    _window = window();
    _window->installEventFilter(this);
    if (_description)
        draw();
}

void Chart::draw()
{
    ChartParseResult result = ChartDescription::Parse(*_description);
    removeLoadingBox();
    if (!result.ok()) {
        // A chart drawn before goes entirely; the panel alone says what is wrong.
        _model = {};
        _geometry = {};
        _error = result.error;
        _content = Content::ErrorPanel;
        QToolTip::hideText();
        update();
        return;
    }
    _model = std::move(*result.model);
    _error = {};
    _content = Content::ChartDrawn;
    _built = true;
    layOut();
}

void Chart::layOut()
{
    _geometry = ChartRenderer::Layout(_model, QSizeF(_width, _height), font());
    update();
    if (_geometry.kind == ChartKind::Axes)
        emit onShow();
}

void Chart::removeLoadingBox()
{
    delete _loading;
    _loading = nullptr;
}

void Chart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (_content == Content::ChartDrawn)
        ChartRenderer::Paint(painter, _model, _geometry, font());
    else if (_content == Content::ErrorPanel)
        ChartRenderer::PaintError(painter, _error, QSizeF(_width, _height), font());
}

void Chart::mouseMoveEvent(QMouseEvent *event)
{
    std::optional<ChartHit> hit;
    if (_content == Content::ChartDrawn)
        hit = ChartLayout::HitTest(_model, _geometry, event->position());
    if (hit)
        QToolTip::showText(event->globalPosition().toPoint(), ChartLayout::ToolTip(_model, *hit), this);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}

void Chart::leaveEvent(QEvent *event)
{
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

void Chart::contextMenuEvent(QContextMenuEvent *event)
{
    _menu->popup(event->globalPos());
    event->accept();
}

bool Chart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window) {
        if (event->type() == QEvent::Resize && _built && _content == Content::ChartDrawn)
            layOut();
        else if (event->type() == QEvent::Leave)
            QToolTip::hideText();
    }
    return QWidget::eventFilter(watched, event);
}
