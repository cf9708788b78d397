// A sheet listing every category (default last) to move contacts into; the category all of them are
// in is marked. Tapping another category, or creating one from the sheet, moves them and closes the
// sheet. Open once constructed; deletes itself when the sheet closes.
#ifndef PAVUI_MOVECONTACTTOCATEGORYLAYER_H
#define PAVUI_MOVECONTACTTOCATEGORYLAYER_H

#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>

namespace pavui {

class ActivityContext;
class AllServices;
class CreateCategoryDialog;

// The rows' callbacks; the layer gives none.
struct MoveContactToCategoryLayerCallbacks {
    std::function<void()> first;
    std::function<void()> second;
    std::function<void()> third;
};

class MoveContactToCategoryLayer : public QObject {
    Q_OBJECT
public:
    MoveContactToCategoryLayer(QSharedPointer<AllServices> services, const QStringList& contactUris,
                               QObject* parent = nullptr);

    wm::rillwork::Sheet* sheet() const { return m_layer; }
    // The open create dialog, or null.
    CreateCategoryDialog* createCategoryDialog() const { return m_createCategoryDialog.data(); }

private slots:
    void handleCategorySelected(QVariantList indexPath);
    void handleCreateCategoryClicked();
    void handleCreateCategoryDialogClosed();

private:
    void prv_close();

    QSharedPointer<AllServices> m_services;
    QStringList m_contactUris;
    QPointer<wm::rillwork::Sheet> m_layer;
    QSharedPointer<CreateCategoryDialog> m_createCategoryDialog;
    // The rows compute only with an activity context; theirs shows nothing.
    QSharedPointer<ActivityContext> m_rowContext;
};

}  // namespace pavui

#endif
