#pragma once
// The controller of the add-saved-place form: fills the body to send field by field (the address
// through the single-address screen), allows saving once name, address and coordinates are there,
// and closes with the place the back end stored. A failed save changes nothing, so it can be retried.

#include "domain/entities/route_stop.h"
#include "domain/usecases/params/add_save_place_params.h"
#include "presentation/blocs/add_save_place/add_save_place_cubit.h"
#include "presentation/view/screen_context.h"

#include <QObject>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace corvela {

class AddSavePlaceScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    // The name field's starting text: the proposed name, if any.
    Q_PROPERTY(QString initialName READ initialName CONSTANT FINAL)
    // The chosen address; empty until one is chosen.
    Q_PROPERTY(QString address READ address NOTIFY addressChanged BINDABLE bindableAddress FINAL)
    // Enables the save button.
    Q_PROPERTY(bool isValid READ isValid NOTIFY isValidChanged BINDABLE bindableIsValid FINAL)
public:
    AddSavePlaceScreen(ScreenContext context, std::shared_ptr<AddSavePlaceCubit> cubit,
                       std::optional<QString> proposedName);
    ~AddSavePlaceScreen() override;

    static QUrl view();

    QString initialName() const { return m_initialName; }
    QString address() const { return m_address; }
    QBindable<QString> bindableAddress() { return &m_address; }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    // What would be sent now.
    const AddSavePlaceParams &body() const { return m_body; }

    Q_INVOKABLE void back();
    Q_INVOKABLE void setName(const QString &name);
    // The address row: opens the single-address search and takes the stop it returns.
    Q_INVOKABLE void chooseAddress();
    Q_INVOKABLE void setAddressDetail(const QString &text);
    Q_INVOKABLE void setContactName(const QString &text);
    Q_INVOKABLE void setContactNumber(const QString &text);
    // The save button (only reached while valid).
    Q_INVOKABLE void save();

Q_SIGNALS:
    void addressChanged();
    void isValidChanged();

private:
    void onState(const AddSavePlaceState &state);
    void validate();
    QCoro::Task<> openAddressSearch();

    ScreenContext m_context;
    std::shared_ptr<AddSavePlaceCubit> m_cubit;
    QString m_initialName;
    AddSavePlaceParams m_body;
    // Only its address is shown; the default point is never sent (the body's location stays
    // empty until a stop is chosen).
    RouteStop m_selectedStop;
    Q_OBJECT_BINDABLE_PROPERTY(AddSavePlaceScreen, QString, m_address, &AddSavePlaceScreen::addressChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AddSavePlaceScreen, bool, m_isValid, false,
                                         &AddSavePlaceScreen::isValidChanged)
    std::unique_ptr<BlocListenerWidget<AddSavePlaceCubit>> m_listener;
};

} // namespace corvela
