// What a drawn screen must not show, found in the record of what was drawn: two controls laid out
// side by side or one under another that overlap, or two texts that do; a text cut without an
// ellipsis (by a fixed edge: a list or page going on above or below cuts nothing); a text off the
// screen; a text showing markup (tags, entities or emphasis markers: "*CA*"); a crossed box where
// the image's file exists; a list row that draws no text where its data has one, or neither text nor
// picture. One line each, naming the control.
#ifndef WM_RILLWORK_DETAIL_SCENEFAULTS_H
#define WM_RILLWORK_DETAIL_SCENEFAULTS_H

#include "platform/rillwork/driver/detail/ScenePainter.h"

#include <QStringList>
#include <QVariantList>

namespace wm::rillwork::detail {

QStringList sceneFaults(QList<DrawnItem> const& items, QRect const& frame);

// "x,y wxh".
QString rectText(QRect const& rect);
// "[i,j]".
QString pathText(QVariantList const& path);

}  // namespace wm::rillwork::detail

#endif
