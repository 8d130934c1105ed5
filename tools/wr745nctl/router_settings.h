// Every setting the plug-in can read from one router, read in one go: what
// a backup holds and what a restore compares the backup with.
#pragma once

#include <string>

#include "commands.h"

namespace wr745nctl {

struct RouterSettings {
    std::string model;     // "TL-WR745N" once the start page said so
    std::string firmware;  // UTF-8
    std::string hardware;  // UTF-8
    bool enabled = false;
    std::string name;  // texts in GBK, as the router holds them
    int channel = 0;
    int security = -1;  // as GetWifiEncry numbers it; -1: a mode the plug-in does not know
    std::string key;
    int wan_type = -1;  // as the status page numbers it: dynamic 0, static 1, PPPoE 2
    std::string ip;
    std::string mask;
    std::string gateway;
    std::string dns1;
    std::string dns2;
    std::string account;
    std::string password;
};

// Reads them all, checking the model first. Returns the step that failed,
// or empty when every read went through.
std::string ReadRouterSettings(const CommandContext& context, RouterSettings* settings);

// The WAN connection types by the status page's numbers, and back; -1 and
// empty for none.
std::string WanTypeName(int router_type);
int WanTypeNumber(const std::string& name);
// The number SetRouteDialMode takes for a status-page type.
int DialModeOf(int router_type);

}  // namespace wr745nctl
