#include "platform/rillwork/XmlDataModel.h"

#include "platform/rillwork/AssetResolver.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtDebug>

namespace wm::rillwork {

bool XmlDataModel::parse(QByteArray const& xml, QVariantList* items, QStringList* tags) {
    QXmlStreamReader reader(xml);
    QVariantList found;
    QStringList foundTags;
    int depth = 0;
    QVariantMap current;
    QString childTag;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2) {
                current.clear();
                for (auto const& attribute : reader.attributes())
                    current.insert(attribute.name().toString(), attribute.value().toString());
                foundTags.append(reader.name().toString());
            } else if (depth == 3) {
                childTag = reader.name().toString();
                current.insert(childTag, reader.readElementText(QXmlStreamReader::IncludeChildElements));
                --depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2) found.append(current);
            --depth;
            break;
        default: break;
        }
    }
    if (reader.hasError()) {
        items->clear();
        tags->clear();
        return false;
    }
    *items = found;
    *tags = foundTags;
    return true;
}

void XmlDataModel::setSource(QUrl const& source) {
    m_source = source;
    m_items.clear();
    m_tags.clear();
    QFile file(AssetResolver::localFile(source));
    if (!file.open(QIODevice::ReadOnly))
        qWarning() << "XmlDataModel: cannot read" << source;
    else if (!parse(file.readAll(), &m_items, &m_tags))
        qWarning() << "XmlDataModel: not well-formed" << source;
    emit itemsChanged(DataModelChangeType::Init);
}

QString XmlDataModel::itemType(QVariantList const& indexPath) {
    return indexPath.size() == 1 ? m_tags.value(indexPath[0].toInt()) : QString();
}

QVariant XmlDataModel::data(QVariantList const& indexPath) {
    return indexPath.size() == 1 ? m_items.value(indexPath[0].toInt()) : QVariant();
}

}  // namespace wm::rillwork
