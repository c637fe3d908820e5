// A letter's stroke as a painter path, for drawing letters with a pen.
#pragma once
#include "runes.h"

#include <QPainterPath>
#include <QPointF>

namespace runeart {

// `place` maps a point of the unit letter box to the painter's coordinates.
template <class Place> QPainterPath strokePath(const Polyline& pl, Place place) {
    QPainterPath path;
    for (size_t i = 0; i < pl.pts.size(); ++i) {
        const QPointF q = place(pl.pts[i]);
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    if (pl.closed) path.closeSubpath();
    return path;
}

} // namespace runeart
