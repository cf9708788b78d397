// The sheet in which the user picks a group's icon: a stock icon from the list (its key, "0" to
// "14"), or a picture of the user's through the file picker (its path). The callback hears the key
// and whether it is a picture. The picker deletes itself when its sheet closes.
#ifndef PAVUI_GROUPICONPICKER_H
#define PAVUI_GROUPICONPICKER_H

#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class Page;
class Sheet;
namespace pickers {
class FilePicker;
}
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class GroupIconPicker : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(QString key, bool& customIconSelected)>;

    GroupIconPicker(QSharedPointer<AllServices> services, Callback callback);
    // The same over the group manager's icon table.
    GroupIconPicker(QSharedPointer<pav::GroupManager> groupManager, Callback callback);
    ~GroupIconPicker() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    wm::rillwork::Page* page() const { return m_page; }

private slots:
    void triggered(QVariantList list);
    void customTriggered(QStringList list);
    void customCancelled();
    void selectCustomIcon();
    void pickerClosed();

private:
    void prv_retranslate();
    void prv_close();

    QSharedPointer<AllServices> m_services;
    Callback m_callback;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QPointer<wm::rillwork::Page> m_page;
    bool m_customSelected = false;
    wm::rillwork::pickers::FilePicker* m_filePicker = nullptr;
};

// The rows of the icon list: each shows the row's image in its ImageView "image".
class GroupIconPickerListItemManager : public wm::rillwork::ListItemProvider {
public:
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;
};

}  // namespace pavui

#endif
