#pragma once
// The properties of one place in an answer of the places or geo service. Also a stored record
// type of the local database.

#include "domain/entities/entrance.h"
#include "domain/entities/record_clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct AutoCompleteProperties
{
    std::optional<QString> placeId; // asks the places service for the details
    QString source;                 // which places source produced the place (routes detail requests)
    QString name;                   // "<place name>, <rest of the address>"
    std::optional<QString> sessiontoken;
    std::optional<double> distance;
    QDateTime dateTime = recordNow();
    std::optional<QList<Entrance>> entrances;

    bool haveEntrance() const { return entrances && !entrances->isEmpty(); }

    bool operator==(const AutoCompleteProperties &) const = default;
};

} // namespace corvela
