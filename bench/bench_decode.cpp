// Decoding cost of the records layer against the JSON parse itself, on (a) an autocomplete
// answer of 1,000 features with entrances (~0.5 MB) and (b) a list of 200 promo codes.
// Prints the best of several runs for parse-only and parse + records, then the parse time of
// one object of 80,000 members (~2.2 MB), which must grow with the text, not with the square
// of the member count; the last line is the larger ratio of (a) and (b).

#include "core/json/json_reader.h"
#include "data/models/auto_complete_model.h"
#include "data/models/model_list.h"
#include "data/models/promo_code_model.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

using namespace corvela;

namespace {

// Builds the answer by joining strings, so the text is the same on each run and no JSON writer is
// involved. The index is spliced into the values to make features differ: feature 7 gets the point
// [106.71234,10.75678], the id "place-7-a1b2c3d4e5f6" and the distance 7.25.
std::string autocompleteAnswer(int features)
{
    std::string out = "{\"source_list\":[\"geo\",\"google\"],\"features\":[";
    for (int i = 0; i < features; ++i) {
        if (i)
            out += ',';
        const std::string n = std::to_string(i);
        out +=
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[106." + n + "1234,10." + n +
            "5678]},\"properties\":{\"place_id\":\"place-" + n +
            "-a1b2c3d4e5f6\",\"source\":\"geo\",\"name\":\"Cho Ben Thanh " + n +
            ", Le Loi, Phuong Ben Thanh, Quan 1, Thanh pho Ho Chi Minh\",\"sessiontoken\":\"session-token-0123456789\","
            "\"distance\":" +
            n + ".25,\"entrances\":[";
        // Three entrances per feature add a second level of nested arrays and objects. Their
        // coordinate has latitude first, the reverse of the geometry above: entrance 0 has g = "1"
        // and gives [10.77101,106.69102].
        for (int e = 0; e < 3; ++e) {
            if (e)
                out += ',';
            const std::string g = std::to_string(e + 1);
            out += "{\"name\":\"Cong so " + g + " duong Le Loi\",\"short_name\":\"Cong " + g +
                   "\",\"coordinate\":[10.77" + g + "01,106.69" + g + "02]}";
        }
        out += "]}}";
    }
    return out + "]}";
}

// Mixes strings, numbers, booleans and explicit nulls, so that the records layer meets null
// members as well as filled ones.
std::string promoCodes(int count)
{
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        const std::string n = std::to_string(i);
        out +=
            "{\"_id\":\"PROMO" + n + "\",\"content_en_us\":\"Save 20% on your next ride number " + n +
            "\",\"content_vi_vn\":\"Giam 20% cho chuyen di tiep theo so " + n +
            "\",\"description\":\"<p>Applies to rides in Ho Chi Minh City between 9:00 and 17:00 on weekdays "
            "only.</p>\","
            "\"description_vi_vn\":null,\"end_time\":1767225599,\"start_time\":1764547200,\"image_url\":"
            "\"https://img.example/promo/" +
            n + ".png\",\"is_html_content\":true,\"remaining_use\":3,\"valid\":true,\"count\":" + n +
            ",\"estimated_discount\":20000,\"type\":\"percent\",\"value\":20,\"max_use\":null,\"max_use_per_user\":5}";
    }
    return out + "]";
}

// Each key carries its index, so no two are equal and the parsed object keeps every member. With 2
// members the text is {"member_0":"value 0","member_1":"value 1"}.
std::string wideObject(int members)
{
    std::string out = "{";
    for (int i = 0; i < members; ++i) {
        if (i)
            out += ',';
        const std::string n = std::to_string(i);
        out += "\"member_" + n + "\":\"value " + n + "\"";
    }
    return out + "}";
}

// Returns the shortest run in microseconds, since interruptions only lengthen a run. `runs` must
// be at least 1, otherwise the starting value 1e300 comes back.
template<typename F> double bestMicros(int runs, F &&work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
    }
    return best;
}

volatile std::size_t g_sink = 0; // keeps the optimiser from dropping the work

// Times the bare parse and then parse plus records on the same text, and returns full / parse:
// 3000 us against 2000 us gives 1.50. `records` must return a count taken from what it decoded,
// which goes into g_sink.
double measure(const char *name, const std::string &text, int runs,
               const std::function<std::size_t(const Json &)> &records)
{
    const double parse = bestMicros(runs, [&] { g_sink = g_sink + Json::parse(text).size(); });
    // The document is parsed anew in each run and destroyed before the clock stops, as in the
    // parse-only case, so both figures include freeing it.
    const double full = bestMicros(runs, [&] {
        const Json root = parseJson(std::string_view(text));
        g_sink = g_sink + records(root);
    });
    const double ratio = full / parse;
    std::printf("%s (%.0f KB): parse %.0f us, parse + records %.0f us, ratio %.2f\n", name, text.size() / 1024.0, parse,
                full, ratio);
    return ratio;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string places = autocompleteAnswer(1000);
    const std::string promos = promoCodes(200);

    // The model is built and destroyed inside the timed call; only its feature count leaves it.
    const double a = measure("autocomplete 1000 features", places, 30, [](const Json &root) {
        return std::size_t(AutoCompleteModel::fromJson(JsonReader(root)).features.size());
    });
    const double b = measure("promo codes 200", promos, 60, [](const Json &root) {
        return std::size_t(entityList<PromoCodeModel>(JsonReader(root)).size());
    });

    // Parsed without records, so this figure stays out of the ratio printed last.
    const std::string wide = wideObject(80000);
    const double wideParse = bestMicros(3, [&] { g_sink = g_sink + parseJson(std::string_view(wide)).size(); });
    std::printf("object of 80000 members (%.0f KB): parse %.1f ms\n", wide.size() / 1024.0, wideParse / 1000.0);

    // The larger ratio is reported so that a slowdown in one kind of record cannot hide behind the
    // other.
    std::printf("decode/parse ratio: %.2f\n", std::max(a, b));
    return 0;
}
