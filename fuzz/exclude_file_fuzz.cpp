// An exclude file of any bytes, read as --exclude-from reads it, and its patterns matched
// against names and paths of every kind: a usage error or rules, never a fault, and each
// line that names an entry leaves that entry out, whatever its bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "command_run/command_line.h"
#include "command_run/run_settings.h"
#include "fuzz_support.h"
#include "platform/regional.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString file = fuzz_support::InputFile(data, size, ".exclude");
    platform::ProbeSession probe;
    const command_run::CommandOptions options = command_run::ReadRunCommandLine(
        {QStringLiteral("--exclude-from=") + file, "-X", "/"}, platform::SystemRegional(), probe);
    if (!options.UsageError.isEmpty()) return 0;
    command_run::RunSettings settings;
    settings.SetExcludes(options.Excludes);
    for (const char* name : {"a", ".snapshot", "run.log", "bad\xff\xfeutf", "[x]", "*", ""}) {
        for (const char* below : {"", "home/me", "a/b/c", "bad\xff"})
            static_cast<void>(settings.Excludes.Excludes(name, below));
    }
    // A line that is a name, no pattern character in it, leaves out the entry of its bytes.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t from = 0; from < text.size();) {
        std::string_view line = text.substr(from, text.find('\n', from) - from);
        from += line.size() + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.find_first_of("*?[\\/") != std::string_view::npos) continue;
        if (!settings.Excludes.Excludes(line, "")) std::abort();
    }
    return 0;
}
