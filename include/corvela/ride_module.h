/* Corvela Ride: the C interface through which a native host app embeds the booking module.
 *
 * Threading: every function here, and every host callback, runs on the thread of the Qt GUI
 * application that drives the module. The host creates that application (QGuiApplication)
 * before corvela_module_create and runs its event loop.
 *
 * Channels: the module calls the host on "channelCommon" through invoke_method; the host calls
 * the module on "channelFromNative" through corvela_module_call.
 *
 * Value encoding (arguments and answers of both directions). A buffer holds exactly one value;
 * multi-byte numbers are little-endian. Each value starts with a one-byte tag:
 *
 *   0x00  null
 *   0x01  false
 *   0x02  true
 *   0x03  integer: 8 bytes, two's complement, 64-bit
 *   0x04  double: 8 bytes, IEEE 754 binary64
 *   0x05  text: 4-byte unsigned length in bytes, then that many bytes of UTF-8 (no terminator)
 *   0x06  list: 4-byte unsigned element count, then the elements, each a value
 *   0x07  map: 4-byte unsigned entry count, then per entry a text value (tag 0x05 included)
 *         as the key followed by a value; keys are distinct
 *
 * Lists and maps nest at most CORVELA_MAX_DEPTH levels. A buffer is rejected, never read past
 * its size, when it is truncated, has an unknown tag, invalid UTF-8, a non-text or repeated map
 * key, nesting that is too deep, or bytes after the value.
 *
 * Example: the text "hi" is 05 02 00 00 00 68 69; the list [null, 1] is
 * 06 02 00 00 00 00 03 01 00 00 00 00 00 00 00.
 */
#ifndef CORVELA_RIDE_MODULE_H
#define CORVELA_RIDE_MODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header: the module's one version (major.minor.patch). A library of
 * another major version may differ in any function or code here. */
#define CORVELA_VERSION_MAJOR 1
#define CORVELA_VERSION_MINOR 0
#define CORVELA_VERSION_PATCH 0
/* The same as one number, major * 10000 + minor * 100 + patch (1.0.0 is 10000). */
#define CORVELA_VERSION (CORVELA_VERSION_MAJOR * 10000 + CORVELA_VERSION_MINOR * 100 + CORVELA_VERSION_PATCH)

/* The version of the library loaded at run time, in the form of CORVELA_VERSION: a host checks
 * that its major version, corvela_version() / 10000, is the one it was built with. */
int32_t corvela_version(void);

#define CORVELA_MAX_DEPTH 64

/* The two channels. */
#define CORVELA_CHANNEL_COMMON "channelCommon"          /* module -> host */
#define CORVELA_CHANNEL_FROM_NATIVE "channelFromNative" /* host -> module */

/* Status codes. */
#define CORVELA_OK 0
#define CORVELA_ERR_TRUNCATED (-1)        /* the buffer ends inside a value */
#define CORVELA_ERR_BAD_TAG (-2)          /* a tag byte that is not listed above */
#define CORVELA_ERR_BAD_UTF8 (-3)         /* a text that is not valid UTF-8 */
#define CORVELA_ERR_TRAILING_BYTES (-4)   /* bytes after the one value */
#define CORVELA_ERR_TOO_DEEP (-5)         /* lists and maps nested deeper than CORVELA_MAX_DEPTH */
#define CORVELA_ERR_BAD_KEY (-6)          /* a map key that is not a text, or a repeated key */
#define CORVELA_ERR_INVALID_ARGUMENT (-7) /* a null pointer or an unusable argument */
#define CORVELA_ERR_CALL_FAILED (-8)      /* reply status: the call failed; data is a UTF-8 message */
#define CORVELA_ERR_NOT_IMPLEMENTED (-9)  /* reply status: nobody handles this method; no data */

typedef struct corvela_module corvela_module;

/* ---- The Qt application ------------------------------------------------------------------- */

/* Makes the Qt GUI application the module runs in, for a host that has none of its own (a host
 * written in C++ may make its QGuiApplication itself instead). `argc` and `argv` are read as Qt
 * reads a program's arguments ("-platform offscreen"...) and must stay valid until
 * corvela_app_destroy. CORVELA_ERR_INVALID_ARGUMENT when an application exists already or
 * `argc` is null. */
int32_t corvela_app_create(int *argc, char **argv);

/* Runs the application's event loop until corvela_app_quit; returns the code given there. */
int32_t corvela_app_exec(void);

/* Runs the event loop for about `milliseconds` (0: only what is due now), then returns. For
 * hosts that drive the loop from a loop of their own, and for tests. */
void corvela_app_run_for(int32_t milliseconds);

/* Ends corvela_app_exec with `code`. */
void corvela_app_quit(int32_t code);

/* Destroys the application made by corvela_app_create (destroy the module first). */
void corvela_app_destroy(void);

/* ---- The module --------------------------------------------------------------------------- */

/* Answers one method call. status CORVELA_OK: data/size is the encoded answer.
 * CORVELA_ERR_CALL_FAILED: data/size is a UTF-8 message. CORVELA_ERR_NOT_IMPLEMENTED: no data.
 * The buffer is only valid during the callback. */
typedef void (*corvela_reply_fn)(void *reply_context, int32_t status, const uint8_t *data, size_t size);

typedef struct corvela_host_callbacks
{
    void *context; /* passed back to every callback */

    /* The module calls host method `method` on `channel` with encoded arguments. The host calls
     * `reply(reply_context, ...)` exactly once, now or later, on the module's thread. A reply
     * arriving after corvela_module_destroy is accepted and ignored. */
    void (*invoke_method)(void *context, const char *channel, const char *method, const uint8_t *arguments,
                          size_t arguments_size, corvela_reply_fn reply, void *reply_context);

    /* The module asks to be closed: the host pops the module's screens and may destroy it right
     * here. Called from the event loop, never from inside a call of this interface. */
    void (*close_module)(void *context);
} corvela_host_callbacks;

/* Makes the module bound to the host's callbacks (copied). NULL when a callback is missing, no
 * Qt GUI application exists, or another module of this process is not destroyed yet (one
 * module per process). */
corvela_module *corvela_module_create(const corvela_host_callbacks *callbacks);

/* Starts the module: it asks the host for its configuration ("setConfig") and shows its first
 * screen, or asks to be closed when the configuration is missing or unusable. Starting a module
 * that was started before ends that run first, as corvela_module_destroy would. Right after an
 * earlier run ended, it may run the event loop briefly while that run's record store closes. */
int32_t corvela_module_start(corvela_module *module);

/* Ends the module, from anywhere on the module's thread, close_module included: the screens and
 * the window go, the record store is closed, the network is let go, the configuration with the
 * user's credentials is dropped. The module's calls still waiting for the host fail (their
 * replies, when they come, are ignored); the host's calls still running get no reply. */
void corvela_module_destroy(corvela_module *module);

/* Settings given before corvela_module_start; each returns CORVELA_ERR_INVALID_ARGUMENT for a
 * null module or an unusable value (nothing changes then). */

/* The system text size as a factor of the normal one (the platform's font scale: 1.5 for text
 * half as large again), applied to the screens shown from then on; 0.5 to 3. */
int32_t corvela_module_set_text_scale(corvela_module *module, double scale);

/* The folder where the module keeps its record store and preferences (UTF-8 path; created when
 * missing). Without it: the application's data location of the platform. */
int32_t corvela_module_set_data_folder(corvela_module *module, const char *path);

/* The module's deployment settings: a UTF-8 JSON object whose keys override the built-in ones
 * (endpoint hosts, service keys; docs/embedding.md lists them). Refused when it is not such an
 * object or a key has a value of the wrong type. Without it the file named by the environment
 * variable CORVELA_SETTINGS is read, if any. */
int32_t corvela_module_set_settings(corvela_module *module, const char *json, size_t size);

/* The window's size in logical points (the module's window is 390 x 844 until told). May be
 * called again at any time (rotation, split screen). */
int32_t corvela_module_set_window_size(corvela_module *module, int32_t width, int32_t height);

/* The module's window (a QWindow, for a host written with Qt to place, reparent or embed), or
 * NULL until the first screen shows and after destroy. */
void *corvela_module_window(corvela_module *module);

/* What the phone covers of the window at the top (status bar, notch) and at the bottom (home
 * indicator, gesture bar), in logical points, not negative. May be called again at any time. */
int32_t corvela_module_set_safe_area(corvela_module *module, double top, double bottom);

/* The system back key or gesture. 1: the module used it (closed a screen or sheet, or, on its
 * first screen, asked to be closed: close_module follows). 0: it did nothing (no screen shown, or
 * a screen that refuses it, such as the loading indicator); the host should not close it then. */
int32_t corvela_module_back(corvela_module *module);

/* The host app went to the background (0) or came back to the foreground (1). Screens that show
 * the user's position look again on returning. */
int32_t corvela_module_set_foreground(corvela_module *module, int32_t foreground);

/* Device services the host answers itself instead of the module's own (flags below, or-ed).
 * With a flag set the module calls the host on CORVELA_CHANNEL_DEVICE for that service
 * (docs/embedding.md lists the methods and their answers). Without: location through Qt
 * Positioning, and an address book with no contacts. */
#define CORVELA_DEVICE_LOCATION 1
#define CORVELA_DEVICE_CONTACTS 2
#define CORVELA_CHANNEL_DEVICE "channelDevice" /* module -> host, device services */
int32_t corvela_module_use_host_device(corvela_module *module, int32_t services);

/* Calls the module's `method` on "channelFromNative" with encoded arguments. A malformed buffer
 * returns its error code and `reply` is not called; otherwise CORVELA_OK is returned and `reply`
 * is called exactly once, possibly later. */
int32_t corvela_module_call(corvela_module *module, const char *method, const uint8_t *arguments, size_t arguments_size,
                            corvela_reply_fn reply, void *reply_context);

/* ---- Logging ------------------------------------------------------------------------------ */

/* Log levels given to the log handler. */
#define CORVELA_LOG_DEBUG 0
#define CORVELA_LOG_INFO 1
#define CORVELA_LOG_WARNING 2
#define CORVELA_LOG_ERROR 3

/* Receives every log line of the module and of Qt: its level, its Qt logging category
 * ("corvela.ride" for the module's records, "corvela.ride.traffic" for the HTTP trace) and the
 * UTF-8 text. NULL puts Qt's own output back. The handler runs on the thread that logged. */
typedef void (*corvela_log_fn)(void *context, int32_t level, const char *category, const char *message);
void corvela_set_log_handler(corvela_log_fn handler, void *context);

/* Turns the module's records (category "corvela.ride") and the HTTP traffic trace
 * ("corvela.ride.traffic": every request and answer, credentials masked) on or off. Both are on
 * in development builds and off in release builds until told. */
void corvela_set_logging(int32_t records, int32_t traffic);

/* Checks an encoded buffer: CORVELA_OK or the code of its first fault. */
int32_t corvela_check_encoding(const uint8_t *data, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* CORVELA_RIDE_MODULE_H */
