// A flat model read from an XML file: data([i]) is a map of the i-th element under the root
// (its attributes, and the text of its child elements by tag). Format ours:
//   <emoticons><emoticon text=":)" image="smile.png"/>…</emoticons>
#ifndef WM_RILLWORK_XMLDATAMODEL_H
#define WM_RILLWORK_XMLDATAMODEL_H

#include "platform/rillwork/DataModel.h"

#include <QUrl>

namespace wm::rillwork {

class XmlDataModel : public DataModel {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource)
public:
    explicit XmlDataModel(QObject* parent = nullptr) : DataModel(parent) {}

    QUrl source() const { return m_source; }
    // Reads the file (asset-relative or asset:///) at once; then itemsChanged(Init). A missing or
    // malformed file gives an empty model and a warning.
    void setSource(QUrl const& source);

    int childCount(QVariantList const& indexPath) override { return indexPath.isEmpty() ? m_items.size() : 0; }
    bool hasChildren(QVariantList const& indexPath) override { return indexPath.isEmpty(); }
    QString itemType(QVariantList const& indexPath) override;
    QVariant data(QVariantList const& indexPath) override;

    // Parses the document text; false (and no items) when it is not well formed.
    static bool parse(QByteArray const& xml, QVariantList* items, QStringList* tags);

private:
    QUrl m_source;
    QVariantList m_items;
    QStringList m_tags;
};

}  // namespace wm::rillwork

#endif
