// The log tail and the crash-record listing of ProblemReportSupport.
#include "core/reports/ProblemReportSupport.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <span>

namespace cadenzio::ProblemReportSupport {

// Gives the last maxBytes bytes of the file, or all of a shorter one. The cut goes by bytes, so
// the text may begin in the middle of a line or character. A missing file and a failed read both
// give nothing, while an empty file gives an empty string.
std::optional<std::string> tail(const std::filesystem::path& file, std::uint64_t maxBytes) {
    try {
        std::optional<FileHandle> handle = FileHandle::openForReadingIfPresent(file);
        if (!handle) return std::nullopt;
        const std::uint64_t size = handle->seekToEnd();
        // Comparing first keeps the unsigned subtraction from wrapping: with a limit of 300, a
        // file of 1000 bytes is read from 700 and one of 200 from 0.
        const std::uint64_t start = size > maxBytes ? size - maxBytes : 0;
        handle->seek(start);
        // A log that grows meanwhile still gives no more than asked for.
        std::string bytes(static_cast<std::size_t>(std::min(size - start, maxBytes)), '\0');
        const std::size_t read =
            handle->readUpTo(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
        // Drops the zero bytes left over when less could be read than the size promised.
        bytes.resize(read);
        return bytes;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<Date> modificationDate(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    // Keeps the fraction of a second: 12 s and 500000000 ns give 12.5.
    return Date::fromUnixSeconds(static_cast<double>(status.st_mtim.tv_sec) +
                                 static_cast<double>(status.st_mtim.tv_nsec) / 1e9);
}

std::vector<std::filesystem::path> crashReports(const std::filesystem::path& folder, std::string_view processName,
                                                Date since) {
    // The date is kept with the path, so that filtering and sorting use the same value and each
    // file is asked once.
    struct Record {
        std::filesystem::path path;
        Date modified;
    };
    std::vector<Record> records;
    // The hyphen keeps out a process whose longer name merely begins with the same letters.
    const std::string prefix = std::string(processName) + "-";
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that is missing or cannot be opened gives an empty list.
    if (error) return {};
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return {};
        const std::filesystem::path& path = entries->path();
        const std::string name = path.filename().string();
        if (name.rfind(prefix, 0) != 0 || path.extension() != ".ips") continue;
        const std::optional<Date> modified = modificationDate(path);
        // A record dated exactly at the limit is left out, so passing the date of the last one
        // seen does not return it again.
        if (!modified || *modified <= since) continue;
        records.push_back({path, *modified});
    }
    // Oldest first; records with equal dates stay in the order the folder listed them.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.modified < b.modified; });
    std::vector<std::filesystem::path> paths;
    paths.reserve(records.size());
    for (Record& record : records) paths.push_back(std::move(record.path));
    return paths;
}

} // namespace cadenzio::ProblemReportSupport
