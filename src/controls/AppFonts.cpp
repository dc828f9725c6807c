#include "controls/AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QtMath>

bool AppFonts::Load()
{
    static const bool loaded = [] {
        for (const char *file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            const QString path = FONT_FOLDER + u'/' + QLatin1StringView(file);
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        return QFontDatabase::hasFamily(PANEL_FAMILY);
    }();
    return loaded;
}

QFont AppFonts::Panel(qreal pixels, bool bold)
{
    Load();
    QFont font(PANEL_FAMILY);
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont AppFonts::Default(double textScale)
{
    // 12 pixels at the smallest factor that reads well; the factors scale it.
    return Panel(12 * qMax(1.0, textScale));
}
