// Test helper: the section data model over the shared test rows, keyed by their text, and its
// layout as "1 3|2" (the ids of each section's elements).
#ifndef LIBPAV_TESTS_SECTIONSUPPORT_H
#define LIBPAV_TESTS_SECTIONSUPPORT_H

#include "ModelSupport.h"
#include "pavui/contacts/SectionDataModel.h"

#include <QtCore/QStringList>

namespace pavtest {

inline QString keyOf(Row row) { return row.text; }

inline QString layout(pavui::SectionDataModel<Row>& model) {
    QStringList sections;
    for (int s = 0; s < model.childCount({}); ++s) {
        QStringList ids;
        for (const Row& row : model.data({s}).value<pavui::Section<Row>>().items) ids << QString::number(row.id);
        sections << ids.join(' ');
    }
    return sections.join('|');
}

}  // namespace pavtest

#endif
