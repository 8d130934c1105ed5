/*
 * Moves the calling process into a new network namespace and brings up its loopback interface.
 * EnterPrivateNetwork first compares an environment marker with its own process id, then unshares,
 * writes the id maps where it made a user namespace, and sets the marker only once BringUpLoopback
 * has succeeded.
 */
#include "private_network.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/number_text.h"

namespace wr745n::sandbox {
namespace {

constexpr const char* kMarker = "WR745N_PRIVATE_NETWORK";

bool WriteFile(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A short write counts as failure, since the kernel takes an id map in a single write.
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

bool BringUpLoopback(std::string* error) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    if (!ok) *error = std::string("bringing up lo: ") + std::strerror(errno);
    close(fd);
    return ok;
}

}  // namespace

bool EnterPrivateNetwork(std::string* error) {
    const char* marker = std::getenv(kMarker);
    // The marker names the process that is in the private network; a child
    // that inherits it has another id and enters a network of its own.
    if (marker != nullptr &&
        host::WholeNumber(marker, 1, std::numeric_limits<pid_t>::max()) == getpid())
        return true;

    // Read before unshare: in the new user namespace both show the overflow id until the maps are
    // written.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        // Without privileges, the kernel accepts gid_map only after setgroups is denied, so this
        // comes first.
        WriteFile("/proc/self/setgroups", "deny");
        // For uid 1000 this writes "0 1000 1": one id, root inside, 1000 outside.
        if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
            *error = std::string("writing the user namespace's id maps: ") + std::strerror(errno);
            return false;
        }
    } else if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0) {
        // Without user namespaces only root can have a network namespace of its own.
        *error = std::string("unshare: ") + std::strerror(errno);
        return false;
    }
    if (!BringUpLoopback(error)) return false;
    MarkPrivateNetwork();
    return true;
}

// exec keeps the process id, so the marker still matches in the program run next; after a fork it
// must be set again.
void MarkPrivateNetwork() { setenv(kMarker, std::to_string(getpid()).c_str(), 1); }

}  // namespace wr745n::sandbox
