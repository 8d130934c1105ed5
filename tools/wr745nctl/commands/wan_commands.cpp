// wan and its changes.
#include "commands/handlers.h"
#include "commands/module_reads.h"
#include "core/host_library.h"
#include "core/router_names.h"
#include "output/setting_fields.h"

namespace wr745n::ctl {

namespace {

// Takes the number the status page reports, not the one SetRouteDialMode takes. A number without a
// name stays visible: if 99 had none, the report would say "unknown (99)".
std::string ConnectionTypeName(int router_type) {
    const std::string name = WanTypeName(router_type);
    return name.empty() ? "unknown (" + std::to_string(router_type) + ")" : name;
}

// Looks the number up among the dial modes, the numbering of the command's own argument. There is
// no fallback here: a number without a name would leave the message ending in nothing.
std::string RequestedTypeName(int dial_mode) {
    return std::string(kConnectionTypes.Name(dial_mode));
}

}  // namespace

// The reads run one after another and the first that fails ends the command, handing on the fields
// gathered so far with the failed step. Since fields refers into result, it must not be used once
// result has been moved.
CommandResult RunWan(const Invocation&, const CommandContext& c) {
    CommandResult result;
    auto& fields = result.report.fields;

    bool link_up = false;
    if (const char* failed = Read(c, kWanLinkRead, &link_up)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back({kWanLink.key, kWanLink.label, link_up, link_up ? "up" : "down"});

    int type = 0;
    if (const char* failed = Read(c, kConnectionTypeRead, &type)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back({kConnectionType.key, kConnectionType.label, ConnectionTypeName(type), {}});

    for (const auto& query : kWanAddressQueries) {
        std::string value;
        if (const char* failed = Read(c, query, &value)) return Failed(std::move(result), failed);
        fields.push_back(RouterTextField(query.name, value));
    }

    std::string dns1, dns2;
    if (const char* failed = Read(c, kDnsRead, &dns1, &dns2)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back(RouterTextField(kDns1, dns1));
    fields.push_back(RouterTextField(kDns2, dns2));

    // One read brings both texts, so the password is fetched even when it will be hidden;
    // show_secrets only decides what the report holds.
    std::string account, password;
    if (const char* failed = Read(c, kAccountRead, &account, &password)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back(RouterTextField(kPppoeAccount, account));
    fields.push_back(c.show_secrets ? RouterTextField(kPppoePassword, password)
                                    : HiddenField(kPppoePassword));
    return Done(std::move(result));
}

CommandResult RunWanType(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& l = c.login;
    if (c.module.SetRouteDialMode(l.address, l.user, l.password, invocation.number) != 0) {
        return Failed({},
                      "switching the connection type to " + RequestedTypeName(invocation.number));
    }
    return Done({}, "connection type set to " + RequestedTypeName(invocation.number));
}

// The router is sent text, while the message quotes shown_text. The new password appears in
// neither message.
CommandResult RunWanAccount(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& l = c.login;
    if (c.module.SetRouteAccount(l.address, l.user, l.password, invocation.text.c_str(),
                                 c.new_secret.c_str()) != 0) {
        return Failed({}, "setting the PPPoE account");
    }
    return Done({}, "PPPoE account set to " + invocation.shown_text + " (connection type PPPoE)");
}

}  // namespace wr745n::ctl
