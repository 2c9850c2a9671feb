/* A native host written in C against include/corvela/ride_module.h alone: it makes the Qt
 * application through the module, answers the module's calls, and checks the lifecycle every
 * host relies on: closing by the back key and when the configuration is missing, destroying the
 * module inside close_module, starting again in one process, destroying while calls are in
 * flight, replies arriving after destroy, a malformed answer refused with a logged reason.
 *
 * The back ends are a socket that takes connections and never answers, so HTTP calls stay in
 * flight for as long as a case needs. Exits 0 when every case holds; prints each failure. */

#define _GNU_SOURCE
#include "corvela/ride_module.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* Defined only when AddressSanitizer is linked in: it keeps freed memory aside, so the resident
 * size says nothing about what the module released. */
extern void __asan_init(void) __attribute__((weak));

static int failures = 0;

/* A failed check is printed and counted, but the case goes on, so later checks of the same case
   still run. `cond` is evaluated once, which lets calls with effects, such as open_module, stand
   inside it. do/while makes the macro one statement, as the unbraced if before the memory growth
   check needs. */
#define CHECK(cond, ...)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            ++failures;                                                                                                \
            fprintf(stderr, "FAIL %s:%d: %s: ", __func__, __LINE__, #cond);                                            \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fputc('\n', stderr);                                                                                       \
        }                                                                                                              \
    } while (0)

/* ---- The log ---------------------------------------------------------------------------------- */

static char log_text[1 << 16];
static size_t log_size = 0;

static void on_log(void *context, int32_t level, const char *category, const char *message)
{
    (void)context;
    (void)level;
    /* snprintf returns the length the line needed, even when it was cut. Only a line that fits
       moves log_size on; a cut one stays in place until the next line overwrites it. log_size thus
       stays below the buffer's size and the text stays terminated for strstr. */
    int n = snprintf(log_text + log_size, sizeof log_text - log_size, "%s: %s\n", category, message);
    if (n > 0 && log_size + (size_t)n < sizeof log_text)
        log_size += (size_t)n;
}

static void clear_log(void)
{
    /* Both are reset: the offset for the next line, the first byte so that strstr finds nothing
       left by an earlier case. */
    log_size = 0;
    log_text[0] = 0;
}

/* ---- The host ------------------------------------------------------------------------------- */

typedef struct held_reply
{
    corvela_reply_fn reply;
    void *context;
} held_reply;

typedef struct host
{
    /* NULL until open_module, and reset by close_module once it has destroyed the module. */
    corvela_module *module;
    const char *config;          /* JSON text answered to "setConfig"; NULL: null */
    const uint8_t *config_bytes; /* when set: the encoded answer to "setConfig", as it stands */
    size_t config_bytes_size;
    int destroy_on_close;
    int hold_home; /* "createOrderDeeplink" left unanswered */
    int answers_location; /* answers "channelDevice" for the location */
    int positions;        /* "getCurrentPosition" calls */
    int position_limit_is_integer;
    int closes;
    int homes; /* "createOrderDeeplink" calls: the home screen has started */
    int calls;
    int calls_while_destroyed;
    /* Replies kept back under hold_home; when all 64 places are taken, further calls are answered
       with null. */
    held_reply held[64];
    int held_count;
} host;

static void reply_text(corvela_reply_fn reply, void *context, const char *text)
{
    size_t n = strlen(text);
    /* Encoded text: the byte 0x05, the length as four bytes, lowest first, then the text without
       its ending zero. "whileInUse" has 10 characters and becomes 05 0A 00 00 00 and 10 bytes, 15
       in all. */
    uint8_t *buffer = malloc(5 + n);
    buffer[0] = 0x05;
    for (int i = 0; i < 4; ++i)
        buffer[1 + i] = (uint8_t)(n >> (8 * i));
    memcpy(buffer + 5, text, n);
    /* The buffer is freed right after this call, so the receiver cannot keep the pointer. */
    reply(context, CORVELA_OK, buffer, 5 + n);
    free(buffer);
}

static void reply_null(corvela_reply_fn reply, void *context)
{
    const uint8_t null = 0;
    reply(context, CORVELA_OK, &null, 1);
}

static void invoke(void *context, const char *channel, const char *method, const uint8_t *arguments, size_t size,
                   corvela_reply_fn reply, void *reply_context)
{
    /* Answers come from inside the call itself, before invoke returns, except the ones hold_home
       keeps. `context` is the host that open_module put in the callbacks, so each case sees its
       own counts. */
    host *h = context;
    ++h->calls;
    if (!h->module)
        ++h->calls_while_destroyed;
    if (strcmp(method, "setConfig") == 0) {
        /* Raw bytes win over the JSON text, and with neither the module gets null, which stands
           for a missing configuration. */
        if (h->config_bytes)
            reply(reply_context, CORVELA_OK, h->config_bytes, h->config_bytes_size);
        else if (h->config)
            reply_text(reply, reply_context, h->config);
        else
            reply_null(reply, reply_context);
    } else if (strcmp(method, "createOrderDeeplink") == 0) {
        /* Counted before the answer, so a case can wait for the home screen even while the reply
           is held. */
        ++h->homes;
        if (h->hold_home && h->held_count < 64)
            h->held[h->held_count++] = (held_reply){reply, reply_context};
        else
            reply_null(reply, reply_context);
    } else if (h->answers_location && strcmp(channel, CORVELA_CHANNEL_DEVICE) == 0 &&
               strcmp(method, "checkLocationPermission") == 0) {
        reply_text(reply, reply_context, "whileInUse");
    } else if (h->answers_location && strcmp(channel, CORVELA_CHANNEL_DEVICE) == 0 &&
               strcmp(method, "getCurrentPosition") == 0) {
        ++h->positions;
        /* An encoded integer here is 9 bytes: the tag 0x03 and 8 bytes of value. */
        h->position_limit_is_integer = size == 9 && arguments[0] == 0x03;
        /* A JSON writer that drops the fraction of whole numbers. */
        reply_text(reply, reply_context, "{\"lat\": 10, \"lng\": 106.7, \"accuracy\": 5}");
    } else if (strcmp(method, "trackEvent") == 0) {
        reply_null(reply, reply_context);
    } else {
        reply(reply_context, CORVELA_ERR_NOT_IMPLEMENTED, NULL, 0);
    }
}

static void close_module(void *context)
{
    host *h = context;
    ++h->closes;
    /* The pointer is cleared as well, so a second close would only be counted and the case can see
       that the destroy took place. */
    if (h->destroy_on_close && h->module) {
        corvela_module_destroy(h->module);
        h->module = NULL;
    }
}

static char settings[1024];
static char data_folder[256];

static corvela_module *open_module(host *h)
{
    corvela_host_callbacks callbacks = {h, &invoke, &close_module};
    h->module = corvela_module_create(&callbacks);
    if (!h->module)
        return NULL;
    corvela_module_set_data_folder(h->module, data_folder);
    corvela_module_set_settings(h->module, settings, strlen(settings));
    return h->module;
}

/* Runs the loop until `*value` reaches `wanted` or about `ms` pass. */
static int wait_for(const int *value, int wanted, int ms)
{
    /* Counts turns of 10 ms rather than the clock, so ms = 3000 means at most 300 turns. The value
       can change in callbacks that run inside corvela_app_run_for; a value already reached returns
       without a turn. */
    for (int waited = 0; *value < wanted && waited < ms; waited += 10)
        corvela_app_run_for(10);
    return *value >= wanted;
}

static const char *good_config =
    "{\"env\":\"stg\",\"token\":\"c-host-token\",\"refresh_token\":\"c-host-refresh\",\"user_id\":\"0901234567\","
    "\"user_name\":\"C Host\",\"language\":\"en\"}";

/* ---- What the process holds --------------------------------------------------------------- */

static long resident_kib(void)
{
    FILE *f = fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        /* The second number is the resident size in pages. An unreadable file leaves 0. */
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(f);
    }
    /* With 4096-byte pages each counts 4 KiB, so 3000 pages give 12000. */
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static int thread_count(void)
{
    DIR *dir = opendir("/proc/self/task");
    int n = 0;
    if (!dir)
        return -1;
    /* Linux lists one entry per thread here; the dot test skips "." and "..". */
    for (struct dirent *e; (e = readdir(dir));)
        if (e->d_name[0] != '.')
            ++n;
    closedir(dir);
    return n;
}

/* ---- The cases ------------------------------------------------------------------------------ */

static void without_configuration_the_host_destroys_inside_close(void)
{
    /* The configuration fields stay zero, so setConfig is answered with null and the module has to
       ask for its own closing. */
    host h = {0};
    h.destroy_on_close = 1;
    CHECK(open_module(&h), "no module");
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "start");
    /* Never from inside a call of the interface. */
    CHECK(h.closes == 0, "close_module called inside start");
    CHECK(wait_for(&h.closes, 1, 3000), "no close without a configuration");
    /* Only close_module resets h.module here, so NULL proves that the destroy ran inside the
       callback. */
    CHECK(h.module == NULL, "not destroyed");
    corvela_app_run_for(50);
    CHECK(h.closes == 1, "closed %d times", h.closes);
}

static void back_on_home_closes_and_the_host_destroys_inside_close(void)
{
    host h = {0};
    h.config = good_config;
    h.destroy_on_close = 1;
    CHECK(open_module(&h), "no module");
    /* Before start the back key is the host's own to handle: 0 means the module did not take it. */
    CHECK(corvela_module_back(h.module) == 0, "back handled before the module shows");
    CHECK(corvela_module_window(h.module) == NULL, "a window before start");
    CHECK(corvela_module_set_safe_area(h.module, 44, 34) == CORVELA_OK, "safe area");
    CHECK(corvela_module_set_safe_area(h.module, -1, 34) == CORVELA_ERR_INVALID_ARGUMENT, "negative inset taken");
    CHECK(corvela_module_set_window_size(h.module, 360, 780) == CORVELA_OK, "window size");
    CHECK(corvela_module_set_window_size(h.module, 0, 780) == CORVELA_ERR_INVALID_ARGUMENT, "empty size taken");
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "start");
    CHECK(wait_for(&h.homes, 1, 5000), "the home screen did not start");
    corvela_app_run_for(100);
    CHECK(corvela_module_window(h.module) != NULL, "no window once home shows");
    CHECK(corvela_module_set_foreground(h.module, 0) == CORVELA_OK, "background");
    CHECK(corvela_module_set_foreground(h.module, 1) == CORVELA_OK, "foreground");

    CHECK(corvela_module_back(h.module) == 1, "back on home not handled");
    /* A second press before the close arrives asks once. */
    corvela_module_back(h.module);
    /* The close has to come later, from the event loop: destroying the module inside its own back
       call would pull it away from under that call. */
    CHECK(h.closes == 0, "close_module called inside the back call");
    CHECK(wait_for(&h.closes, 1, 2000), "back on home did not close the module");
    CHECK(h.module == NULL, "not destroyed");
    corvela_app_run_for(100);
    CHECK(h.closes == 1, "closed %d times", h.closes);
}

static void destroy_while_calls_are_in_flight_and_replies_come_after(void)
{
    host h = {0};
    h.config = good_config;
    h.hold_home = 1;
    CHECK(open_module(&h), "no module");
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "start");
    CHECK(wait_for(&h.homes, 1, 5000), "the home screen did not start");
    corvela_app_run_for(200); /* its HTTP calls are on the wire, unanswered */
    CHECK(h.held_count >= 1, "no call held");

    /* A call of the host into the module, still unanswered when the module goes, gets no reply. */
    corvela_module_destroy(h.module);
    h.module = NULL;
    /* Taken after the destroy, so the later comparison counts only calls made on behalf of a
       module that no longer exists. */
    const int calls = h.calls;
    corvela_app_run_for(200);
    /* Each held reply is used now, with the module gone: function and context must still be usable
       and the answer must go nowhere. */
    for (int i = 0; i < h.held_count; ++i)
        reply_text(h.held[i].reply, h.held[i].context, "{\"path\":[]}");
    corvela_app_run_for(200);
    CHECK(h.calls == calls, "the destroyed module called the host %d more times", h.calls - calls);
    CHECK(h.closes == 0, "a destroyed module asked to be closed");
}

static void malformed_answer_is_refused_with_a_reason(void)
{
    /* A text that claims 9 bytes and holds 1. */
    static const uint8_t truncated[] = {0x05, 9, 0, 0, 0, 'x'};
    host h = {0};
    h.config_bytes = truncated;
    h.config_bytes_size = sizeof truncated;
    h.destroy_on_close = 1;
    clear_log();
    CHECK(open_module(&h), "no module");
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "start");
    CHECK(wait_for(&h.closes, 1, 3000), "a malformed configuration did not close the module");
    CHECK(strstr(log_text, "Malformed answer to setConfig") != NULL, "no reason logged:\n%s", log_text);
}

static void one_module_per_process_and_unusable_settings_refused(void)
{
    host a = {0}, b = {0};
    CHECK(open_module(&a), "no module");
    corvela_host_callbacks callbacks = {&b, &invoke, &close_module};
    CHECK(corvela_module_create(&callbacks) == NULL, "a second module while the first lives");
    /* Settings must be a JSON object, and places_key a text; the sizes 3 and 16 count the
       characters without the ending zero. */
    CHECK(corvela_module_set_settings(a.module, "[1]", 3) == CORVELA_ERR_INVALID_ARGUMENT, "a list taken");
    CHECK(corvela_module_set_settings(a.module, "{\"places_key\":5}", 16) == CORVELA_ERR_INVALID_ARGUMENT,
          "a number as a key taken");
    corvela_module_destroy(a.module);
    /* Creating works again once the first is destroyed, so the limit is on living modules, not on
       creations per process. */
    b.module = corvela_module_create(&callbacks);
    CHECK(b.module != NULL, "no module after the first was destroyed");
    corvela_module_destroy(b.module);
}

static void start_again_on_the_same_module(void)
{
    host h = {0};
    h.config = good_config;
    clear_log();
    CHECK(open_module(&h), "no module");
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "start");
    CHECK(wait_for(&h.homes, 1, 5000), "first start: no home");
    /* No destroy in between: the second start has to let go of what the first holds, the store
       among it, before it opens it again. */
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "second start");
    CHECK(wait_for(&h.homes, 2, 5000), "second start: no home");
    corvela_app_run_for(100);
    CHECK(h.closes == 0, "the second start closed the module:\n%s", log_text);
    CHECK(strstr(log_text, "locked") == NULL, "the store was still held:\n%s", log_text);
    corvela_module_destroy(h.module);
}

static void on_reply(void *context, int32_t status, const uint8_t *data, size_t size)
{
    (void)data;
    (void)size;
    /* 1 for an answer, -1 for an error; 0, set by the caller, means still waiting. */
    int *got = context;
    *got = status == CORVELA_OK ? 1 : -1;
}

static void host_answers_the_location_and_sends_whole_numbers(void)
{
    host h = {0};
    h.config = good_config;
    h.answers_location = 1;
    clear_log();
    CHECK(open_module(&h), "no module");
    CHECK(corvela_module_use_host_device(h.module, 4) == CORVELA_ERR_INVALID_ARGUMENT, "an unknown service taken");
    CHECK(corvela_module_use_host_device(h.module, CORVELA_DEVICE_LOCATION) == CORVELA_OK, "host location");
    CHECK(corvela_module_start(h.module) == CORVELA_OK, "start");
    CHECK(wait_for(&h.positions, 1, 5000), "the module did not ask the host for the position:\n%s", log_text);
    CHECK(h.position_limit_is_integer, "the time limit is not an integer");
    CHECK(wait_for(&h.homes, 1, 5000), "no home");

    /* "lat": 10 is a number like 10.0. */
    static const char stops[] = "[{\"address\":\"1 Le Loi, Q1\",\"short_address\":\"Le Loi\",\"lat\":10,"
                                "\"lng\":106.7},{\"address\":\"2 Hai Ba Trung, Q1\",\"short_address\":\"Hai Ba "
                                "Trung\",\"lat\":10.78,\"lng\":106}]";
    const size_t n = strlen(stops);
    /* The same layout reply_text writes, here as the argument of a call; the buffer must hold 5
       bytes more than the text. */
    uint8_t buffer[512];
    buffer[0] = 0x05;
    for (int i = 0; i < 4; ++i)
        buffer[1 + i] = (uint8_t)(n >> (8 * i));
    memcpy(buffer + 5, stops, n);
    int got = 0;
    CHECK(corvela_module_call(h.module, "quickBooking", buffer, 5 + n, &on_reply, &got) == CORVELA_OK, "call");
    /* A refusal sets got to -1, which never reaches 1, so the wait runs its full 3 seconds before
       the failure prints -1. */
    CHECK(wait_for(&got, 1, 3000), "quickBooking with whole numbers refused (%d):\n%s", got, log_text);
    corvela_module_destroy(h.module);
}

/* 20 runs in one process, each to its home screen and destroyed: what a run takes is given back. */
static void twenty_runs_give_back_what_they_take(void)
{
    long resident_after_warmup = 0;
    int threads_after_first = 0;
    for (int run = 1; run <= 20; ++run) {
        /* A fresh host for each run, so homes starts from 0 and the wait means this run's screen. */
        host h = {0};
        h.config = good_config;
        CHECK(open_module(&h), "run %d: no module", run);
        CHECK(corvela_module_start(h.module) == CORVELA_OK, "run %d: start", run);
        CHECK(wait_for(&h.homes, 1, 5000), "run %d: no home", run);
        corvela_app_run_for(50);
        const int threads_running = thread_count();
        corvela_module_destroy(h.module);
        corvela_app_run_for(50);
        const int threads = thread_count();
        /* The first run sets the mark, since some threads may stay for the life of the process;
           later runs may not add to it. */
        if (run == 1) {
            threads_after_first = threads;
            CHECK(threads < threads_running, "destroy stopped no thread (%d running, %d after)", threads_running,
                  threads);
        }
        CHECK(threads <= threads_after_first, "run %d: %d threads, %d after the first run", run, threads,
              threads_after_first);
        /* Growth is measured from the end of run 5, so that what the first runs load once and keep
           does not count as growth. */
        if (run == 5)
            resident_after_warmup = resident_kib();
    }
    const long grown = resident_kib() - resident_after_warmup;
    /* The symbol is weak, so its address is null unless AddressSanitizer is linked in. The limit
       of 12288 KiB over 15 runs allows about 819 KiB a run. */
    if (!__asan_init)
        CHECK(grown < 12 * 1024, "15 runs kept %ld KiB", grown);
    printf("resident growth over runs 6 to 20: %ld KiB\n", grown);
}

/* ---- Main ----------------------------------------------------------------------------------- */

int main(int argc, char **argv)
{
    /* 0 means do not overwrite: a platform already set in the environment stays. */
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    /* Qt keeps a reference to argc, so it must outlive the create call, and 1 shows Qt the program
       name alone. */
    static int qt_argc = 1;
    (void)argc;
    CHECK(corvela_version() == CORVELA_VERSION, "the library is %d, its header %d", (int)corvela_version(),
          CORVELA_VERSION);
    CHECK(corvela_app_create(&qt_argc, argv) == CORVELA_OK, "no application");
    CHECK(corvela_app_create(&qt_argc, argv) == CORVELA_ERR_INVALID_ARGUMENT, "a second application");
    corvela_set_log_handler(&on_log, NULL);
    corvela_set_logging(1, 0);

    /* The back ends: connections are taken and never answered. */
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address = {0};
    address.sin_family = AF_INET;
    /* The port stays 0, so the system picks a free one and getsockname reads it back. */
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    /* The tests run left to right and stop at the first failure. After listen the kernel completes
       connections by itself, up to its backlog; accept is never called, so clients connect and
       wait. */
    if (silent < 0 || bind(silent, (struct sockaddr *)&address, sizeof address) != 0 || listen(silent, 128) != 0 ||
        getsockname(silent, (struct sockaddr *)&address, &length) != 0) {
        fprintf(stderr, "cannot open the silent back end\n");
        return 2;
    }
    const char *url = "http://127.0.0.1";
    const int port = ntohs(address.sin_port);
    /* All four hosts point at the one silent socket; the port is in host byte order by now. */
    snprintf(settings, sizeof settings,
             "{\"staging_api_host\":\"%s:%d\",\"gateway_host\":\"%s:%d\",\"staging_operations_gateway_host\":"
             "\"%s:%d\",\"staging_estimator_host\":\"%s:%d\"}",
             url, port, url, port, url, port, url, port);
    /* mkdtemp replaces the six X in place, so the name must sit in a writable array. */
    snprintf(data_folder, sizeof data_folder, "/tmp/corvela-c-host-XXXXXX");
    if (!mkdtemp(data_folder)) {
        fprintf(stderr, "cannot make a data folder\n");
        return 2;
    }

    /* The cases run one after another and each destroys its module before it returns, as only one
       may live at a time. */
    without_configuration_the_host_destroys_inside_close();
    back_on_home_closes_and_the_host_destroys_inside_close();
    destroy_while_calls_are_in_flight_and_replies_come_after();
    malformed_answer_is_refused_with_a_reason();
    one_module_per_process_and_unusable_settings_refused();
    start_again_on_the_same_module();
    host_answers_the_location_and_sends_whole_numbers();
    twenty_runs_give_back_what_they_take();

    corvela_set_log_handler(NULL, NULL);
    corvela_app_destroy();
    /* Closed after the application, so the back end stays up as long as the application's requests
       can exist. */
    close(silent);
    char command[300];
    snprintf(command, sizeof command, "rm -rf '%s'", data_folder);
    if (system(command) != 0)
        fprintf(stderr, "cannot remove %s\n", data_folder);
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
