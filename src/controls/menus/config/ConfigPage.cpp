#include "controls/menus/config/ConfigPage.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigStepper.h"

namespace {

constexpr double CORNER_RADIUS = 10;
constexpr double PADDING = 4;
constexpr double FONT_SIZE = 10;

void seeThrough(QWidget *w)
{
    w->setAutoFillBackground(false);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    w->setPalette(p);
}

} // namespace

ConfigPage::ConfigPage(ConfigMenuLocal *menu, uint page, QWidget *parent)
    : QWidget(parent)
    , _menu(menu)
    , _page(page)
{
    auto *frame = new QVBoxLayout(this);
    const int pad = Scaled(PADDING);
    frame->setContentsMargins(pad, pad, pad / 2, pad);
    frame->setSpacing(0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The menu's colour shows through.
    for (QWidget *w : {static_cast<QWidget *>(_scroll), _scroll->viewport()})
        seeThrough(w);
    frame->addWidget(_scroll);

    _content = new QWidget;
    seeThrough(_content);
    _layout = new QVBoxLayout(_content);
    _layout->setContentsMargins(0, 0, pad, 0);
    _layout->setSpacing(Scaled(2));
    _layout->addStretch(1);
    _scroll->setWidget(_content);
}

QMessageBox *ConfigPage::Tell(const QString &text, const QString &more)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, window()->windowTitle(), text, QMessageBox::Ok, window());
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(more);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

QDoubleSpinBox *ConfigPage::TenthsStepper(QWidget *parent, double minimum, double maximum, const QString &name,
                                          double step)
{
    auto *s = new ConfigRealStepper(parent);
    s->setDecimals(1);
    s->setSingleStep(step);
    s->setRange(minimum, maximum);
    // Until loaded it shows its least value.
    s->setValue(minimum);
    s->setFont(Font());
    s->setAccessibleName(name);
    connect(s->Signals(), &ConfigEntrySignals::refused, this, [this](const QString &why) { Tell(why); });
    return s;
}

QSpinBox *ConfigPage::WholeStepper(QWidget *parent, int minimum, int maximum, const QString &name)
{
    auto *s = new ConfigStepper(parent);
    s->setSingleStep(1);
    s->setRange(minimum, maximum);
    s->setValue(minimum);
    s->setFont(Font());
    s->setAccessibleName(name);
    connect(s->Signals(), &ConfigEntrySignals::refused, this, [this](const QString &why) { Tell(why); });
    return s;
}

int ConfigPage::Scaled(double units) const
{
    return qRound(units * _menu->Context().scale.scaling);
}

QFont ConfigPage::Font(bool bold) const
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(FONT_SIZE * _menu->Context().scale.text)));
    font.setBold(bold);
    return font;
}

QLabel *ConfigPage::Caption(const QString &text, QWidget *parent, bool bold) const
{
    auto *label = new QLabel(text, parent);
    label->setFont(Font(bold));
    return label;
}

ConfigMenuGroup *ConfigPage::AddGroup(const QString &title)
{
    auto *group = new ConfigMenuGroup(this, title, _content);
    // Before the closing stretch.
    _layout->insertWidget(_layout->count() - 1, group);
    _groups.append(group);
    return group;
}

ConfigMenuGroup *ConfigPage::Group(const QString &title) const
{
    for (ConfigMenuGroup *g : _groups)
        if (g->title() == title)
            return g;
    return nullptr;
}

void ConfigPage::FirstLoad(const ConfigMenuReply &) {}

void ConfigPage::EveryReply(const ConfigMenuReply &) {}

void ConfigPage::ModelChanged() {}

void ConfigPage::TransactionComplete(const TransactionPtr &) {}

void ConfigPage::ApplyLock(bool locked, quint32 appRevision)
{
    for (ConfigMenuGroup *g : std::as_const(_groups))
        g->ApplyGates(locked, appRevision);
}

void ConfigPage::OfferToGroups(const ConfigMenuReply &reply)
{
    for (ConfigMenuGroup *g : std::as_const(_groups))
        g->Offer(reply);
}

void ConfigPage::ReloadGroups()
{
    for (ConfigMenuGroup *g : std::as_const(_groups))
        g->Reload();
}

void ConfigPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(Qt::NoBrush);
    const qreal r = Scaled(CORNER_RADIUS);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

void ConfigPageSummary::setSummary(const QString &html)
{
    if (!_summary) {
        _summary = new QLabel(Content());
        _summary->setFont(Font());
        _summary->setTextFormat(Qt::RichText);
        _summary->setWordWrap(true);
        ContentLayout()->insertWidget(0, _summary);
    }
    _summary->setText(html);
}
