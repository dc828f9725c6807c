#pragma once

#include <QPushButton>

// A plain button that carries a text given when it is made, read back as
// type().
class btnEnter : public QPushButton
{
    Q_OBJECT
public:
    explicit btnEnter(QString type, QWidget *parent = nullptr) : QPushButton(parent), _type(std::move(type)) {}

    const QString &type() const { return _type; }

private:
    const QString _type;
};
