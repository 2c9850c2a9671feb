// Code that calls into the data layer (a money format): it links on that layer and fails to
// link on the core layer below it.
#include "utils/number_utils.h"

int main()
{
    return corvela::NumberUtils::formatNumber(1234.5) == QStringLiteral("1,235") ? 0 : 1;
}
