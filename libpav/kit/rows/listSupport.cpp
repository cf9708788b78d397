#include "pavui/listSupport.h"

#include "pav/MessageType.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

namespace pavui {
namespace {

const float st_cellSpacing = 4.0f;

class VariantTypeMapper : public wm::rillwork::ListItemTypeMapper {
public:
    QString itemType(const QVariant& data, const QVariantList&) override {
        return QString::fromLatin1(data.typeName());
    }
};

class FunctionTypeMapper : public wm::rillwork::ListItemTypeMapper {
public:
    explicit FunctionTypeMapper(ItemTypeFunction function) : m_function(std::move(function)) {}
    QString itemType(const QVariant& data, const QVariantList& indexPath) override {
        return m_function(data, indexPath);
    }

private:
    ItemTypeFunction m_function;
};

bool prv_isLastOf(wm::rillwork::ListView* listView, const QVariant& index, const QVariantList& parent) {
    const int count = listChildCount(listView, parent);
    return count > 0 && index.toInt() == count - 1;
}

}  // namespace

void replaceListForm(wm::rillwork::ListView* listView, wm::rillwork::ListItemProvider* provider, bool grid,
                     int headerMode, const UILayoutManager& layout) {
    if (wm::rillwork::ListLayout* old = listView->layout()) {
        old->setParent(nullptr);
        delete old;
    }
    if (wm::rillwork::ListItemProvider* old = listView->listItemProvider()) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    wm::rillwork::ListLayout* form = nullptr;
    if (grid) {
        auto* gridForm = new wm::rillwork::GridListLayout;
        gridForm->setColumnCount(layout.gridListNumColumns());
        gridForm->setHorizontalCellSpacing(st_cellSpacing);
        gridForm->setVerticalCellSpacing(st_cellSpacing);
        form = gridForm;
    } else {
        form = new wm::rillwork::StackListLayout;
    }
    form->setHeaderMode(headerMode);
    listView->setLayout(form);
    listView->setListItemProvider(provider);
}

wm::rillwork::ListItemTypeMapper* createItemTypeMapper(ItemTypeFunction function) {
    if (function) return new FunctionTypeMapper(std::move(function));
    return new VariantTypeMapper;
}

int listChildCount(wm::rillwork::ListView* listView, const QVariantList& indexPath) {
    wm::rillwork::DataModel* model = listView ? listView->dataModel() : nullptr;
    return model ? model->childCount(indexPath) : 0;
}

bool isFirstIndex(wm::rillwork::ListView*, const QVariantList& indexPath) {
    return indexPath.isEmpty() || indexPath.last().toInt() <= 0;
}

bool isLastIndex(wm::rillwork::ListView* listView, const QVariantList& indexPath) {
    if (indexPath.isEmpty()) return false;
    if (indexPath.size() < 2) return prv_isLastOf(listView, indexPath.first(), QVariantList());
    return prv_isLastOf(listView, indexPath.last(), QVariantList{indexPath.at(indexPath.size() - 2)});
}

int bubbleTopPadding(int position, const UILayoutManager& layout) {
    return position == 0 || position == 1 ? layout.bubbleInnerPadding() + 4 : 0;
}

int bubbleBottomPadding(int position, const UILayoutManager& layout) {
    return position == 0 || position == 3 ? layout.bubbleInnerPadding() + 26 : 0;
}

int bubbleBottomSpacing(int position) { return position == 0 || position == 3 ? 2 : 0; }

int bubbleAvatarIndent(int position, bool first, bool second, const UILayoutManager& layout) {
    if (!first || second) return 0;
    return position == 2 || position == 3 ? layout.bubbleAvatarSize() + 14 : 0;
}

wm::rillwork::Color messageTextPaint(int messageType, const UIStyleManager& style) {
    if (messageType == pav::MessageType::Ping) return wm::rillwork::Color::Red;
    if (messageType == pav::MessageType::Broadcast) return style.broadcastMessageTextColor();
    return wm::rillwork::SystemDefaults::defaultTextPaint();
}

}  // namespace pavui
