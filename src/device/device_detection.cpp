/*
 * One fetch of the start page and a plain substring search of its text settle the answer.
 */
#include "device/device_detection.h"

#include "common/model_marker.h"
#include "frame/request_frame.h"

namespace wr745n::device {

bool IsThisModel(const Credentials& credentials) {
    RequestFrame frame(credentials);
    const PageText page = frame.FetchPage("/");
    return page.text().find(kModelMarker) != std::string::npos;
}

}  // namespace wr745n::device
