#pragma once

#include <QMainWindow>

#include "QuennickSettings.h"

// The root application object: owns the device list and its dashboards.
class QuennickMobile : public QMainWindow
{
    Q_OBJECT
public:
    explicit QuennickMobile(QWidget *parent = nullptr);

    // Scale factors chosen from the screen width at start: layout (positions
    // and sizes), list (row heights and offsets) and text (font sizes). The
    // dashboard scale is never changed. Views copy them when they are made.
    static inline double _Scaling = 1;
    static inline double _ScalingList = 2;
    static inline double _ScalingText = 1;
    static inline double _Scaling3 = 1;

    // The live settings record, one for the application; views read and
    // write its fields directly.
    static QuennickSettings &AppSettings();
};
