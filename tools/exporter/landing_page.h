// The page at "/": what the exporter is, how to ask it, and links.
#pragma once

#include <string>

#include "exporter_config.h"

namespace wr745n::exporter {

std::string LandingPage(const ExporterConfig& config, const std::string& version);

}  // namespace wr745n::exporter
