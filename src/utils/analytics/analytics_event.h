#pragma once
// One analytics event as the host app receives it through "trackEvent".

#include "core/json/json_reader.h"

#include <QString>
#include <optional>

namespace corvela {

struct AnalyticsEvent
{
    QString screen;
    QString action;
    std::optional<Json> data; // an object; absent for events without data

    // Hands the event to the host without waiting.
    void send() const;

    bool operator==(const AnalyticsEvent &) const = default;
};

} // namespace corvela
