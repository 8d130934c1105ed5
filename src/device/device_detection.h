#pragma once

#include "frame/credentials.h"

namespace wr745n::device {

// Whether the router's start page names the model; false also when the page
// cannot be fetched.
bool IsThisModel(const Credentials& credentials);

}  // namespace wr745n::device
