#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>

// One page of a menu as its sub-menu list names it, or one menu of the
// monitor view's top-menu definition (which adds the provider).
struct SubMenuEntry
{
    QString title;
    QString help;
    bool active = true; // only the text "false" disables the page button
    QString provider;
};

// Sub-menu lists: an XML document `menus` holding one `menu` element per
// page, in page order, with the attributes title, help, optional active and,
// in the top-menu definition, provider.
class SubMenuList
{
public:
    SubMenuList() = delete;

    // The document of the text, or a null document (with the reason in
    // `error`) when the text is not well-formed XML or its root is not `menus`.
    static QDomDocument Parse(const QString &xml, QString *error = nullptr);
    // The `menu` children of the root, in order; other elements are skipped.
    static QList<QDomElement> MenuElements(const QDomDocument &document);
    static SubMenuEntry Entry(const QDomElement &menu);
    static QList<SubMenuEntry> Entries(const QDomDocument &document);
};
