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

    /* The module asks to be closed: the host pops the module's screens and then destroys it. */
    void (*close_module)(void *context);
} corvela_host_callbacks;

/* Makes a module bound to the host's callbacks (copied). NULL when a callback is missing or no
 * Qt GUI application exists. */
corvela_module *corvela_module_create(const corvela_host_callbacks *callbacks);

/* Starts the module: it asks the host for its configuration ("setConfig") and shows its first
 * screen, or asks to be closed when the configuration is missing or unusable. */
int32_t corvela_module_start(corvela_module *module);

/* The system text size as a factor of the normal one (the platform's font scale: 1.5 for text
 * half as large again), applied to the screens shown from then on. CORVELA_ERR_INVALID_ARGUMENT
 * for a factor outside 0.5 to 3 (nothing changes). */
int32_t corvela_module_set_text_scale(corvela_module *module, double scale);

/* Ends the module. Pending replies are dropped; calls made afterwards are the caller's fault. */
void corvela_module_destroy(corvela_module *module);

/* Calls the module's `method` on "channelFromNative" with encoded arguments. A malformed buffer
 * returns its error code and `reply` is not called; otherwise CORVELA_OK is returned and `reply`
 * is called exactly once, possibly later. */
int32_t corvela_module_call(corvela_module *module, const char *method, const uint8_t *arguments, size_t arguments_size,
                            corvela_reply_fn reply, void *reply_context);

/* Checks an encoded buffer: CORVELA_OK or the code of its first fault. */
int32_t corvela_check_encoding(const uint8_t *data, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* CORVELA_RIDE_MODULE_H */
