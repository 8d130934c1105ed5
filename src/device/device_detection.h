#pragma once

#include "frame/credentials.h"

namespace wr745n::device {

// *is_this_model = whether the start page names the model. Always 0.
int IsDevice(const Credentials& credentials, bool* is_this_model);

}  // namespace wr745n::device
