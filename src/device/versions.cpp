/*
 * Each call fetches the status page afresh and copies one field of its status array, so reading
 * both versions costs two page requests.
 */
#include "device/versions.h"

#include "device/device_pages.h"
#include "frame/page_query.h"
#include "frame/router_paths.h"

namespace wr745n::device {

std::optional<std::string> ReadFirmwareVersion(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kStatusMarker, kFirmware);
}

std::optional<std::string> ReadHardwareVersion(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kStatusMarker, kHardware);
}

}  // namespace wr745n::device
