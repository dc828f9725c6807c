#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "chart/ChartDescription.h"
#include "chart/ChartLayout.h"

class Loading;
class QMenu;

// The chart component: draws a chart from a JSON description (the format is
// described in chart/ChartDescription.h). Until a description is drawn it
// shows its loading box; a description that cannot be drawn shows a panel
// saying why (for text that is not JSON: where, and the lines up to there).
// The description asks for a chart with axes, a radar chart or a pie chart.
// Pointing at a bar, a slice or a point shows its series' name, its
// category's label and its value.
//
// A description given before the component is first shown is only stored and
// is drawn when it is shown. The chart is laid out in the stored size (700 x
// 500 unless set), which only the next drawing or, once a chart has been
// built, a resize of the window picks up: setting the size does not scale what
// is drawn. The widget itself takes the stored size, so it covers what it draws.
//
// width() and height() give the stored size, as the component's users read
// it; they hide QWidget's, which give the widget's current extent.
class Chart : public QWidget
{
    Q_OBJECT
public:
    inline static const QString NAME = QStringLiteral("Vantrel Chart");
    inline static const QString VERSION = QStringLiteral("1.0.0");
    inline static const QString DEFAULT_LOADING_STRING = QStringLiteral("Loading...");
    static constexpr qreal DEFAULT_WIDTH = 700;
    static constexpr qreal DEFAULT_HEIGHT = 500;

    // What the component shows.
    enum class Content { Nothing, LoadingBox, ChartDrawn, ErrorPanel };

    explicit Chart(QWidget *parent = nullptr);

    QString chartData() const { return _description.value_or(QString()); }
    void setChartData(const QString &description);
    // Parses and draws the stored description again.
    void load();

    QString loadingString() const { return _loadingString; }
    // Takes effect only when the component is first shown.
    void setLoadingString(const QString &text) { _loadingString = text; }

    qreal width() const { return _width; }
    qreal height() const { return _height; }
    void setWidth(qreal width);
    void setHeight(qreal height);

    QString getVersion() const { return VERSION; }

    bool built() const { return _built; }
    Content content() const { return _content; }
    Loading *loadingBox() const { return _loading; }
    // The drawn chart's description and layout; meaningful while it is shown.
    const ChartModel &model() const { return _model; }
    const ChartGeometry &chartGeometry() const { return _geometry; }
    // Why the last description could not be drawn; meaningful while the
    // error panel is shown.
    const ChartError &error() const { return _error; }

signals:
    // The "on-show" notice: sent after every layout of a chart with axes.
    void onShow();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void draw();
    void layOut();
    void removeLoadingBox();
    void applySize();

    std::optional<QString> _description;
    QString _loadingString = DEFAULT_LOADING_STRING;
    qreal _width = DEFAULT_WIDTH;
    qreal _height = DEFAULT_HEIGHT;
    bool _shown = false;
    bool _built = false;
    Content _content = Content::Nothing;
    Loading *_loading = nullptr;
    QPointer<QWidget> _window;
    QMenu *_menu;
    ChartModel _model;
    ChartGeometry _geometry;
    ChartError _error;
};
