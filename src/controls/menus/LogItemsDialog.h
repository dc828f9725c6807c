#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractButton;
class QCheckBox;

// One logged register the chart page may chart.
struct LogItemEntry
{
    QString label;
    bool toggled = false;
    uint registerNumber = 0;
};

// A small window with one check box per logged register, three to a row,
// that answers which registers are ticked. Its close button only tells: the
// host hides the window (Escape asks the same way).
class LogItemsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int GUTTER = 5;
    static constexpr int COLUMNS = 3;
    static constexpr int BOX_WIDTH = 150;
    static constexpr int BOX_HEIGHT = 15;
    static constexpr int TITLE_HEIGHT = 22;

    static inline const QString BACKGROUND = QStringLiteral("#000044");
    static inline const QString TEXT_COLOR = QStringLiteral("#EEEEEE");
    static inline const QString BORDER_COLOR = QStringLiteral("#000044");

    explicit LogItemsDialog(const QList<LogItemEntry> &entries, QWidget *parent = nullptr);

    // The entries, with `toggled` as the boxes stand now.
    QList<LogItemEntry> dataProvider() const;
    void setDataProvider(const QList<LogItemEntry> &entries);

    // The register of every ticked entry, in entry order.
    QList<uint> GetCheckedItems() const;

    QList<QCheckBox *> CheckBoxes() const { return _boxes; }
    // Where the boxes are placed; their positions are relative to it.
    QWidget *Content() const { return _content; }
    QAbstractButton *CloseButton() const { return _close; }

    // Where check box i goes in the content area, every box `box` in size:
    // the least size, or as much more as the longest label needs in the
    // boxes' font.
    static QRect BoxGeometry(int index, QSize box = {BOX_WIDTH, BOX_HEIGHT});

signals:
    // The close button was pressed.
    void closeRequested();

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildBoxes();
    void placeBoxes();

    QList<LogItemEntry> _entries;
    QList<QCheckBox *> _boxes;
    QWidget *_content;
    QAbstractButton *_close;
};
