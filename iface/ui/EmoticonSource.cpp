#include "iface/ui/EmoticonSource.h"

#include "platform/rillwork/XmlDataModel.h"

namespace iface::ui {

QStringList loadEmoticonTexts(const QUrl& source) {
    wm::rillwork::XmlDataModel model;
    model.setSource(source);
    QStringList texts;
    for (int i = 0; i < model.childCount(QVariantList()); ++i)
        texts << model.data(QVariantList{i}).toMap().value(QStringLiteral("emoticon")).toString();
    return texts;
}

}  // namespace iface::ui
