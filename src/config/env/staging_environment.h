/*
 * Declares the endpoint set built from staging hosts and paths.
 */
#pragma once

#include "config/env/enviroment.h"

namespace corvela {

class StagingEnvironmentConfig : public EnvironmentConfig
{
public:
    explicit StagingEnvironmentConfig(const Settings &settings);
};

} // namespace corvela
