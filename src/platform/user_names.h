#pragma once
// The names of users, as the system's user database gives them.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The login name of the user uid; nullopt when the database knows no such user.
std::optional<std::string> UserName(std::uint32_t uid);

}  // namespace platform
