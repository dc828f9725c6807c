#pragma once

#include <QFont>
#include <QString>

// The faces the application draws its texts with: DejaVu Sans, which the
// package installs with it (fonts-dejavu-core; its licence lets any program
// use and pass it on). Loaded from the system's font folder so the look does
// not depend on the desktop's own default face.
class AppFonts
{
public:
    AppFonts() = delete;

    static inline const QString PANEL_FAMILY = QStringLiteral("DejaVu Sans");
    // Where the faces are installed.
    static inline const QString FONT_FOLDER = QStringLiteral("/usr/share/fonts/truetype/dejavu");

    // Registers the faces once; true when the panel face can be drawn with.
    static bool Load();
    // The panel face at a size in pixels.
    static QFont Panel(qreal pixels, bool bold = false);
    // The application's default font for a text scale.
    static QFont Default(double textScale);
};
