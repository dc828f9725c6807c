#include "controls/menus/OfflineMenuClass.h"

#include "controls/menus/OfflineArt.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

OfflineMenuClass::OfflineMenuClass(const QString &title, const ViewContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      _context(context),
      _Scaling(context.scale.scaling),
      _ScalingList(context.scale.list),
      _ScalingText(context.scale.text),
      _gutter(int(GUTTER * _Scaling)),
      _title(new QLabel(title, this)),
      _content(new QVBoxLayout),
      _titleBar(new QWidget(this))
{
    setWindowTitle(title);

    QFont f = font();
    f.setPixelSize(qMax(1, qRound(FONT_SIZE * _ScalingText)));
    setFont(f);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(GROUND));
    pal.setColor(QPalette::WindowText, QColor(TEXT));
    pal.setColor(QPalette::Base, QColor(GROUND).darker(140));
    pal.setColor(QPalette::AlternateBase, QColor(GROUND));
    pal.setColor(QPalette::Text, QColor(TEXT));
    pal.setColor(QPalette::PlaceholderText, QColor(TEXT).darker(170));
    pal.setColor(QPalette::Button, QColor(TITLE_GROUND).lighter(130));
    pal.setColor(QPalette::ButtonText, QColor(TEXT));
    pal.setColor(QPalette::Link, QColor(LINK));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(TEXT).darker(190));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(TEXT).darker(190));
    setPalette(pal);
    setAutoFillBackground(true);

    _title->setObjectName(QStringLiteral("title"));
    QFont bold = _title->font();
    bold.setBold(true);
    _title->setFont(bold);

    const int closeSide = qMax(16, qRound(26 * _Scaling));
    _closeBtn = new PictureButton(OfflineArt::CloseButton(closeSide, false), OfflineArt::CloseButton(closeSide, true),
                                  _titleBar);
    _closeBtn->setObjectName(QStringLiteral("closeButton"));
    _closeBtn->setFixedSize(closeSide, closeSide);
    _closeBtn->setToolTip(tr("Close"));
    connect(_closeBtn, &QAbstractButton::clicked, this, &QDialog::reject);

    auto *bar = new QHBoxLayout(_titleBar);
    bar->setContentsMargins(2 * _gutter, _gutter, _gutter, _gutter);
    bar->addWidget(_title, 1);
    bar->addWidget(_closeBtn);

    _content->setContentsMargins(2 * _gutter, 2 * _gutter, 2 * _gutter, 2 * _gutter);
    _content->setSpacing(_gutter);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->addWidget(_titleBar);
    outer->addLayout(_content, 1);

    // Closing, by the button or Escape, ends the dialog's life.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

QString OfflineMenuClass::title() const
{
    return _title->text();
}

QSize OfflineMenuClass::minimumSizeHint() const
{
    const QSize least(qRound(MIN_WIDTH * _Scaling), qRound(MIN_HEIGHT * _Scaling));
    return layout() ? least.expandedTo(layout()->minimumSize()) : least;
}

QSize OfflineMenuClass::sizeHint() const
{
    return QDialog::sizeHint().expandedTo(minimumSizeHint());
}

int OfflineMenuClass::MainScreenWidth() const
{
    if (_context.screenWidth > 0)
        return _context.screenWidth;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void OfflineMenuClass::PopUp(QWidget *over)
{
    setWindowModality(Qt::ApplicationModal);
    fitContents();
    if (over) {
        const QPoint centre = over->mapToGlobal(over->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    show();
}

void OfflineMenuClass::PopUp(const std::function<QRect(int height)> &place)
{
    setWindowModality(Qt::ApplicationModal);
    fitContents();
    const QRect at = place(height());
    setGeometry(QRect(at.topLeft(), at.size().expandedTo(minimumSize())));
    show();
}

void OfflineMenuClass::fitContents()
{
    // The subclasses' controls are in place now; the least size counts them.
    setMinimumSize(minimumSizeHint());
    resize(sizeHint());
}

void OfflineMenuClass::showEvent(QShowEvent *event)
{
    if (!_fitted) {
        _fitted = true;
        if (!testAttribute(Qt::WA_Resized) || size().width() < minimumSizeHint().width() ||
            size().height() < minimumSizeHint().height())
            fitContents();
    }
    QDialog::showEvent(event);
}

void OfflineMenuClass::moveEvent(QMoveEvent *event)
{
    // The first placement away from the screen's edges (centring) stands;
    // any later move, a drag included, is put back.
    const QPoint at = event->pos();
    if (!_placed) {
        if (at.x() != 0 && at.y() != 0)
            _placed = at;
    } else if (at != *_placed) {
        move(*_placed);
        return;
    }
    QDialog::moveEvent(event);
}

void OfflineMenuClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(GROUND));
    p.fillRect(QRect(0, 0, width(), _titleBar->geometry().bottom() + 1), QColor(TITLE_GROUND));
    p.setPen(QColor(BORDER));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
