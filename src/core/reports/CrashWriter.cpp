#include "core/reports/CrashWriter.hpp"

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonText.hpp"
#include "core/reports/CrashRecordOutput.hpp"
#include "core/reports/CrashRecords.hpp"
#include "core/reports/CrashSignalText.hpp"
#include "core/reports/ElfSymbolLookup.hpp"
#include "core/reports/ProblemReportSupport.hpp"

#include <nlohmann/json.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace cadenzio {
namespace {

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t maxFrames = 128;
constexpr std::size_t maxImages = 64;
constexpr std::size_t alternateStackSize = 256 * 1024;
/// How long a second crashing thread waits for the first to end the process.
constexpr int secondThreadWaitMilliseconds = 5000;

/// What the handler writes that is known before a crash, formatted at installation.
struct Prepared {
    char folder[4096] = {};
    char processName[256] = {};
    /// The header line up to the time: `{"app_name":…,"incident_id":"…"`.
    char header[4096] = {};
    char executable[4096] = {};
    /// "Segmentation fault: 11", in the order of `handledSignals`.
    char indicators[std::size(handledSignals)][128] = {};
};

struct Frame {
    std::uintptr_t address = 0;
    /// A return address: the call that it follows is looked up.
    bool isReturnAddress = false;
};

struct Image {
    const link_map* map = nullptr;
    const char* path = nullptr;
};

/// The crash being written. One thread at a time uses it.
struct Crash {
    int signal = 0;
    int code = 0;
    std::uintptr_t faultAddress = 0;
    std::uintptr_t programCounter = 0;
    pid_t thread = 0;
    char threadName[32] = {};
    timespec time{};
    Frame frames[maxFrames];
    std::size_t frameCount = 0;
    Image images[maxImages];
    std::size_t imageCount = 0;
    ElfSymbolLookup symbols;
    char symbolName[1024] = {};
    char path[4096 + 512] = {};
};

Prepared prepared;
Crash crash;
std::atomic<pid_t> crashingThread{0};
std::once_flag installOnce;
bool folderReady = false;

void copy(char* target, std::size_t capacity, std::string_view text) {
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

std::size_t signalIndex(int signal) {
    for (std::size_t at = 0; at < std::size(handledSignals); ++at)
        if (handledSignals[at] == signal) return at;
    return 0;
}

std::uintptr_t programCounter(const void* context) {
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine->pc);
#else
#error "the crash writer reads the program counter of x86-64 and AArch64 only"
#endif
}

/// The image (executable or library) that holds the address; none for an address
/// in no image or when the table is full.
const Image* imageFor(std::uintptr_t address, std::size_t& index) {
    dl_find_object found{};
    if (_dl_find_object(reinterpret_cast<void*>(address), &found) != 0 || found.dlfo_link_map == nullptr)
        return nullptr;
    for (index = 0; index < crash.imageCount; ++index)
        if (crash.images[index].map == found.dlfo_link_map) return &crash.images[index];
    if (crash.imageCount == maxImages) return nullptr;
    const link_map* map = found.dlfo_link_map;
    // The executable's own entry has no name.
    const char* path = map->l_name != nullptr && map->l_name[0] != '\0' ? map->l_name : prepared.executable;
    index = crash.imageCount;
    crash.images[crash.imageCount++] = {map, path};
    return &crash.images[index];
}

/// A moment of UTC as calendar fields.
struct UtcTime {
    std::int64_t year, month, day, hour, minute, second, centisecond;
};

UtcTime utcTime(const timespec& time) {
    // Days to a civil date, as in Howard Hinnant's "chrono-compatible low-level date algorithms".
    const std::int64_t seconds = time.tv_sec;
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const std::int64_t secondOfDay = seconds - days * 86400;
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0),
            month,
            dayOfYear - (153 * monthIndex + 2) / 5 + 1,
            secondOfDay / 3600,
            secondOfDay / 60 % 60,
            secondOfDay % 60,
            time.tv_nsec / 10000000};
}

/// "yyyy-MM-dd HH:mm:ss.SS +0000".
void writeTime(CrashRecordOutput& out) {
    const UtcTime time = utcTime(crash.time);
    const auto field = [&](std::int64_t value, int width) { out.padded(static_cast<std::uint64_t>(value), width); };
    field(time.year, 4), out.raw("-"), field(time.month, 2), out.raw("-"), field(time.day, 2), out.raw(" ");
    field(time.hour, 2), out.raw(":"), field(time.minute, 2), out.raw(":"), field(time.second, 2), out.raw(".");
    field(time.centisecond, 2), out.raw(" +0000");
}

void writeFrame(CrashRecordOutput& out, const Frame& frame) {
    std::size_t index = 0;
    const Image* image = imageFor(frame.address, index);
    if (image == nullptr) {
        out.raw("{\"address\" : ").decimal(frame.address).raw("}");
        return;
    }
    const std::uintptr_t offset = frame.address - image->map->l_addr;
    out.raw("{\"imageIndex\" : ").decimal(index).raw(", \"imageOffset\" : ").decimal(offset);
    std::uint64_t symbolOffset = 0;
    const std::uintptr_t lookup = frame.isReturnAddress ? offset - 1 : offset;
    if (crash.symbols.open(image->path) &&
        crash.symbols.find(lookup, crash.symbolName, sizeof crash.symbolName, symbolOffset)) {
        if (frame.isReturnAddress) ++symbolOffset;
        out.raw(", \"symbol\" : ").string(crash.symbolName).raw(", \"symbolLocation\" : ").decimal(symbolOffset);
    }
    crash.symbols.close();
    out.raw("}");
}

/// The whole record: the header line, then the body object, whose closing brace
/// starts the last line.
void writeRecord(int descriptor) {
    CrashRecordOutput out(descriptor);
    out.raw(prepared.header).raw(",\"timestamp\":\"");
    writeTime(out);
    out.raw("\"}\n");

    out.raw("{\n  \"pid\" : ").decimal(static_cast<std::uint64_t>(::getpid()));
    out.raw(",\n  \"procName\" : ").string(prepared.processName);
    out.raw(",\n  \"procPath\" : ").string(prepared.executable);
    out.raw(",\n  \"captureTime\" : \"");
    writeTime(out);
    out.raw("\",\n  \"exception\" : {\"type\" : ").string(CrashSignalText::codeName(crash.signal, crash.code));
    out.raw(", \"signal\" : ").string(CrashSignalText::signalName(crash.signal));
    if (CrashSignalText::isFault(crash.signal, crash.code))
        out.raw(", \"subtype\" : \"address ").hexadecimal(crash.faultAddress).raw("\"");
    out.raw("},\n  \"termination\" : {\"namespace\" : \"SIGNAL\", \"code\" : ").decimal(crash.signal);
    out.raw(", \"indicator\" : ").string(prepared.indicators[signalIndex(crash.signal)]).raw("}");
    out.raw(",\n  \"faultingThread\" : 0,\n  \"threads\" : [{\"id\" : ")
        .decimal(static_cast<std::uint64_t>(crash.thread));
    out.raw(", \"name\" : ").string(crash.threadName).raw(", \"triggered\" : true, \"frames\" : [");
    for (std::size_t at = 0; at < crash.frameCount; ++at) {
        out.raw(at == 0 ? "\n    " : ",\n    ");
        writeFrame(out, crash.frames[at]);
    }
    out.raw("\n  ]}],\n  \"usedImages\" : [");
    for (std::size_t at = 0; at < crash.imageCount; ++at) {
        const Image& image = crash.images[at];
        const char* name = std::strrchr(image.path, '/');
        out.raw(at == 0 ? "\n    {\"name\" : " : ",\n    {\"name\" : ").string(name == nullptr ? image.path : name + 1);
        out.raw(", \"path\" : ").string(image.path).raw(", \"base\" : ").decimal(image.map->l_addr).raw("}");
    }
    out.raw("\n  ]\n}\n");
    out.flush();
}

/// Opens a new record file, "<process>-<yyyy-MM-dd-HHmmss>.ips", or, when a record
/// of the same second exists, "<process>-<yyyy-MM-dd-HHmmss>-<n>.ips". -1 when
/// none can be made.
int createRecordFile() {
    const UtcTime time = utcTime(crash.time);
    for (int attempt = 0; attempt < 100; ++attempt) {
        CrashRecordOutput path(crash.path, sizeof crash.path);
        path.raw(prepared.folder).raw("/").raw(prepared.processName).raw("-");
        path.padded(static_cast<std::uint64_t>(time.year), 4)
            .raw("-")
            .padded(static_cast<std::uint64_t>(time.month), 2);
        path.raw("-").padded(static_cast<std::uint64_t>(time.day), 2).raw("-");
        path.padded(static_cast<std::uint64_t>(time.hour), 2).padded(static_cast<std::uint64_t>(time.minute), 2);
        path.padded(static_cast<std::uint64_t>(time.second), 2);
        if (attempt > 0) path.raw("-").decimal(static_cast<std::uint64_t>(attempt));
        path.raw(".ips");
        const int descriptor = ::open(crash.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void*) {
    int beforeInstruction = 0;
    const auto address = static_cast<std::uintptr_t>(_Unwind_GetIPInfo(context, &beforeInstruction));
    // The frames of this handler and of the kernel's signal return come first; the
    // crashed code starts at the interrupted instruction.
    if (crash.frameCount == 0 && address != crash.programCounter) return _URC_NO_REASON;
    // The outermost frame has no return address.
    if (address == 0) return _URC_NORMAL_STOP;
    const bool isReturnAddress = crash.frameCount > 0 && beforeInstruction == 0;
    crash.frames[crash.frameCount] = {address, isReturnAddress};
    ++crash.frameCount;
    return crash.frameCount == maxFrames ? _URC_NORMAL_STOP : _URC_NO_REASON;
}

_Unwind_Reason_Code ignoreFrame(_Unwind_Context*, void*) { return _URC_NO_REASON; }

void writeCrashRecord(int signal, const siginfo_t* info, const void* context) {
    crash.signal = signal;
    crash.code = info != nullptr ? info->si_code : SI_KERNEL;
    crash.faultAddress = info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    crash.programCounter = context != nullptr ? programCounter(context) : 0;
    crash.thread = ::gettid();
    ::prctl(PR_GET_NAME, crash.threadName, 0, 0, 0);
    ::clock_gettime(CLOCK_REALTIME, &crash.time);

    const int descriptor = createRecordFile();
    if (descriptor < 0) return;
    // First the crashing instruction alone, in case walking the stack faults.
    crash.frames[0] = {crash.programCounter, false};
    crash.frameCount = crash.programCounter != 0 ? 1 : 0;
    writeRecord(descriptor);
    crash.frameCount = 0;
    crash.imageCount = 0;
    _Unwind_Backtrace(&collectFrame, nullptr);
    if (crash.frameCount > 1 && ::lseek(descriptor, 0, SEEK_SET) == 0 && ::ftruncate(descriptor, 0) == 0)
        writeRecord(descriptor);
    ::close(descriptor);
}

/// Ends the process with the signal's default action: a signal sent by the process
/// itself (abort, raise) arrives again as soon as the handler returns, and so does
/// a fault, because the instruction runs again.
void endWithDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

void handleFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const pid_t thread = ::gettid();
    pid_t expected = 0;
    if (crashingThread.compare_exchange_strong(expected, thread)) {
        writeCrashRecord(signal, info, context);
    } else {
        // Another thread is writing its record and ends the process when it is done.
        // Should it never finish, this one ends it.
        for (int waited = 0; waited < secondThreadWaitMilliseconds; waited += 10) {
            const timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    }
    endWithDefaultAction(signal);
    errno = savedErrno;
}

/// Everything the handler needs that can be known before a crash.
bool prepare(const CrashWriter::Options& options) {
    copy(prepared.processName, sizeof prepared.processName, options.processName);
    copy(prepared.folder, sizeof prepared.folder, options.folder.string());
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    copy(prepared.executable, sizeof prepared.executable, error ? options.processName : executable.string());

    JsonValue header = JsonValue::object();
    header["app_name"] = options.appName;
    header["app_version"] = options.appVersion;
    header["name"] = options.processName;
    header["os_version"] = ProblemReportSupport::systemDescription();
    header["incident_id"] = Uuid::random().string();
    std::string text = writeJsonText(header);
    text.pop_back(); // the closing brace: the handler adds the time and closes it
    copy(prepared.header, sizeof prepared.header, text);

    for (std::size_t at = 0; at < std::size(handledSignals); ++at) {
        const char* description = ::sigdescr_np(handledSignals[at]);
        const std::string indicator =
            std::string(description != nullptr ? description : CrashSignalText::signalName(handledSignals[at])) + ": " +
            std::to_string(handledSignals[at]);
        copy(prepared.indicators[at], sizeof prepared.indicators[at], indicator);
    }

    // The unwinder sets itself up on first use; that happens now, not during a crash.
    _Unwind_Backtrace(&ignoreFrame, nullptr);
    dl_find_object found{};
    _dl_find_object(reinterpret_cast<void*>(&handleFatalSignal), &found);

    std::filesystem::create_directories(options.folder, error);
    if (error || !std::filesystem::is_directory(options.folder, error)) return false;
    std::filesystem::permissions(options.folder, std::filesystem::perms::owner_all, error);
    return true;
}

void installAlternateStack() {
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t guard = page > 0 ? static_cast<std::size_t>(page) : 4096;
    void* memory = ::mmap(nullptr, alternateStackSize + guard, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    // A page that faults below the stack, so that an overflow of the handler ends the process.
    ::mprotect(memory, guard, PROT_NONE);
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(memory) + guard;
    stack.ss_size = alternateStackSize;
    ::sigaltstack(&stack, nullptr);
}

void installHandlers() {
    installAlternateStack();
    struct sigaction action {};
    action.sa_sigaction = &handleFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // No second fatal signal interrupts the handler: one that comes from a fault in
    // it ends the process at once.
    for (const int signal : handledSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : handledSignals) ::sigaction(signal, &action, nullptr);
}

} // namespace

CrashWriter::Options CrashWriter::standardOptions(std::string appName, std::string appVersion) {
    return {CrashRecords::folder(), CrashRecords::processName(), std::move(appName), std::move(appVersion)};
}

bool CrashWriter::install(const Options& options) {
    std::call_once(installOnce, [&] {
        folderReady = prepare(options);
        installHandlers();
    });
    return folderReady;
}

} // namespace cadenzio
