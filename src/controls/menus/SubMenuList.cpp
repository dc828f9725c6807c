#include "controls/menus/SubMenuList.h"

QDomDocument SubMenuList::Parse(const QString &xml, QString *error)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("Sub-menu list: %1 at line %2, column %3").arg(message).arg(line).arg(column);
        return {};
    }
    if (document.documentElement().tagName() != u"menus") {
        if (error)
            *error = QStringLiteral("Sub-menu list: the root element is not 'menus'");
        return {};
    }
    return document;
}

QList<QDomElement> SubMenuList::MenuElements(const QDomDocument &document)
{
    QList<QDomElement> menus;
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("menu")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("menu")))
        menus.append(e);
    return menus;
}

SubMenuEntry SubMenuList::Entry(const QDomElement &menu)
{
    SubMenuEntry entry;
    entry.title = menu.attribute(QStringLiteral("title"));
    entry.help = menu.attribute(QStringLiteral("help"));
    entry.active = menu.attribute(QStringLiteral("active")) != u"false";
    entry.provider = menu.attribute(QStringLiteral("provider"));
    return entry;
}

QList<SubMenuEntry> SubMenuList::Entries(const QDomDocument &document)
{
    QList<SubMenuEntry> entries;
    for (const QDomElement &e : MenuElements(document))
        entries.append(Entry(e));
    return entries;
}
