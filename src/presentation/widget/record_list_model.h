#pragma once
// A list of records for a view: one small model per kind of record, each naming its roles:
//     class SavePlaceListModel
//     #ifdef Q_MOC_RUN
//         : public corvela::RecordListModelBase
//     #else
//         : public RecordListModel<SavePlace>
//     #endif
//     { Q_OBJECT QML_ELEMENT QML_UNCREATABLE("...") ... };
// moc cannot name a template as the base of a QML type (the QML tools would lose `count` and the
// model's roles), so it is shown the base every record list shares, which is the true ancestor.
// Views bind `model:` to it, delegates take `required property string name` per role and
// `index`; `count` says how many rows there are.

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace corvela {

// What every record list shows to QML whatever its record type (moc knows no templates).
class RecordListModelBase : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();
};

template<typename Record> class RecordListModel : public RecordListModelBase
{
public:
    // One role of a row: its name in QML and how to read it from a record.
    struct Role
    {
        QByteArray name;
        std::function<QVariant(const Record &)> value;
    };

    explicit RecordListModel(QList<Role> roles, QObject *parent = nullptr)
        : RecordListModelBase(parent)
        , m_roles(std::move(roles))
    {}

    const QList<Record> &records() const { return m_records; }
    const Record &at(int row) const { return m_records.at(row); }
    bool isValidRow(int row) const { return row >= 0 && row < m_records.size(); }

    // Replaces every row.
    void reset(QList<Record> records)
    {
        const qsizetype before = m_records.size();
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
        if (m_records.size() != before)
            Q_EMIT countChanged();
    }

    // Puts `record` at `row` (0 is the top; clamped to the list).
    void insert(int row, Record record)
    {
        row = std::clamp(row, 0, int(m_records.size()));
        beginInsertRows({}, row, row);
        m_records.insert(row, std::move(record));
        endInsertRows();
        Q_EMIT countChanged();
    }

    // Replaces the record at `row` in place (its view delegate stays); nothing for a bad row.
    void set(int row, Record record)
    {
        if (!isValidRow(row))
            return;
        m_records[row] = std::move(record);
        Q_EMIT dataChanged(index(row), index(row));
    }

    // Replaces every row while keeping the view's delegates (and so their keyboard focus): rows
    // that changed are set in place, rows beyond the old end are inserted, rows beyond the new end
    // removed. For short lists whose rows are positions, like the stops of a route.
    void update(QList<Record> records)
    {
        const int kept = int(std::min(records.size(), m_records.size()));
        for (int row = 0; row < kept; ++row) {
            if (!(m_records.at(row) == records.at(row)))
                set(row, records.at(row));
        }
        if (records.size() > m_records.size()) {
            beginInsertRows({}, int(m_records.size()), int(records.size()) - 1);
            m_records.append(records.mid(m_records.size()));
            endInsertRows();
            Q_EMIT countChanged();
        } else if (records.size() < m_records.size()) {
            beginRemoveRows({}, int(records.size()), int(m_records.size()) - 1);
            m_records.resize(records.size());
            endRemoveRows();
            Q_EMIT countChanged();
        }
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int column = role - Qt::UserRole - 1;
        if (!index.isValid() || !isValidRow(index.row()) || column < 0 || column >= m_roles.size())
            return {};
        return m_roles.at(column).value(m_records.at(index.row()));
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (int i = 0; i < m_roles.size(); ++i)
            names.insert(Qt::UserRole + 1 + i, m_roles.at(i).name);
        return names;
    }

private:
    QList<Role> m_roles;
    QList<Record> m_records;
};

} // namespace corvela
