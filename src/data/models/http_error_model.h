#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/http_error.h"

namespace corvela {

struct HttpErrorModel : HttpError
{
    // Every key may be absent; "code" must be text or null and is not kept.
    static HttpErrorModel fromJson(const JsonReader &json)
    {
        json.requireObject();
        json.optText("code");
        HttpErrorModel m;
        m.title = json.optText("title");
        m.description = json.optText("description");
        return m;
    }
};

} // namespace corvela
