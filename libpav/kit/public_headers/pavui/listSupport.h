// Helpers around the framework's list views: row types, first and last rows of a level, and the
// spacing of chat bubbles by their position code (0 to 3) and their text paint. Index paths outside the model are no
// first or last row.
#ifndef PAVUI_LISTSUPPORT_H
#define PAVUI_LISTSUPPORT_H

#include "platform/rillwork/Color.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace wm::rillwork {
class ListItemProvider;
class ListItemTypeMapper;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class UILayoutManager;
class UIStyleManager;

using ItemTypeFunction = std::function<QString(const QVariant& data, const QVariantList& indexPath)>;

// The function's answer, or without a function the name of the row data's variant type. The
// caller owns the mapper.
wm::rillwork::ListItemTypeMapper* createItemTypeMapper(ItemTypeFunction function);
// 0 without a model.
int listChildCount(wm::rillwork::ListView* listView, const QVariantList& indexPath);
bool isFirstIndex(wm::rillwork::ListView* listView, const QVariantList& indexPath);
// Below two levels the parent is the path's second-to-last element alone.
bool isLastIndex(wm::rillwork::ListView* listView, const QVariantList& indexPath);
// Replaces the view's layout and item provider (the old one goes later): a grid of the layout's
// column count with the cells' spacing, or a stack; either with this header mode.
void replaceListForm(wm::rillwork::ListView* listView, wm::rillwork::ListItemProvider* provider, bool grid,
                     int headerMode, const UILayoutManager& layout);

int bubbleTopPadding(int position, const UILayoutManager& layout);
int bubbleBottomPadding(int position, const UILayoutManager& layout);
int bubbleBottomSpacing(int position);
int bubbleAvatarIndent(int position, bool first, bool second, const UILayoutManager& layout);
// Red for a ping, the broadcast colour for a broadcast, else the default text paint.
wm::rillwork::Color messageTextPaint(int messageType, const UIStyleManager& style);

}  // namespace pavui

#endif
