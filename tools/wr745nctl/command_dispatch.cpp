// Hands each command to the group that runs it.
#include "commands.h"

namespace wr745nctl {

CommandResult RunCommand(const Invocation& invocation, const CommandContext& context) {
    switch (invocation.command->id) {
        case CommandId::Detect:
        case CommandId::Info:
        case CommandId::InfoFirmware:
        case CommandId::InfoHardware:
        case CommandId::Reboot:
        case CommandId::FactoryReset:
            return RunDeviceCommand(invocation, context);
        case CommandId::Wifi:
        case CommandId::WifiOn:
        case CommandId::WifiOff:
        case CommandId::WifiName:
        case CommandId::WifiChannel:
        case CommandId::WifiSecurity:
        case CommandId::WifiKey:
            return RunWirelessCommand(invocation, context);
        case CommandId::Wan:
        case CommandId::WanType:
        case CommandId::WanAccount:
            return RunWanCommand(invocation, context);
        case CommandId::Hosts:
        case CommandId::Log:
            return RunClientsCommand(invocation, context);
    }
    return Failed({}, "running an unknown command");
}

}  // namespace wr745nctl
