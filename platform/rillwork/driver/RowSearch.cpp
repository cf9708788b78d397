#include "platform/rillwork/driver/RowSearch.h"

#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/UserActions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace wm::rillwork::user {

namespace {

// How often a finger that waits looks again without a change told.
constexpr int st_glanceMs = 100;

// Turns of the application's loop a search lets run for the rows drawn before it reads them
// anyway: what a row's update queues may queue more, but not without end.
constexpr int st_settleTurns = 20;

// A row that draws neither a text nor a picture: still loading.
bool prv_blank(VisualNode const* row) { return drawnTexts(row).isEmpty() && !drawsPicture(row); }

// Counts, while it lives, what the application takes in from its services: the data their sockets
// bring (the answers to what it asked, and what they tell unasked).
class Answers : public QObject {
public:
    Answers() { QCoreApplication::instance()->installEventFilter(this); }
    ~Answers() override { QCoreApplication::instance()->removeEventFilter(this); }
    Answers(Answers const&) = delete;
    Answers& operator=(Answers const&) = delete;
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::SockAct) ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

}  // namespace

RowSearch::RowSearch(Finger& finger, ListView* list, bool const* lastDown) : m_finger(finger), m_list(list) {
    m_finger.look();
    SceneRenderer const& drawn = m_finger.renderer();
    m_showedBeginning = drawn.listShows(list, false);
    m_showedEnd = drawn.listShows(list, true);
    m_down = m_showedBeginning || (!m_showedEnd && (!lastDown || *lastDown));
}

QVariantList RowSearch::find(QString const& text) {
    ListScrollTarget const start = m_list->scrollTarget();
    for (int way = 0; way < 2; ++way) {
        bool const down = way == 0 ? m_down : !m_down;
        // Nothing lies beyond an end shown when the search began.
        if (way == 1 && (down ? m_showedEnd : m_showedBeginning)) break;
        if (way == 1) prv_goBack(start);
        for (bool swiped = false;;) {
            if (!prv_settle() || !prv_awaitRows()) return QVariantList();
            if (QVariantList const path = prv_drawnRow(text); !path.isEmpty()) {
                // Showing it whole may bring in rows still loading: the finger waits for them too.
                m_finger.showRow(m_list, path);
                if (!prv_settle() || !prv_awaitRows()) return QVariantList();
                return path;
            }
            if (m_finger.swipe(m_list, down, true))
                swiped = true;
            else if (!swiped || !prv_awaitMore())
                break;
        }
        if (!m_list) return QVariantList();
    }
    prv_goBack(start);
    return QVariantList();
}

void RowSearch::prv_goBack(ListScrollTarget const& start) {
    ListView* list = m_list;
    UserScrolling const scrolling(list);
    switch (start.kind) {
    case ListScrollTarget::Unset:
        list->scrollToPosition(list->stickToEdgePolicy() == ListStickToEdgePolicy::End ? ScrollPosition::End
                                                                                       : ScrollPosition::Beginning);
        break;
    case ListScrollTarget::Beginning: list->scrollToPosition(ScrollPosition::Beginning); break;
    case ListScrollTarget::End: list->scrollToPosition(ScrollPosition::End); break;
    case ListScrollTarget::RowBottom: list->scrollToItem(start.path); break;
    case ListScrollTarget::RowTop: list->scrollToItemTop(start.path, start.top); break;
    }
    m_finger.look();
}

QVariantList RowSearch::prv_drawnRow(QString const& text) {
    for (auto const& [index, rect] : SceneInput::drawnRows(m_finger.renderer(), m_list)) {
        QVariantList const path = m_list->pathAt(index);
        VisualNode const* row = m_list->rowAt(path);
        if (row && shown(row, m_list) && shownTexts(row).contains(text)) return path;
    }
    return QVariantList();
}

bool RowSearch::prv_settle() {
    SceneActivity* const activity = SceneActivity::instance();
    for (int turn = 0; turn < st_settleTurns; ++turn) {
        activity->drawn();
        QCoreApplication::processEvents();
        if (!m_list || QCoreApplication::closingDown()) return false;
        if (!activity->touched()) return true;
        SceneActivity::Drawing const drawing;
        m_finger.look();
    }
    return true;
}

bool RowSearch::prv_awaitRows() {
    QElapsedTimer calm;
    calm.start();
    int before = -1;
    for (bool looked = true;; looked = false) {
        if (!m_list) return false;
        if (!looked) m_finger.look();
        int blank = 0;
        for (auto const& [index, rect] : SceneInput::drawnRows(m_finger.renderer(), m_list))
            if (VisualNode const* row = m_list->rowAt(m_list->pathAt(index)); row && prv_blank(row)) ++blank;
        if (blank == 0) return true;
        if (blank != before) calm.restart();
        before = blank;
        if (calm.elapsed() > blankPatienceMs) return true;
        if (!prv_wait(st_glanceMs)) return false;
    }
}

bool RowSearch::prv_awaitMore() {
    Answers const answers;
    QElapsedTimer quiet;
    quiet.start();
    int heard = 0;
    int const count = m_list ? m_list->rowCount() : 0;
    while (m_list && quiet.elapsed() <= endQuietMs) {
        if (!prv_wait(st_glanceMs)) return false;
        if (m_list->rowCount() != count) {
            m_finger.look();
            return true;
        }
        if (answers.count() != heard) {
            heard = answers.count();
            quiet.restart();
        }
    }
    return false;
}

bool RowSearch::prv_wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (DataModel* model = m_list ? m_list->dataModel() : nullptr) {
        QObject::connect(model, &DataModel::itemAdded, &loop, &QEventLoop::quit);
        QObject::connect(model, &DataModel::itemUpdated, &loop, &QEventLoop::quit);
        QObject::connect(model, &DataModel::itemRemoved, &loop, &QEventLoop::quit);
        QObject::connect(model, &DataModel::itemsChanged, &loop, &QEventLoop::quit);
    }
    // A loop entered once the application ends returns at once.
    return loop.exec() == 0 && m_list;
}

}  // namespace wm::rillwork::user
