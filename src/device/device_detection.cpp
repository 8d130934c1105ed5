#include "device/device_detection.h"

#include "frame/request_frame.h"

namespace wr745n::device {

bool IsDevice(const Credentials& credentials) {
    RequestFrame frame(credentials);
    const std::string page = frame.FetchPage("/");
    return page.find("TL-WR745N") != std::string::npos;
}

}  // namespace wr745n::device
