#pragma once
// The controller of the single address screen: one field searched from five characters, the
// suggestions or the recent places, and the map picker; the chosen place is handed back as a stop.
// It owns what the field shows and whether it holds the keyboard; the view reports taps, edits
// and the keyboard focus the field gains or loses.

#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/address_search.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class AddSingleLocationScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(corvela::AddressSearch *search READ search CONSTANT FINAL)
    // What the field shows.
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY changed FINAL)
    // The field must hold the keyboard.
    Q_PROPERTY(bool fieldFocused READ fieldFocused NOTIFY changed FINAL)
    // The clear button shows.
    Q_PROPERTY(bool clearable READ clearable NOTIFY changed FINAL)
public:
    // Where searches are focused unless a current location arrives.
    static RouteStop defaultReferenceLocation();

    AddSingleLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit);
    ~AddSingleLocationScreen() override;

    static QUrl view();
    // Reads the recent places.
    void start();

    AddressSearch *search() { return &m_search; }
    bool isSearching() const { return m_search.isSearching(); }
    QString fieldText() const { return m_fieldText; }
    // Only while nothing covers the screen.
    bool fieldFocused() const { return m_keyboard && m_context.onTop(); }
    bool clearable() const { return fieldFocused() && !m_fieldText.isEmpty(); }
    const RouteStop &referenceLocation() const { return m_search.referenceLocation(); }

    // Every edit of the field.
    Q_INVOKABLE void textEdited(const QString &text);
    // The clear button: the field empties; the list stays as it is until the next edit.
    Q_INVOKABLE void clearText();
    // The field took (true) or lost (false) the keyboard.
    Q_INVOKABLE void fieldFocusChanged(bool focused);
    // A tap outside the field, or a drag of the list: the keyboard closes.
    Q_INVOKABLE void dismissKeyboard();
    Q_INVOKABLE void selectSuggestion(int row);
    // Searches the Google source for the field's text.
    Q_INVOKABLE void searchOnGoogle();
    Q_INVOKABLE void selectFrequentPlace(int row);
    Q_INVOKABLE void chooseFromMap();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    void onState(const AddLocationState &state);
    void setKeyboard(bool open);
    void chosen(const RouteStop &stop);
    QCoro::Task<> openMapPicker();

    ScreenContext m_context;
    std::shared_ptr<AddLocationCubit> m_cubit;
    AddressSearch m_search;
    QString m_fieldText;
    bool m_keyboard = true;
    std::unique_ptr<BlocListenerWidget<AddLocationCubit>> m_listener;
};

} // namespace corvela
