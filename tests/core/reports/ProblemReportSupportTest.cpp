/*
 * Checks the helpers that gather the material of a problem report: the end of a log, the crash
 * records of a process, the system description and the device model. The tests build their input
 * in a ScratchFolder or pass texts in directly, so the expected results do not depend on the
 * machine; only the end of the system description test asks the running system. Input that is
 * missing or unusable is answered with nullopt, an empty list or a shorter text, not with an
 * exception.
 */
#include "core/reports/ProblemReportSupport.hpp"

#include "core/io/AtomicFile.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace cadenzio {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

TEST(ProblemReportSupportTest, TailGivesTheLastBytesOrNothingForWhatCannotBeRead) {
    ScratchFolder folder;
    writeFile(folder / "log", "0123456789");
    ::mkfifo((folder / "fifo").c_str(), 0600);
    struct Case {
        std::filesystem::path file;
        std::uint64_t maxBytes;
        std::optional<std::string> tail;
    };
    // A file shorter than the limit comes back whole. A limit of 0 gives an empty text and not
    // nullopt, because the file can be read and merely nothing was asked for.
    for (const Case& testCase : std::vector<Case>{
             {folder / "log", 4, "6789"},
             {folder / "log", 10, "0123456789"},
             {folder / "log", 100, "0123456789"},
             {folder / "log", 0, ""},
             {folder / "missing", 4, std::nullopt},
             {folder.path(), 4, std::nullopt},
             // Opening a FIFO would wait for a writer.
             {folder / "fifo", 4, std::nullopt},
         }) {
        SCOPED_TRACE(testCase.file.string() + " " + std::to_string(testCase.maxBytes));
        EXPECT_EQ(ProblemReportSupport::tail(testCase.file, testCase.maxBytes), testCase.tail);
    }
}

TEST(ProblemReportSupportTest, TailOfAHugeLogReadsOnlyWhatIsAskedFor) {
    ScratchFolder folder;
    const auto file = folder / "playback.log";
    // 64 GiB without blocks, ending in a known line: reading it whole could never succeed.
    constexpr off_t size = off_t{64} << 30;
    const std::string end = "RENDER last line\n";
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Growing the file this way leaves a hole that reads as zero bytes. The 17 bytes of the
        // closing line are held back, so that writing them brings the size to exactly 64 GiB.
        ASSERT_EQ(::ftruncate(fd, size - static_cast<off_t>(end.size())), 0);
        // ftruncate leaves the file offset at 0; without this step the closing line would land at
        // the start of the file.
        ASSERT_EQ(::lseek(fd, 0, SEEK_END), size - static_cast<off_t>(end.size()));
        ASSERT_TRUE(writeAll(fd, end));
        ::close(fd);
    }
    const auto tail = ProblemReportSupport::tail(file, 262144);
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->size(), 262144u);
    EXPECT_TRUE(tail->ends_with(end));
    // Everything before the closing line is hole, so the first non-zero byte of the tail sits at
    // 262144 - 17 = 262127.
    EXPECT_EQ(tail->find_first_not_of('\0'), 262144 - end.size());
}

// Splits the time into whole seconds and nanoseconds: a fraction of 0.25 becomes 250,000,000 ns.
// The first entry is the access time, which gets the whole seconds only; the second is the
// modification time. The argument must not be negative, since its fraction would then be negative
// too.
void setModificationTime(const std::filesystem::path& file, double unixSeconds) {
    const auto whole = static_cast<time_t>(unixSeconds);
    const timespec times[2] = {{whole, 0}, {whole, static_cast<long>((unixSeconds - whole) * 1e9)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(ProblemReportSupportTest, CrashRecordsOfTheProcessNewerThanTheDateComeOldestFirst) {
    ScratchFolder folder;
    const double since = 1'700'000'000;
    const auto record = [&](const char* name, double offsetSeconds) {
        writeFile(folder / name, "{}\n{}");
        setModificationTime(folder / name, since + offsetSeconds);
    };
    // The newer record is written first, so a list in order of creation would fail the comparison
    // below.
    record("Orvo-2.ips", 3600); // 10:00
    record("Orvo-1.ips", 0.25); // 09:00
    // The comparison with the date is strict: offset 0 stays out, while Orvo-1.ips at 0.25 s is
    // in, so fractions of a second have to count.
    record("Orvo-at-the-date.ips", 0);
    record("Orvo-older.ips", -60);
    // This record and the next four are new enough but fail on the name, which must be the process
    // name, a hyphen, some text and then .ips, in exactly this case.
    record("Other-1.ips", 10);
    record("Orvo-1.IPS", 10);
    record("Orvo.ips", 10);
    record("Orvo-1.ips.txt", 10);
    record("orvo-1.ips", 10);
    std::filesystem::create_directory(folder / "Orvo-folder.ips");
    setModificationTime(folder / "Orvo-folder.ips", since - 10);

    EXPECT_EQ(ProblemReportSupport::crashReports(folder.path(), "Orvo", Date::fromUnixSeconds(since)),
              (std::vector<std::filesystem::path>{folder / "Orvo-1.ips", folder / "Orvo-2.ips"}));
    // A quarter of a second has an exact binary value, so the two dates can be compared for
    // equality.
    EXPECT_EQ(ProblemReportSupport::modificationDate(folder / "Orvo-1.ips"), Date::fromUnixSeconds(since + 0.25));
    EXPECT_TRUE(ProblemReportSupport::crashReports(folder / "missing", "Orvo", Date{}).empty());
    EXPECT_TRUE(ProblemReportSupport::crashReports(folder / "Orvo-1.ips", "Orvo", Date{}).empty());
}

TEST(ProblemReportSupportTest, SystemDescriptionNamesTheDistributionAndTheKernel) {
    struct Case {
        const char* name;
        std::optional<std::string> osRelease;
        std::string description;
    };
    const std::string debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                               "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n";
    // PRETTY_NAME wins over the other names; without it NAME and VERSION are joined by a space,
    // and with neither the kernel text stands alone, without the separator. Each of the two
    // invalid bytes becomes a U+FFFD of its own.
    const std::vector<Case> cases{
        {"the pretty name", debian, "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0-18-amd64 x86_64"},
        {"single quotes, escapes and comments",
         "# written by the vendor\n\n  PRETTY_NAME='Fedora Linux 40 (Workstation \"Edition\")'\n",
         "Fedora Linux 40 (Workstation \"Edition\") · Linux 6.1.0-18-amd64 x86_64"},
        {"backslash escapes in double quotes", "PRETTY_NAME=\"Arch \\\"rolling\\\" \\$HOME\"",
         "Arch \"rolling\" $HOME · Linux 6.1.0-18-amd64 x86_64"},
        {"an unquoted value", "PRETTY_NAME=Alpine\n", "Alpine · Linux 6.1.0-18-amd64 x86_64"},
        {"name and version without a pretty name", "NAME=\"Void\"\nVERSION=\"2024\"\n",
         "Void 2024 · Linux 6.1.0-18-amd64 x86_64"},
        {"the last assignment holds", "PRETTY_NAME=Old\nPRETTY_NAME=New\n", "New · Linux 6.1.0-18-amd64 x86_64"},
        {"no file", std::nullopt, "Linux 6.1.0-18-amd64 x86_64"},
        {"a file without names", "ID=custom\n", "Linux 6.1.0-18-amd64 x86_64"},
        {"invalid UTF-8 is replaced", "PRETTY_NAME=\"Distro \xff\xfe\"\n",
         "Distro \xEF\xBF\xBD\xEF\xBF\xBD · Linux 6.1.0-18-amd64 x86_64"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The view borrows the string held by the case, which lives until the loop ends. A case
        // without a file passes nullopt.
        const std::optional<std::string_view> text =
            testCase.osRelease ? std::optional<std::string_view>(*testCase.osRelease) : std::nullopt;
        EXPECT_EQ(ProblemReportSupport::systemDescription(text, "Linux", "6.1.0-18-amd64", "x86_64"),
                  testCase.description);
    }

    // This machine: its os-release name and its running kernel.
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    const std::string description = ProblemReportSupport::systemDescription();
    // The distribution's name differs from machine to machine, so only the kernel part at the end
    // is compared in full.
    EXPECT_TRUE(description.ends_with(std::string("Linux ") + names.release + " " + names.machine)) << description;
    if (std::filesystem::exists("/etc/os-release")) {
        EXPECT_NE(description.find(" · Linux "), std::string::npos) << description;
    }
}

TEST(ProblemReportSupportTest, DeviceModelComesFromTheFirmwareTablesOrTheDeviceTree) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string model;
    };
    // Line ends are trimmed and the vendor is put before the product unless the product already
    // begins with it. The device tree text is built with an explicit length of 31, its 30
    // characters and the closing NUL, which must not show up in the model.
    const std::vector<Case> cases{
        {"vendor and product",
         {{"sys/class/dmi/id/sys_vendor", "LENOVO\n"}, {"sys/class/dmi/id/product_name", "20XWCTO1WW\n"}},
         "LENOVO 20XWCTO1WW"},
        {"a product that names its vendor",
         {{"sys/class/dmi/id/sys_vendor", "QEMU\n"},
          {"sys/class/dmi/id/product_name", "QEMU Standard PC (Q35 + ICH9, 2009)\n"}},
         "QEMU Standard PC (Q35 + ICH9, 2009)"},
        {"the device tree where there are no firmware tables",
         {{"proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31)}},
         "Raspberry Pi 4 Model B Rev 1.4"},
        {"invalid UTF-8 is replaced", {{"sys/class/dmi/id/product_name", "Board \xc3\n"}}, "Board \xEF\xBF\xBD"},
        {"nothing readable", {}, ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new root for each case keeps the tables of one from being found by the next.
        ScratchFolder root;
        for (const auto& [path, contents] : testCase.files) writeFile(root / path, contents);
        EXPECT_EQ(ProblemReportSupport::deviceModel(root.path()), testCase.model);
    }
}

} // namespace
} // namespace cadenzio
