/*
 * Looks up a numeric user id in the system's user database, trying again with a larger buffer
 * while the entry does not fit.
 */
#include "platform/user_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

std::optional<std::string> UserName(std::uint32_t uid) {
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    for (;;) {
        struct passwd pw {};
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found);
        // From 1024 bytes the buffer doubles up to 1048576; ERANGE at that size gives nullopt.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_name) return std::nullopt;
        return std::string(found->pw_name);
    }
}

}  // namespace platform
