#pragma once

#include <QMainWindow>

// The root application object: owns the device list and its dashboards.
class QuennickMobile : public QMainWindow
{
    Q_OBJECT
public:
    explicit QuennickMobile(QWidget *parent = nullptr);
};
