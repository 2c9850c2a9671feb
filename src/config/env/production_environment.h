/*
 * Declares the endpoint set built from the production API and gateway hosts.
 */
#pragma once

#include "config/env/enviroment.h"

namespace corvela {

class ProductionEnvironmentConfig : public EnvironmentConfig
{
public:
    explicit ProductionEnvironmentConfig(const Settings &settings);
};

} // namespace corvela
