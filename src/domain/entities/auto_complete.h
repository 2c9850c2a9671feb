#pragma once
// A search answer: the sources asked and the places found, in the service's order.

#include "domain/entities/feature.h"

#include <QList>
#include <QStringList>

namespace corvela {

struct AutoComplete
{
    QStringList sourceList;
    QList<Feature> features;

    bool operator==(const AutoComplete &) const = default;
};

} // namespace corvela
