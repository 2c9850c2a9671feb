#pragma once
// What the stand-in city is made of, in world coordinates (see WebMercator): the named main
// roads, rivers and canals, the sea, the named parks, and the city and district names, laid
// around the places of the development back end.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace corvela::StandInFeatures {

struct Line
{
    QString name;
    QList<QPointF> points;
    QRectF bounds;
    double metres = 0; // width on the ground (waterways)
};

struct Area
{
    QString name;
    QList<QPointF> points; // a closed outline
    QRectF bounds;
};

struct Place
{
    enum Rank { City, District };
    QString name;
    QPointF at;
    Rank rank;
};

const QList<Line> &roads();
const QList<Line> &waterways();
const QList<Area> &seas();
const QList<Area> &parks();
const QList<Place> &places();

} // namespace corvela::StandInFeatures
