#include "platform/calendar/EventComposer.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

namespace wm::calendar {

namespace {

using namespace wm::rillwork;

QString shown(QDateTime const& time) { return time.toLocalTime().toString(QLatin1String(EventComposer::timeFormat)); }

TextField* field(Container* content, char const* name, QString const& hint, QString const& text) {
    auto* label = new Label;
    label->setText(hint);
    content->add(label);
    auto* field = new TextField;
    field->setObjectName(QLatin1String(name));
    field->setHintText(hint);
    field->setText(text);
    content->add(field);
    return field;
}

ActionItem* action(QString const& title) {
    auto* item = new ActionItem;
    item->setTitle(title);
    return item;
}

}  // namespace

EventComposer::EventComposer(Event const& event, bool editing, QObject* parent) : QObject(parent) {
    m_sheet = new Sheet;
    m_sheet->setObjectName(QStringLiteral("calendarEventCard"));
    auto* page = new Page;
    auto* bar = new TitleBar;
    bar->setTitle(editing ? tr("Edit Event") : tr("New Event"));
    ActionItem* const cancel = action(tr("Cancel"));
    ActionItem* const save = action(tr("Save"));
    bar->setDismissAction(cancel);
    bar->setAcceptAction(save);
    page->setTitleBar(bar);
    auto* content = new Container;
    m_subject = field(content, "calendarEventTitle", tr("Title"), event.subject);
    m_start = field(content, "calendarEventStart", tr("Start (YYYY-MM-DD HH:MM)"), shown(event.start));
    m_end = field(content, "calendarEventEnd", tr("End (YYYY-MM-DD HH:MM)"), shown(event.end));
    m_problem = new Label;
    m_problem->setObjectName(QStringLiteral("calendarEventProblem"));
    m_problem->setMultiline(true);
    m_problem->setVisible(false);
    content->add(m_problem);
    if (editing) {
        auto* remove = new Button;
        remove->setObjectName(QStringLiteral("calendarEventDelete"));
        // Says what goes, and stands beside Save rather than for it.
        remove->setText(tr("Delete Event"));
        remove->setAppearance(ControlAppearance::Plain);
        connect(remove, &Button::clicked, this, [this] {
            emit deleted();
            prv_close();
        });
        content->add(remove);
    }
    page->setContent(content);
    m_sheet->setContent(page);
    connect(cancel, &ActionItem::triggered, this, &EventComposer::prv_close);
    connect(save, &ActionItem::triggered, this, &EventComposer::prv_save);
}

EventComposer::~EventComposer() { delete m_sheet; }

void EventComposer::open() { m_sheet->open(); }

Sheet* EventComposer::sheet() const { return m_sheet; }

QString EventComposer::check(QString const& subject, QString const& start, QString const& end, Event* event) {
    if (subject.trimmed().isEmpty()) return tr("Enter a title.");
    QDateTime const from = QDateTime::fromString(start.trimmed(), QLatin1String(timeFormat));
    if (!from.isValid()) return tr("Enter the start as YYYY-MM-DD HH:MM.");
    QDateTime const to = QDateTime::fromString(end.trimmed(), QLatin1String(timeFormat));
    if (!to.isValid()) return tr("Enter the end as YYYY-MM-DD HH:MM.");
    if (to <= from) return tr("The event must end after it starts.");
    event->subject = subject.trimmed();
    event->start = from;
    event->end = to;
    return QString();
}

void EventComposer::prv_save() {
    Event event;
    QString const problem = check(m_subject->text(), m_start->text(), m_end->text(), &event);
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        m_problem->setVisible(true);
        return;
    }
    emit saved(event);
    prv_close();
}

void EventComposer::prv_close() {
    if (m_closed) return;
    m_closed = true;
    m_sheet->close();
    emit closed();
}

}  // namespace wm::calendar
