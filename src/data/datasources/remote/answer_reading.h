#pragma once
// Reads an HTTP answer's body as JSON. Back ends often send JSON without a content type, so the
// type does not decide; but when the body cannot be read and the answer said it is something
// else (an HTML error page with status 200), the error names what arrived.

#include "core/json/json_reader.h"
#include "data/datasources/remote/http_client_error.h"
#include "data/datasources/remote/http_request.h"

namespace corvela {

// The media type of a Content-Type value, lower-case, without parameters ("" when absent).
QByteArray mediaTypeOf(const HttpResponse &response);

// Whether a media type names JSON ("application/json", "text/json", "...+json").
bool isJsonMediaType(const QByteArray &mediaType);

// The transport failure of an answer that did not arrive whole.
HttpClientError answerCutShort(const HttpResponse &response);

// `readJson` of the body with `read`. JSON that ends early in a body whose end nothing confirmed
// (see HttpResponse::endConfirmed) was cut short on the way: answerCutShort. Any other
// JsonReadError of an answer of a declared non-JSON type says which type it was.
template<typename F> auto readAnswer(const HttpResponse &response, F &&read)
{
    try {
        return readJson(response.body, std::forward<F>(read));
    } catch (const JsonReadError &e) {
        if (!response.endConfirmed && dynamic_cast<const JsonEndedEarly *>(&e))
            throw answerCutShort(response);
        const QByteArray type = mediaTypeOf(response);
        if (type.isEmpty() || isJsonMediaType(type))
            throw;
        throw JsonReadError("the answer is " + type.toStdString() + ", not JSON (" + e.what() + ")");
    }
}

} // namespace corvela
