#include "device/device_detection.h"

#include "common/model_marker.h"
#include "frame/request_frame.h"

namespace wr745n::device {

bool IsDevice(const Credentials& credentials) {
    RequestFrame frame(credentials);
    const std::string page = frame.FetchPage("/");
    return page.find(kModelMarker) != std::string::npos;
}

}  // namespace wr745n::device
