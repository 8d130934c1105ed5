#include "device/versions.h"

#include "device/device_pages.h"
#include "frame/page_query.h"

namespace wr745n::device {
namespace {

int ReadVersion(const Credentials& credentials, const FieldRequest& field, std::string* version) {
    return QueryArrayFields(credentials, kStatusPage, kStatusMarker, std::array{field},
                            [&](const auto& raw) { version->assign(raw[0]); });
}

}  // namespace

int GetSoftwareVersion(const Credentials& credentials, std::string* version) {
    return ReadVersion(credentials, kFirmware, version);
}

int GetHardwareVersion(const Credentials& credentials, std::string* version) {
    return ReadVersion(credentials, kHardware, version);
}

}  // namespace wr745n::device
