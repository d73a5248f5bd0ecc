// The system description and the machine model of ProblemReportSupport.
#include "core/reports/ProblemReportSupport.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/text/UnicodeText.hpp"

#include <sys/utsname.h>

#include <map>

namespace cadenzio::ProblemReportSupport {
namespace {

/// Files of the firmware and the device tree are a line or two.
constexpr std::uint64_t factFileLimit = 4096;

// A FileError becomes no value here, so callers can move on to their next source instead of
// failing the whole report.
std::optional<std::string> readFact(const std::filesystem::path& file) {
    try {
        return readWholeFile(file, factFileLimit);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    // Text of blanks alone ends here; with first at npos, substr would throw std::out_of_range.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

/// One value of an os-release file: unquoted, or in single or double quotes, with
/// the shell's backslash escapes.
std::string unquoted(std::string_view value) {
    std::string text;
    // Holds 0 outside quotes, otherwise the quote character that is still open.
    char quote = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        // Within single quotes a backslash is an ordinary character, so this case must come before
        // the escape handling.
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                text += c;
        } else if (c == '\\' && at + 1 < value.size() &&
                   (quote == 0 || std::string_view("\"\\$`").find(value[at + 1]) != std::string_view::npos)) {
            // Takes the escaped character and steps over it, so an escaped quote does not close
            // the value. Within double quotes only a quote, backslash, dollar sign or backtick can
            // be escaped; before another character the backslash stays in the text.
            text += value[++at];
        } else if (c == '"' || (c == '\'' && quote == 0)) {
            // Opens or closes a quoted stretch. An apostrophe within double quotes does not get
            // here and is kept: "it's" in double quotes gives it's.
            quote = quote == c ? 0 : c;
        } else {
            text += c;
        }
    }
    return text;
}

/// The assignments of an os-release file: KEY=value lines; blank lines and
/// comments are left out.
std::map<std::string, std::string, std::less<>> osReleaseValues(std::string_view text) {
    std::map<std::string, std::string, std::less<>> values;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // Moves past the line before any continue can skip the rest, and empties the text after a
        // last line without a newline; the loop ends through this step.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        // When a key is assigned twice, the later line wins.
        values.insert_or_assign(std::string(line.substr(0, equals)), unquoted(line.substr(equals + 1)));
    }
    return values;
}

/// The distribution as os-release names it: its pretty name, else its name and version.
std::string distribution(std::string_view osRelease) {
    const auto values = osReleaseValues(osRelease);
    const auto value = [&](std::string_view key) {
        const auto found = values.find(key);
        // Trimmed again because the quotes are gone by now: a quoted value of blanks counts as
        // empty and lets the next key take over.
        return found == values.end() ? std::string() : std::string(trimmed(found->second));
    };
    if (std::string pretty = value("PRETTY_NAME"); !pretty.empty()) return pretty;
    std::string name = value("NAME");
    const std::string version = value("VERSION").empty() ? value("VERSION_ID") : value("VERSION");
    // A version without a name is dropped: the result is then empty and the description shows the
    // kernel alone.
    if (!name.empty() && !version.empty()) name += " " + version;
    return name;
}

std::string joined(std::initializer_list<std::string_view> words) {
    std::string text;
    for (const std::string_view word : words) {
        // Skipped words leave no double space: "Linux", "" and "x86_64" give "Linux x86_64".
        if (word.empty()) continue;
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

} // namespace

std::string systemDescription(std::optional<std::string_view> osRelease, std::string_view kernelName,
                              std::string_view kernelRelease, std::string_view machine) {
    const std::string kernel = joined({kernelName, kernelRelease, machine});
    const std::string name = osRelease ? distribution(*osRelease) : std::string();
    if (name.empty()) return replacingInvalidUtf8(kernel);
    if (kernel.empty()) return replacingInvalidUtf8(name);
    return replacingInvalidUtf8(name + " · " + kernel);
}

std::string systemDescription() {
    // The file's standard place, and the vendor's copy where the system has none.
    std::optional<std::string> osRelease = readFact("/etc/os-release");
    // Reached only when the first read gave no value; a file that was read but names nothing does
    // not lead here.
    if (!osRelease) osRelease = readFact("/usr/lib/os-release");
    struct utsname names {};
    // Without uname the three empty words join to nothing, which leaves the distribution's name
    // alone.
    if (::uname(&names) != 0) return systemDescription(osRelease, "", "", "");
    return systemDescription(osRelease, names.sysname, names.release, names.machine);
}

std::string deviceModel(const std::filesystem::path& root) {
    const std::filesystem::path dmi = root / "sys/class/dmi/id";
    const auto fact = [](const std::filesystem::path& file) {
        std::string text = readFact(file).value_or("");
        // Device tree texts end in a NUL byte, which trimming would not remove. Without a NUL,
        // find gives npos and min keeps the full length.
        text.resize(std::min(text.size(), text.find('\0')));
        return std::string(trimmed(text));
    };
    const std::string vendor = fact(dmi / "sys_vendor");
    const std::string product = fact(dmi / "product_name");
    std::string model;
    // Adds the vendor only where the product does not already begin with it: "LENOVO" and
    // "20XWCTO1WW" are joined, while "LENOVO" and "LENOVO 20XWCTO1WW" give the product alone.
    if (!product.empty() && !vendor.empty() && product.rfind(vendor, 0) != 0)
        model = vendor + " " + product;
    else
        model = product.empty() ? vendor : product;
    // The device tree is asked only when vendor and product are both empty.
    if (model.empty()) model = fact(root / "proc/device-tree/model");
    return replacingInvalidUtf8(model);
}

std::string deviceModel() { return deviceModel("/"); }

} // namespace cadenzio::ProblemReportSupport
