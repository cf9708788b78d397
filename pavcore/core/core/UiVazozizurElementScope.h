// The rollback scope of one element of a changing list request.
#ifndef PAV_CORE_UIVAZOZIZURELEMENTSCOPE_H
#define PAV_CORE_UIVAZOZIZURELEMENTSCOPE_H

#include "pavcore/core/core/UiVazozizur.h"
#include "runtime/db/Savepoint.h"

#include <cstddef>

namespace pav::core {

class UiVazozizur::ElementScope {
public:
    ElementScope(UiVazozizur& ui, orv::db::Database& database, char const* name)
        : m_restorer{ui, ui.m_deferred.size(), ui.m_deferredEffects.size()}, m_savepoint(database, name) {}
    ElementScope(ElementScope const&) = delete;
    ElementScope& operator=(ElementScope const&) = delete;

    void keep() {
        m_savepoint.release();
        m_restorer.kept = true;
    }

private:
    // Destroyed after the savepoint, so it restores what follows the rolled-back store.
    struct Restorer {
        ~Restorer() {
            if (kept) return;
            if (ui.m_deferred.size() > texts) ui.m_deferred.resize(texts);
            if (ui.m_deferredEffects.size() > effects) ui.m_deferredEffects.resize(effects);
            ui.prv_restoreProfile();
        }
        UiVazozizur& ui;
        std::size_t texts;
        std::size_t effects;
        bool kept = false;
    };

    Restorer m_restorer;
    orv::db::Savepoint m_savepoint;
};

}  // namespace pav::core

#endif
