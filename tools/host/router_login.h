// Where a router is and how to log in to it, as a host passes it to every
// export.
#pragma once

#include <string>

namespace wr745n::host {

struct RouterLogin {
    std::string address;
    std::string user;
    std::string password;
};

}  // namespace wr745n::host
