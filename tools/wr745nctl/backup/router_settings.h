// Every setting the plug-in can read from one router, read in one go: what
// a backup holds and what a restore compares the backup with.
#pragma once

#include <string>

#include "backup/read_retries.h"
#include "core/host_library.h"

namespace wr745n::ctl {

enum class Setting;

struct RouterSettings {
    std::string address;   // the router's, as the backup or the command line names it
    std::string model;     // kModelName once the start page said so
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

// Reads them all, checking the model first, then every setting of the
// settings table in its order, each read that fails tried again
// (read_retries.h). Returns the step that failed, or none when every read
// went through.
ReadOutcome ReadRouterSettings(const Module& module, const RouterLogin& login,
                               RouterSettings* settings);

// One setting of the settings table read into `now`, tried again like
// those.
ReadOutcome ReadSetting(Setting setting, const Module& module, const RouterLogin& login,
                        RouterSettings* now);

}  // namespace wr745n::ctl
