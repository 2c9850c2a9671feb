/*
 * Declares the endpoint set that mixes UAT hosts with production's.
 */
#pragma once

#include "config/env/enviroment.h"

namespace corvela {

class UatEnvironmentConfig : public EnvironmentConfig
{
public:
    explicit UatEnvironmentConfig(const Settings &settings);
};

} // namespace corvela
