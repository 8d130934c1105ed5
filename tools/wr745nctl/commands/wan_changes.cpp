// What the WAN changes would send. `wan type` reads the router's WAN
// addresses, DNS servers and PPPoE account first, as SetRouteDialMode does,
// and sends back those its form needs.
#include <algorithm>
#include <iterator>

#include "commands/change_description.h"
#include "commands/handlers.h"
#include "commands/module_reads.h"
#include "core/host_library.h"
#include "core/router_names.h"
#include "output/setting_fields.h"

namespace wr745n::ctl {

namespace {

constexpr const char* kPppoeForm = "PPPoE form";
constexpr const char* kUnsetAddress = "0.0.0.0";

}  // namespace

ChangeDescription DescribeWanType(const Invocation& invocation, const CommandContext& c) {
    const int type = invocation.number;
    ChangeDescription change{type == kStaticDialMode    ? "static IP form"
                             : type == kDynamicDialMode ? "dynamic IP form"
                                                        : kPppoeForm,
                             {ConnectionTypeField(type)},
                             true,
                             {},
                             {}};
    std::string addresses[std::size(kWanAddressQueries)];
    const char* failed = nullptr;
    for (size_t i = 0; i < std::size(kWanAddressQueries) && failed == nullptr; ++i) {
        failed = Read(c, kWanAddressQueries[i], &addresses[i]);
    }
    std::string account, password;
    if (failed == nullptr) failed = Read(c, kAccountRead, &account, &password);
    std::string dns1, dns2;
    if (failed == nullptr) failed = Read(c, kDnsRead, &dns1, &dns2);
    if (failed != nullptr) {
        change.failed_step = failed;
        return change;
    }
    if (type == kStaticDialMode) {
        for (size_t i = 0; i < std::size(kWanAddressQueries); ++i) {
            change.values.push_back(
                KeptField(RouterTextField(kWanAddressQueries[i].name, addresses[i])));
        }
        change.values.push_back(KeptField(RouterTextField(kDns1, dns1)));
        change.values.push_back(KeptField(RouterTextField(kDns2, dns2)));
        // The module refuses a static form without an address, mask or gateway.
        if (std::find(std::begin(addresses), std::end(addresses), kUnsetAddress) !=
            std::end(addresses)) {
            change.failed_step = "switching the connection type to static";
            change.refusal =
                "the router's WAN IP address, subnet mask or gateway is 0.0.0.0, which a static "
                "connection cannot keep";
        }
    } else if (type != kDynamicDialMode) {
        change.values.push_back(KeptField(RouterTextField(kPppoeAccount, account)));
        change.values.push_back(KeptField(SentSecretField(kPppoePassword)));
    }
    return change;
}

// SetRouteAccount reads nothing: the PPPoE form with the new account, which
// also makes the connection type PPPoE.
ChangeDescription DescribeWanAccount(const Invocation& invocation, const CommandContext&) {
    return {kPppoeForm,
            {ConnectionTypeField(kPppoeDialMode), RouterTextField(kPppoeAccount, invocation.text),
             SentSecretField(kPppoePassword)},
            true,
            {},
            {}};
}

}  // namespace wr745n::ctl
