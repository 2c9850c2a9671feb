/* Links the installed module and opens it once: the application, a module, a check of the
 * value encoding, destroy. Exits 0 when each step answers as the header says. */
#include <corvela/ride_module.h>

#include <stdio.h>
#include <stdlib.h>

static void invoke(void *context, const char *channel, const char *method, const uint8_t *arguments, size_t size,
                   corvela_reply_fn reply, void *reply_context)
{
    (void)context;
    (void)channel;
    (void)method;
    (void)arguments;
    (void)size;
    reply(reply_context, CORVELA_ERR_NOT_IMPLEMENTED, NULL, 0);
}

static void close_module(void *context)
{
    (void)context;
}

int main(int argc, char **argv)
{
    (void)argc;
    static int qt_argc = 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (corvela_app_create(&qt_argc, argv) != CORVELA_OK)
        return 1;
    corvela_host_callbacks callbacks = {NULL, &invoke, &close_module};
    corvela_module *module = corvela_module_create(&callbacks);
    static const uint8_t hi[] = {0x05, 2, 0, 0, 0, 'h', 'i'};
    const int ok = module && corvela_check_encoding(hi, sizeof hi) == CORVELA_OK &&
                   corvela_check_encoding(hi, sizeof hi - 1) == CORVELA_ERR_TRUNCATED;
    corvela_module_destroy(module);
    corvela_app_destroy();
    puts(ok ? "consumer: the installed module answers" : "consumer: unexpected answers");
    return ok ? 0 : 1;
}
