// A command line of any arguments (the input's bytes, NUL between two), read as the program
// reads its own: a usage error or options the run can use, never a fault. The exclude files
// it names are not read here (that is the other target's).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "command_run/command_line.h"
#include "fuzz_support.h"
#include "platform/name_text.h"
#include "platform/regional.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QStringList arguments;
    for (std::size_t from = 0; from <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\0', from), bytes.size());
        arguments << platform::NameText(bytes.substr(from, end - from));
        from = end + 1;
    }
    const command_run::CommandOptions options =
        command_run::ReadCommandLine(arguments, platform::SystemRegional());
    if (options.UsageError.isEmpty()) {
        // A path is asked about only where an export needs a directory.
        platform::ProbeSession probe;
        static_cast<void>(command_run::RunMistake(probe, options, true));
        static_cast<void>(command_run::RunMistake(probe, options, false));
    }
    return 0;
}
