#pragma once
// A journey: a script that drives the module through its real window and checks what the rider
// sees and what the host receives. The line format is described in host/journeys/README.md;
// parseJourney turns it into steps and refuses a malformed line with its number.

#include "core/json/json_reader.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace corvela::host {

struct JourneyStep
{
    enum class Kind {
        sandbox,            // value: control path under the sandbox root, json: its body
        start,              // starts the module
        wait,               // target shown
        waitGone,           // target no longer shown
        waitStill,          // nothing on screen loads or moves any more (StillPicture)
        tap,                // target
        type,               // text into target
        back,               // the system back action
        scroll,             // list `target` until `value` is shown
        turn,               // wheel picker `target` until `value` is current
        drag,               // target by `by`
        expectCall,         // host call `target` whose argument holds `json`
        expectRequest,      // HTTP request: method `target`, path ending in `value` (with `?k=v&...`:
                            // and carrying those query items)
        expectKeyboard,     // the field `target` holds the keyboard; empty target: no field does
        expectField,        // the field `target` shows `value`
        expectNoCall,       // no further host call `target` (none that no expect matched) within the time
        expectClose,        // the module asked to close
        answer,             // answers the held host call `target` with `json`
        send,               // the host calls the module's method `target` with `json` (as JSON text)
        screenshot,         // the window to the file `value`
        audit,              // what is on screen passes the accessibility audit
        pause,              // lets `timeout` pass
        storePendingOrder,  // before start: the record store holds the pending order `json`
        expectPendingOrder, // the pending order stored before start is still stored; with `json`, a
                            // stored pending order holds it (the form of storePendingOrder)
    };

    Kind kind = Kind::start;
    int line = 0;
    QString source; // the line as written
    QString target;
    QString value;
    Json json;
    QPointF by;
    std::chrono::milliseconds timeout{5000};
};

struct Journey
{
    QString name;                   // file name without its extension
    std::optional<QString> profile; // absolute path of the host profile, when the journey names one
    QStringList held;               // host methods that the journey answers instead of the profile
    QList<JourneyStep> steps;
};

class JourneyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Parses a journey. `baseDir` resolves relative files (profiles, JSON arguments). Throws
// JourneyError "line N: ..." for a malformed line, a missing file or a journey that never starts.
Journey parseJourney(const QString &text, const QString &name, const QString &baseDir);
// Reads and parses the file. Throws JourneyError.
Journey loadJourney(const QString &path);

} // namespace corvela::host
