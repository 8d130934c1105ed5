#include "device/device_detection.h"

#include "common/model_marker.h"
#include "frame/request_frame.h"

namespace wr745n::device {

int IsDevice(const Credentials& credentials, bool* is_this_model) {
    RequestFrame frame(credentials);
    const std::string page = frame.FetchPage("/");
    *is_this_model = page.find(kModelMarker) != std::string::npos;
    return 0;
}

}  // namespace wr745n::device
