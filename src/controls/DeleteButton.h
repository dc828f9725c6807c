#pragma once

#include <QPushButton>
#include <QString>

// The image button at the right end of every status row. It draws one of its
// four skins by state; the row gives it its size, tooltip and click handler.
class DeleteButton : public QPushButton
{
    Q_OBJECT
public:
    static inline const QString SKIN_UP = QStringLiteral("deleteButtonUp");
    static inline const QString SKIN_OVER = QStringLiteral("deleteButtonOver");
    static inline const QString SKIN_DOWN = QStringLiteral("deleteButtonDown");
    static inline const QString SKIN_DISABLED = QStringLiteral("deleteButtonDisabled");

    explicit DeleteButton(QWidget *parent = nullptr);

    QString CurrentSkin() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
