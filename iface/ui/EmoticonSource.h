// The emoticon texts of an application asset read through the UI framework's XML model: the
// "emoticon" value of every item.
#ifndef IFACE_UI_EMOTICONSOURCE_H
#define IFACE_UI_EMOTICONSOURCE_H

#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace iface::ui {

QStringList loadEmoticonTexts(const QUrl& source = QUrl(QStringLiteral("emoticons/all_emoticons.xml")));

}  // namespace iface::ui

#endif
